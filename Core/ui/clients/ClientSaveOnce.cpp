#include "Core/ui/clients/ClientSaveOnce.h"

#include "Core/data/ApiException.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/records/Client.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/clients/ClientFormValues.h"

#include <QHash>

#include <algorithm>

namespace {

// Save key -> the highest client number known before the unsure attempt.
QHash<QString, qint64> &unsure()
{
    static QHash<QString, qint64> table;
    return table;
}

// The highest client number known without a request: the recent client list, or
// 0. A long list is parsed and decoded in the pool, not on the event loop.
Task<qint64> knownTop(AppModel &app)
{
    auto recalling = apiOf<ClientsApi>(app).recall([](ClientsApi &a) { return a.clients(); });
    const std::optional<QList<Client>> list = co_await std::move(recalling);
    Async::checkCancelled(); // nothing is posted for a save cancelled meanwhile
    qint64 top = 0;
    for (const Client &c : list.value_or(QList<Client>()))
        top = std::max(top, c.number);
    co_return top;
}

} // namespace

QString ClientSaveOnce::saveKey(const AppModel &app, const Client &client, bool occasional)
{
    QString key = (BusinessStore::of(app).business() ? BusinessStore::of(app).business()->id : QString()) + QChar(0x1F) + clientSaveKey(client);
    if (occasional)
        key += QChar(0x1F) + QStringLiteral("o");
    return key;
}

std::optional<qint64> ClientSaveOnce::recordedTop(const QString &key)
{
    const auto it = unsure().constFind(key);
    return it == unsure().constEnd() ? std::nullopt : std::optional<qint64>(*it);
}

Task<ClientSaveOnce::Result> ClientSaveOnce::create(AppModel &app, Client client, bool occasional,
                                                    std::optional<JObj> rental)
{
    const QString key = saveKey(app, client, occasional);
    ClientsApi &api = apiOf<ClientsApi>(app);
    if (const std::optional<qint64> recorded = recordedTop(key)) {
        auto reading = api.clientsAll();
        const QList<Client> all = co_await std::move(reading);
        if (const std::optional<Client> made = clientMadeAnyway(all, client, *recorded)) {
            // The key names the client, not the rest of what was typed: the
            // contact or the payment terms may have changed since the lost
            // create. The client made takes what is saved now, or the save would
            // be reported while the server keeps the first values. An occasional
            // client holds nothing beyond its key.
            if (!occasional) {
                auto updating = api.updateClient(made->id, client);
                co_await std::move(updating);
            }
            unsure().remove(key);
            Result found{made->id, std::nullopt};
            co_return found;
        }
    }
    // Read again: a call that ran meanwhile may have settled the key, or, while
    // the recent list was decoded, recorded it.
    std::optional<qint64> again = recordedTop(key);
    if (!again) {
        auto knowing = knownTop(app);
        const qint64 known = co_await std::move(knowing);
        again = recordedTop(key);
        if (!again)
            again = known;
    }
    const qint64 top = *again;
    Result result;
    try {
        if (occasional) {
            auto posting = api.createOccasionalClient(client.name, client.taxId, client.email, client.phone);
            auto answer = co_await std::move(posting);
            result = Result{answer.first, answer.second};
        } else if (rental) {
            auto posting = api.createTenantClient(client, *rental);
            QString id = co_await std::move(posting);
            result.id = std::move(id);
        } else {
            auto posting = api.createClient(client);
            QString id = co_await std::move(posting);
            result.id = std::move(id);
        }
    } catch (const ApiException &e) {
        if (e.unanswered())
            unsure().insert(key, top); // the client may exist all the same
        throw;
    }
    unsure().remove(key);
    co_return result;
}
