/*
 * Gives each distinct content one random UUID, kept in a map that only grows; keyed() and of()
 * share it.
 */
#include "Core/data/WriteKey.h"

#include <QUuid>

JObj WriteKey::keyed(const JObj &body)
{
    // An old "key" is left out before hashing out the content, so {"key":"x","hours":2} and
    // {"hours":2} get the same key.
    QList<std::pair<QString, Json>> members = body.entries();
    QList<std::pair<QString, Json>> rest;
    for (const auto &member : std::as_const(members)) {
        if (member.first != u"key")
            rest.append(member);
    }
    const QString k = of(JObj(rest).description());
    // A repeated name keeps its first place and takes the last value.
    members.append({QStringLiteral("key"), Json::str(k)});
    return JObj(members);
}

QString WriteKey::of(const QByteArray &value)
{
    auto known = keys.find(value);
    if (known == keys.end())
        known = keys.insert(value, QUuid::createUuid().toString(QUuid::WithoutBraces));
    key = *known;
    return key;
}
