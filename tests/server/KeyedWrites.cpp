#include "tests/server/KeyedWrites.h"

#include "tests/server/RecordedRequest.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// An answer the server gave as made: a success, written whole, JSON that reads
// when it says it is JSON. A test scripts broken answers (cut, trickled, not
// JSON) to stand for what a line or a proxy does to an answer on its way; the
// server made nothing it could give again.
bool whole(const ScriptedReply &reply)
{
    if (reply.kind() != ScriptedReply::Kind::Answer || reply.status() < 200 || reply.status() > 299)
        return false;
    if (reply.cutAt() >= 0 || reply.dripEvery() > 0)
        return false;
    if (!reply.headerValue("Content-Type").startsWith("application/json"))
        return true;
    QJsonParseError error{};
    QJsonDocument::fromJson(reply.body(), &error);
    return error.error == QJsonParseError::NoError;
}

} // namespace

std::optional<ScriptedReply> KeyedWrites::known(const RecordedRequest &request) const
{
    const QByteArray key = request.header("Idempotency-Key");
    if (key.isEmpty())
        return std::nullopt;
    const auto made = byKey.constFind(key);
    if (made == byKey.cend())
        return std::nullopt;
    if (made->method == request.method && made->target == request.target && made->body == request.body)
        return made->reply;
    return ScriptedReply::error(422, QStringLiteral("key_reused"), QStringLiteral("המפתח כבר שימש לבקשה אחרת."));
}

void KeyedWrites::answered(const RecordedRequest &request, const ScriptedReply &reply)
{
    const QByteArray key = request.header("Idempotency-Key");
    if (key.isEmpty() || !whole(reply) || byKey.contains(key))
        return;
    byKey.insert(key, Made{request.method, request.target, request.body, reply});
    order.append(key);
    while (order.size() > KEPT)
        byKey.remove(order.takeFirst());
}
