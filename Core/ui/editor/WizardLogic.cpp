#include "Core/ui/editor/WizardLogic.h"

#include "Core/Assign.h"
#include "Core/ThreadPool.h"
#include "Core/data/ApiException.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/data/BixolApi.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/editor/EditorLogic.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

const QCollator &wizHebrew()
{
    static const QCollator collator{QLocale(QStringLiteral("he"))};
    return collator;
}

// The tasks of these models outlive nothing: each looks at its model's life mark
// after every wait and ends when the model is gone.
using Alive = std::weak_ptr<bool>;

Task<void> clientsLoad(ClientsModel *model, Alive alive, BixolApi *api)
{
    try {
        auto reading = api->clients();
        const QList<Client> list = co_await std::move(reading);
        if (alive.expired())
            co_return;
        model->setClients(byName(list));
    } catch (const ApiException &e) {
        if (!alive.expired())
            model->setError(userMessage(e));
    } catch (...) {
        // cancelled: the list stays as it was
    }
}

} // namespace

QList<Client> byName(const QList<Client> &clients)
{
    QList<Client> sorted = clients;
    const QCollator &collator = wizHebrew();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const Client &a, const Client &b) { return collator.compare(a.name, b.name) < 0; });
    return sorted;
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
    if (auto list = apiOf(app).peek([](BixolApi &a) { return a.clients(); }))
        clients_ = byName(*list);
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
    BixolApi *api = &apiOf(app);
    Alive life = alive;
    Async::spawn([this, life, api] { return clientsLoad(this, life, api); });
}

// ---- WizTypeModel ----

WizTypeModel::WizTypeModel(AppModel &app, QString clientId, QObject *parent)
    : QObject(parent), app(app), clientId_(std::move(clientId))
{
    if (clientId_ != u"none")
        client_ = apiOf(app).cachedClient(clientId_);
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
    BixolApi &api = apiOf(app);
    const QString id = clientId_;
    QList<Client> list;
    try {
        auto reading = api.clients();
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
        auto asking = api.clientOrNull(id);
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
        auto creating = apiOf(appModel).createDocument(body);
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
