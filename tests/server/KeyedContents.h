#pragma once

#include "tests/server/ScriptedReply.h"

#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <optional>

// The content each write key was first sent with (the body less its "key"). A
// payment service refuses a key it knows sent again with another body, rather
// than answer it with what the first one did: a client that kept a key for
// changed content would otherwise be told its edit was recorded. The demo's
// keyed writes do the same, so that a test notices such a client.
class KeyedContents
{
public:
    // The refusal (422) when the body's key is known with another content; else
    // nothing, the content now the key's own.
    std::optional<ScriptedReply> refusal(const QJsonObject &body)
    {
        const QString key = body.value("key").toString();
        if (key.isEmpty())
            return std::nullopt;
        QJsonObject rest = body;
        rest.remove(QStringLiteral("key"));
        const QByteArray content = QJsonDocument(rest).toJson(QJsonDocument::Compact);
        const auto known = contents.constFind(key);
        if (known == contents.cend()) {
            contents.insert(key, content);
            return std::nullopt;
        }
        if (*known == content)
            return std::nullopt;
        return ScriptedReply::error(422, QStringLiteral("key_reused"),
                                    QStringLiteral("המפתח כבר שימש לבקשה אחרת."));
    }

private:
    QHash<QString, QByteArray> contents;
};
