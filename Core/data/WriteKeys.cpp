/*
 * Maps contents to random UUID keys, with a parallel list of insertion order for eviction; both
 * must change together.
 */
#include "Core/data/WriteKeys.h"

#include <QUuid>

QString WriteKeys::of(const QByteArray &content)
{
    const auto known = keys.constFind(content);
    if (known != keys.cend())
        return *known;
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    keep(content, key);
    return key;
}

void WriteKeys::made(const QByteArray &content)
{
    if (keys.remove(content) > 0)
        order.removeOne(content);
}

void WriteKeys::keep(const QByteArray &content, const QString &key)
{
    // Tested before the insert, so a content held already keeps its place in the order and is not
    // listed twice.
    if (!keys.contains(content))
        order.append(content);
    keys.insert(content, key);
    while (order.size() > HELD)
        keys.remove(order.takeFirst());
}
