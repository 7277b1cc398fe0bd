// The business's clients: the full list, one client, creating (also as a
// lease's tenant), updating the card, notes and bank details, archiving, and
// the client's logo. Every write here lies under "/api/clients" and so forgets
// the remembered client answers.

#include "Core/data/api/ClientsApi.h"

#include "Core/JsonCursor.h"
#include "Core/Spread.h"
#include "Core/ThreadPool.h"
#include "Core/data/ClientNameOrder.h"
#include "Core/data/Http.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/RecordSupport.h"

namespace {

// How many clients ahead of the one decoded each step of fetching ahead is
// taken, the farthest first.
constexpr std::pair<qsizetype, JsonCursor::Ahead> FETCH_STEPS[] = {
    {12, JsonCursor::Ahead::Node},
    {8, JsonCursor::Ahead::Members},
    {4, JsonCursor::Ahead::Text},
};

QString clientPath(const QString &id)
{
    return u"/api/clients/" + ClientsApi::enc(id);
}

QList<Client> clientsIn(const JObj &answer)
{
    return Records::listOf<Client>(answer, "clients");
}

} // namespace

// Every client, active or not, decoded by `decode`: one address, whether the
// caller wants the server's order or the names' order.
Task<QList<Client>> ClientsApi::allClients(QList<Client> (*decode)(const JObj &))
{
    if (core_.devEmpty())
        co_return QList<Client>();
    auto reading = http_.get(QStringLiteral("/api/clients?status=all"), decode);
    QList<Client> list = co_await std::move(reading);
    co_return list;
}

Task<QList<Client>> ClientsApi::clients()
{
    return allClients(&clientsIn);
}

Task<std::shared_ptr<void>> ClientsApi::clientsStepped(ListStep step)
{
    if (core_.devEmpty())
        co_return step(QList<Client>());
    auto reading = http_.getKept(QStringLiteral("/api/clients?status=all"), &clientsIn, std::move(step));
    std::shared_ptr<void> got = co_await std::move(reading);
    co_return got;
}

QList<Client> ClientsApi::clientsByNameIn(const JObj &answer)
{
    // The names first, each as the client's decoding reads it, then their order,
    // and each client decoded into its place in it: the rows of a long list are
    // made once, where they stay, rather than made and then moved into order.
    QList<JObj> items = answer.objs("clients");
    QStringList names(items.size());
    QString *name = names.data();
    const int parts = Spread::parts(items.size(), Records::SPREAD_ROWS);
    Spread::run(parts, [&](int part) {
        const qsizetype end = Spread::partBegin(items.size(), parts, part + 1);
        for (qsizetype i = Spread::partBegin(items.size(), parts, part); i < end; ++i)
            name[i] = items.at(i).text("name");
    });
    // What the ordering leaves to free is freed once the rows are made: freed
    // at once, it would take one of the pool's threads from their making.
    std::vector<std::shared_ptr<const void>> spent;
    const std::vector<qsizetype> order = nameOrder(names, &spent);
    // In name order each client lies anywhere in the tree and the text, and
    // its first touches missed the caches: the handles are put in that order,
    // and while a client is decoded what the next ones' decoding touches first
    // is fetched ahead, a step at a time (JsonCursor::fetchAhead).
    QList<JObj> ordered;
    ordered.reserve(items.size());
    for (const qsizetype at : order)
        ordered.append(items.at(at));
    const JObj *first = ordered.constData();
    const qsizetype count = ordered.size();
    const auto decode = [first, count](const JObj &item) {
        const qsizetype i = &item - first; // rowsBy hands on the list's own element
        for (const auto &[ahead, step] : FETCH_STEPS) {
            if (i + ahead < count)
                JsonCursor::fetchAhead(first[i + ahead], step);
        }
        return Client::of(item);
    };
    QList<Client> rows = Records::rowsBy(ordered, decode);
    spent.push_back(std::make_shared<const QList<JObj>>(std::move(ordered)));
    spent.push_back(std::make_shared<const QList<JObj>>(std::move(items)));
    Async::releaseInPool(std::move(spent));
    return rows;
}

Task<QList<Client>> ClientsApi::clientsByName()
{
    return allClients(&ClientsApi::clientsByNameIn);
}

Task<std::optional<Client>> ClientsApi::recalledClient(QString id)
{
    auto recalling = recall([](ClientsApi &api) { return api.clients(); });
    const std::optional<QList<Client>> list = co_await std::move(recalling);
    if (list) {
        for (const Client &c : *list) {
            if (c.id == id)
                co_return c;
        }
    }
    co_return std::nullopt;
}

Task<QList<Client>> ClientsApi::clientsAll()
{
    if (core_.devEmpty())
        co_return QList<Client>();
    auto reading = http_.get(QStringLiteral("/api/clients?status=all&occasional=1"), &clientsIn);
    QList<Client> list = co_await std::move(reading);
    co_return list;
}

Task<std::optional<Client>> ClientsApi::clientOrNull(QString id)
{
    // Callers cannot tell a missing client from a failed read, by design: any
    // failure, a peek's NotRecalled and a cancellation included, is "no client".
    try {
        auto reading = http_.get(clientPath(id));
        const JObj answer = co_await std::move(reading);
        const auto client = answer.obj("client");
        if (!client)
            co_return std::nullopt;
        co_return Client::of(*client);
    } catch (...) {
        co_return std::nullopt;
    }
}

Task<QString> ClientsApi::createClient(Client client)
{
    auto call = http_.post(Writes::createClient, QStringLiteral("/api/clients"), client.toJson());
    const JObj answer = co_await std::move(call);
    co_return answer.text("id");
}

Task<QString> ClientsApi::createTenantClient(Client client, JObj rental)
{
    auto pairs = client.toJson().entries();
    pairs.append({QStringLiteral("rental"), rental});
    auto call = http_.post(Writes::createClient, QStringLiteral("/api/clients"), JObj(pairs));
    const JObj answer = co_await std::move(call);
    co_return answer.text("id");
}

Task<void> ClientsApi::updateClient(QString id, Client client)
{
    auto call = http_.put(Writes::updateClient, clientPath(id), client.toJson());
    co_await std::move(call);
}

Task<void> ClientsApi::saveClientNotes(QString id, QString notes)
{
    auto call = http_.put(Writes::saveClientNotes, clientPath(id) + u"/notes", obj({{"notes", notes}}));
    co_await std::move(call);
}

Task<void> ClientsApi::saveClientBank(QString id, BankAccount bank)
{
    auto call = http_.put(Writes::saveClientBank, clientPath(id) + u"/bank", bank.toJson());
    co_await std::move(call);
}

Task<void> ClientsApi::archiveClient(QString id)
{
    auto call = http_.post(Writes::archiveClient, clientPath(id) + u"/archive");
    co_await std::move(call);
}

Task<void> ClientsApi::activateClient(QString id)
{
    auto call = http_.post(Writes::activateClient, clientPath(id) + u"/activate");
    co_await std::move(call);
}

// The logo paths take the id through enc() like every other path: an id the
// server gave stays one path segment whatever it holds.

Task<std::optional<QByteArray>> ClientsApi::clientLogo(QString id, qint64 rev)
{
    return download(clientPath(id) + u"/logo?v=" + QString::number(rev));
}

Task<void> ClientsApi::putClientLogo(QString id, QByteArray png)
{
    auto call = http_.putBytes(Writes::putClientLogo, clientPath(id) + u"/logo", QStringLiteral("image/png"),
                               std::move(png));
    co_await std::move(call);
}

Task<void> ClientsApi::deleteClientLogo(QString id)
{
    auto call = http_.del(Writes::deleteClientLogo, clientPath(id) + u"/logo");
    co_await std::move(call);
}
