#include "Core/ui/editor/WizardLogic.h"

#include "Core/Assign.h"
#include "Core/CollatedKeys.h"
#include "Core/Spread.h"
#include "Core/ThreadPool.h"
#include "Core/data/ApiException.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/data/ApiCore.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/editor/EditorLogic.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <vector>

namespace {

// The tasks of these models outlive nothing: each looks at its model's life mark
// after every wait and ends when the model is gone.
using Alive = std::weak_ptr<bool>;

Task<void> clientsLoad(ClientsModel *model, Alive alive, ApiCore *api)
{
    try {
        auto reading = api->client<ClientsApi>().clients();
        QList<Client> list = co_await std::move(reading);
        if (alive.expired())
            co_return;
        auto sorting = byNameOffLoop(std::move(list));
        QList<Client> sorted = co_await std::move(sorting);
        if (alive.expired())
            co_return;
        model->setClients(std::move(sorted));
    } catch (const ApiException &e) {
        if (!alive.expired())
            model->setError(userMessage(e));
    } catch (...) {
        // cancelled: the list stays as it was
    }
}

// The list of the recent answers, put in order away from the event loop; a read
// that ended meanwhile has given the newer list.
Task<void> clientsFirst(ClientsModel *model, Alive alive, QList<Client> list)
{
    try {
        auto sorting = byNameOffLoop(std::move(list));
        QList<Client> sorted = co_await std::move(sorting);
        if (!alive.expired() && !model->clients())
            model->setClients(std::move(sorted));
    } catch (...) {
        // cancelled: the read gives the list
    }
}

} // namespace

namespace {

// A copy of `clients` in Hebrew name order; stable, so equal names keep the
// server's order.
QList<Client> byNameFrom(QList<Client> clients)
{
    // A collator of its own: one collator is not for two threads at once. Each
    // name's key is made once and the keys compared, rather than the collator
    // comparing the two names afresh at each of a sort's many comparisons; in
    // the pool the parts of a long list are keyed and put in order side by side.
    const QCollator collator{QLocale(QStringLiteral("he"))};
    QStringList names;
    names.reserve(clients.size());
    for (const Client &c : std::as_const(clients))
        names.append(c.name);
    const std::vector<qsizetype> order = collatedOrder(names, collator);
    // The rows are moved, not copied, when this is the list's only holder, and
    // within the list itself, cycle by cycle of the order: no second list of
    // thousands of rows is made and the first freed.
    clients.detach();
    std::vector<bool> placed(order.size(), false);
    for (qsizetype start = 0; start < clients.size(); ++start) {
        if (placed[size_t(start)] || order[size_t(start)] == start)
            continue;
        Client held = std::move(clients[start]);
        qsizetype at = start;
        for (;;) {
            placed[size_t(at)] = true;
            const qsizetype from = order[size_t(at)];
            if (from == start) {
                clients[at] = std::move(held);
                break;
            }
            clients[at] = std::move(clients[from]);
            at = from;
        }
    }
    return clients;
}

} // namespace

QList<Client> byName(const QList<Client> &clients)
{
    return byNameFrom(clients);
}

Task<QList<Client>> byNameOffLoop(QList<Client> clients)
{
    if (clients.size() < BY_NAME_AT_ONCE)
        co_return byName(clients);
    auto sorting = Async::runInPool([clients = std::move(clients)]() mutable {
        // The names are keyed and put in order in parts on the pool's threads.
        const Spread::Allowed spread;
        return byNameFrom(std::move(clients));
    });
    QList<Client> sorted = co_await std::move(sorting);
    co_return sorted;
}

JObj wizardBody(const DocType &type, const QString &clientId, const std::optional<Client> &client,
                const LocalDate &today)
{
    std::optional<QString> due;
    if (type.hasLines && !NO_TERMS_TYPES().contains(type.key)) {
        const qint64 terms = client ? std::max<qint64>(client->paymentTermsDays, 0) : 0;
        due = today.plusDays(terms).toString();
    }
    QString lang = QStringLiteral("he");
    if (client && client->kind == u"foreign")
        lang = QStringLiteral("en");
    return obj({
        {"type", type.key},
        {"clientId", clientId == u"none" ? QString() : clientId},
        {"currency", client ? client->currency : QStringLiteral("ILS")},
        {"lang", lang},
        {"dueDate", due},
    });
}

// ---- ClientsModel ----

ClientsModel::ClientsModel(AppModel &app, QObject *parent) : QObject(parent), app(app)
{
    if (auto list = apiOf<ClientsApi>(app).peek([](ClientsApi &a) { return a.clients(); })) {
        if (list->size() < BY_NAME_AT_ONCE) {
            clients_ = byName(*list);
        } else {
            Alive life = alive;
            Async::spawn([this, life, list = std::move(*list)]() mutable {
                return clientsFirst(this, life, std::move(list));
            });
        }
    }
}

void ClientsModel::setClients(std::optional<QList<Client>> value)
{
    std::optional<QList<Client>> old = clients_; // freed in the pool once the views hold the new list
    assignChanged(*this, clients_, std::move(value), &ClientsModel::clientsChanged);
    Async::releaseInPool(std::move(old));
}

void ClientsModel::setError(std::optional<QString> value)
{
    assignChanged(*this, error_, std::move(value), &ClientsModel::errorChanged);
}

void ClientsModel::load()
{
    setError(std::nullopt);
    ApiCore *api = &apiCoreOf(app);
    Alive life = alive;
    Async::spawn([this, life, api] { return clientsLoad(this, life, api); });
}

// ---- WizTypeModel ----

WizTypeModel::WizTypeModel(AppModel &app, QString clientId, QObject *parent)
    : QObject(parent), app(app), clientId_(std::move(clientId))
{
    if (clientId_ != u"none")
        client_ = apiOf<ClientsApi>(app).cachedClient(clientId_);
}

WizTypeModel::~WizTypeModel()
{
    alive.reset();
    job.cancel();
}

void WizTypeModel::setClient(std::optional<Client> value)
{
    assignChanged(*this, client_, std::move(value), &WizTypeModel::clientChanged);
}

void WizTypeModel::setError(std::optional<QString> value)
{
    assignChanged(*this, error_, std::move(value), &WizTypeModel::errorChanged);
}

void WizTypeModel::setBusy(bool value)
{
    assignChanged(*this, busy_, value, &WizTypeModel::busyChanged);
}

void WizTypeModel::load()
{
    if (clientId_ == u"none")
        return;
    Async::spawn([this] { return loadTask(); });
}

Task<void> WizTypeModel::loadTask()
{
    const Alive life = alive;
    ApiCore &api = apiCoreOf(app);
    const QString id = clientId_;
    QList<Client> list;
    try {
        auto reading = api.client<ClientsApi>().clients();
        list = co_await std::move(reading);
    } catch (const ApiException &e) {
        if (!life.expired())
            setError(userMessage(e));
        co_return;
    } catch (...) {
        co_return;
    }
    if (life.expired())
        co_return;
    std::optional<Client> found;
    for (const Client &c : list) {
        if (c.id == id) {
            found = c;
            break;
        }
    }
    setClient(found);
    if (!client_) {
        auto asking = api.client<ClientsApi>().clientOrNull(id);
        std::optional<Client> one = co_await std::move(asking);
        if (life.expired())
            co_return;
        setClient(one);
    }
    if (!client_)
        setError(QStringLiteral("הלקוח לא נמצא"));
}

void WizTypeModel::create(DocType type, std::function<void(QString)> onCreated)
{
    if (busy_)
        return;
    setBusy(true);
    job = Async::startApart([this, type, onCreated] { return createTask(type, onCreated); });
}

Task<void> WizTypeModel::createTask(DocType type, std::function<void(QString)> onCreated)
{
    const Alive life = alive;
    AppModel &appModel = app;
    const JObj body = wizardBody(type, clientId_, client_, israelToday());
    try {
        auto creating = apiOf<DocsApi>(appModel).createDocument(body);
        const QString id = co_await std::move(creating);
        if (!life.expired() && !Async::isCancelled())
            onCreated(id);
    } catch (const ApiException &e) {
        if (!life.expired())
            setError(userMessage(e));
    } catch (...) {
        // cancelled: nothing to report
    }
    if (life.expired())
        co_return;
    setBusy(false);
    job = Task<void>();
}
