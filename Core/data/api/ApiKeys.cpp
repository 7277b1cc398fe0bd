// The ways outside software acts for the business: API keys, AI chat apps and
// automation platforms. A new key's secret comes back once and is kept nowhere.

#include "Core/data/api/IntegrationsApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Accountant.h"
#include "Core/data/records/Integrations.h"

namespace {

// Lists, creates and ends the accesses that outside software has to the business. The reads turn
// each row of the answer into a record, and for AI apps and automation platforms they also fill a
// page with settings that belong to the whole list. The changes address one entry by its id and,
// apart from createApiKey, return nothing, so a caller sees their effect by reading the list
// again.
AIConnection aiOf(const JObj &o)
{
    // Values are matched to AIConnection's fields by position. Swapping two neighbours of one
    // type, such as "mine" and "canIssue", would still compile and show the wrong right, so a new
    // field must be added at the same place in both.
    return {o.text("id"),       o.text("app"),        o.text("userName"),
            o.boolean("mine"),  o.boolean("canIssue"), o.str("createdAt"),
            o.str("lastUsedAt"), o.boolean("canBank")};
}

ZapConnection zapOf(const JObj &o)
{
    // Also filled by position; the first four are all texts, so the compiler would not notice a
    // changed order.
    return {o.text("id"),        o.text("kind"),       o.text("app"),          o.text("userName"),
            o.str("createdAt"), o.str("lastAction"), o.str("lastActionAt")};
}

} // namespace

Task<QList<ApiKey>> IntegrationsApi::apiKeys()
{
    auto reading = http_.get(QStringLiteral("/api/api-keys"));
    const JObj answer = co_await std::move(reading);
    QList<ApiKey> keys;
    for (const JObj &o : answer.objs("apiKeys"))
        keys.append(ApiKey::of(o));
    co_return keys;
}

Task<QString> IntegrationsApi::createApiKey(QString name, QStringList scopes, qint64 days)
{
    auto call = http_.post(Writes::createApiKey, QStringLiteral("/api/api-keys"),
                           obj({{"name", name}, {"scopes", scopes}, {"days", days}}));
    const JObj answer = co_await std::move(call);
    // The secret is the whole result and no id comes with it, so a caller who wants to revoke this
    // key later needs the id from another read.
    co_return answer.text("key");
}

Task<void> IntegrationsApi::revokeApiKey(QString id)
{
    auto call = http_.del(Writes::revokeApiKey, u"/api/api-keys/" + enc(id));
    co_await std::move(call);
}

Task<AIConnections> IntegrationsApi::aiConnections()
{
    auto reading = http_.get(QStringLiteral("/api/ai/connections"));
    const JObj answer = co_await std::move(reading);
    AIConnections page;
    for (const JObj &o : answer.objs("connections"))
        page.list.append(aiOf(o));
    page.url = answer.text("url");
    // These two flags are about the page as a whole; the members of the same names read in aiOf
    // belong to a single connection.
    page.canIssue = answer.boolean("canIssue");
    page.canBank = answer.boolean("canBank");
    co_return page;
}

Task<void> IntegrationsApi::aiSetIssue(QString id, bool on)
{
    auto call = http_.put(Writes::aiSetIssue, u"/api/ai/connections/" + enc(id), obj({{"canIssue", on}}));
    co_await std::move(call);
}

Task<void> IntegrationsApi::aiDisconnect(QString id)
{
    auto call = http_.del(Writes::aiDisconnect, u"/api/ai/connections/" + enc(id));
    co_await std::move(call);
}

Task<ZapConnections> IntegrationsApi::zapConnections()
{
    auto reading = http_.get(QStringLiteral("/api/zap/connections"));
    const JObj answer = co_await std::move(reading);
    ZapConnections page;
    for (const JObj &o : answer.objs("connections"))
        page.list.append(zapOf(o));
    page.on = answer.boolean("on");
    page.zapierUrl = answer.text("zapierUrl");
    page.makeUrl = answer.text("makeUrl");
    co_return page;
}
