#include "Core/ui/editor/WizardLogic.h"

#include "Core/Assign.h"
#include "Core/Spread.h"
#include "Core/ThreadPool.h"
#include "Core/data/ApiException.h"
#include "Core/data/ClientNameOrder.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/data/ApiCore.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/editor/EditorLogic.h"

#include <algorithm>

namespace {

// The tasks of these models outlive nothing: each looks at its model's life mark
// after every wait and ends when the model is gone.
using Alive = std::weak_ptr<bool>;

Task<void> clientsLoad(ClientsModel *model, Alive alive, ApiCore *api)
{
    try {
        // Put in order where the answer is decoded (in the pool for a long list):
        // the model is woken once, with the list it shows.
        auto reading = api->client<ClientsApi>().clientsByName();
        QList<Client> sorted = co_await std::move(reading);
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

// The list of the recent answers: a short one put in order at once, before the
// model's constructor returns; a long one parsed, decoded and put in order in the
// pool. A read that ended meanwhile has given the newer list.
Task<void> clientsFirst(ClientsModel *model, Alive alive, ApiCore *api)
{
    try {
        auto recalling = api->client<ClientsApi>().recall([](ClientsApi &a) { return a.clients(); });
        std::optional<QList<Client>> list = co_await std::move(recalling);
        if (!list || alive.expired())
            co_return;
        auto sorting = byNameOffLoop(std::move(*list));
        QList<Client> sorted = co_await std::move(sorting);
        if (!alive.expired() && !model->clients())
            model->setClients(std::move(sorted));
    } catch (...) {
        // cancelled: the read gives the list
    }
}

} // namespace

QList<Client> byName(const QList<Client> &clients)
{
    return inNameOrder(clients);
}

Task<QList<Client>> byNameOffLoop(QList<Client> clients)
{
    if (clients.size() < BY_NAME_AT_ONCE)
        co_return byName(clients);
    auto sorting = Async::runInPool([clients = std::move(clients)]() mutable {
        // The names are keyed and put in order in parts on the pool's threads.
        const Spread::Allowed spread;
        return inNameOrder(std::move(clients));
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
    ApiCore *api = &apiCoreOf(app);
    Alive life = alive;
    Async::spawn([this, life, api] { return clientsFirst(this, life, api); });
}

ClientsModel::~ClientsModel()
{
    Async::releaseInPool(std::move(clients_));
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
        Async::spawn([this] { return knownTask(); });
}

// The client from the list of the recent answers: at once, before the constructor
// returns, when the list is short; once parsed and decoded in the pool when it is
// long, unless load() has resolved the client from the fresh list meanwhile.
Task<void> WizTypeModel::knownTask()
{
    const Alive life = alive;
    const QString id = clientId_;
    auto recalling = apiOf<ClientsApi>(app).recall([](ClientsApi &a) { return a.clients(); });
    std::optional<QList<Client>> list;
    try {
        list = co_await std::move(recalling);
    } catch (...) {
        co_return;
    }
    if (!list || life.expired() || read_)
        co_return;
    for (const Client &c : *list) {
        if (c.id == id) {
            setClient(c);
            break;
        }
    }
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
    read_ = true;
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
