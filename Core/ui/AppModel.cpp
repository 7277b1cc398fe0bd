// The store itself: creation and wiring, the observed fields with hooks, the
// toast, the step-up prompts, the settings highlight and the tasks it keeps.
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"

#include "Core/Clock.h"
#include "Core/LocalDate.h"
#include "Core/Text.h"
#include "Core/data/BankSealOpener.h"
#include "Core/data/ApiCore.h"
#include "Core/data/Http.h"
#include "Core/data/records/Bank.h"
#include "Core/data/I18n.h"
#include "Core/data/Measure.h"
#include "Core/data/SessionStore.h"
#include "Core/ui/AppPlatform.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/BixolApp.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/accountant/AccountantStore.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/books/BooksStore.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/clients/ClientsStore.h"
#include "Core/ui/docs/DeskPeek.h"
#include "Core/ui/docs/DocsStore.h"
#include "Core/ui/events/EventsStore.h"
#include "Core/ui/expenses/ExpensesStore.h"
#include "Core/ui/home/GuideStore.h"
#include "Core/ui/integrations/IntegrationsStore.h"
#include "Core/ui/names/NamesStore.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Core/ui/payroll/PayrollStore.h"
#include "Core/ui/import/ImportModel.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Core/ui/rowacts/RowActsStore.h"
#include "Core/ui/rowacts/RowSheet.h"
#include "Core/ui/security/SecurityStore.h"
#include "Core/ui/support/SupportStore.h"
#include "Core/ui/vat/VatStore.h"
#include "Core/ui/watch/ChangeWatch.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

AppModel::Services AppModel::servicesOf(BixolApp &app)
{
    return Services{app.store(), app.api(), app.measure(), app.platform(), app.bankLock()};
}

ApiCore &apiCoreOf(const AppModel &app)
{
    return app.api;
}

SessionStore &sessionOf(const AppModel &app)
{
    return app.store;
}

QString AppModel::serverUrl() const
{
    return store.serverUrl();
}

UserDefaults &AppModel::prefs() const
{
    return store.prefs();
}

QMap<QString, FreqEntry> AppModel::clientFreq(const QString &businessId) const
{
    return store.clientFreq(businessId);
}

AppModel::WebSession AppModel::webSession() const
{
    return WebSession{store.serverUrl(), store.cookie()};
}

AppModel &AppModel::shared()
{
    // Made once on the main thread after start-up configured the holder; never
    // destroyed, like the services it uses.
    static AppModel *model = [] {
        BixolApp *app = BixolApp::instance();
        Q_ASSERT(app); // start-up configures the holder before the first window
        return new AppModel(servicesOf(*app));
    }();
    return *model;
}

AppModel::AppModel(Services services_, QObject *parent)
    : QObject(parent), store(services_.store), api(services_.api), measure(services_.measure),
      platform(services_.platform), bankLock(services_.bankLock),
      changes_(std::make_unique<AppChanges>()), stores_(std::make_unique<AppStores>())
{
    // The feature stores: each is made, emptied, closed and joined as one of this list.
    // The open business comes first: the others read it.
    stores_->businessStore = stores_->make<BusinessStore>(*this);
    stores_->alertsStore = stores_->make<AlertsStore>(*this);
    stores_->vatStore = stores_->make<VatStore>(*this);
    stores_->integrationsStore = stores_->make<IntegrationsStore>(*this);
    stores_->rentalsStore = stores_->make<RentalsStore>(*this);
    stores_->casesStore = stores_->make<CasesStore>(*this);
    stores_->eventsStore = stores_->make<EventsStore>(*this);
    stores_->noticesStore = stores_->make<NoticesStore>(*this);
    stores_->supportStore = stores_->make<SupportStore>(*this);
    stores_->changeWatchStore = stores_->make<ChangeWatch>(*this);
    stores_->guideStore = stores_->make<GuideStore>(*this);
    stores_->make<PayrollStore>(*this);
    stores_->make<BooksStore>(*this);
    stores_->make<ExpensesStore>(*this);
    stores_->make<RowActsStore>(*this);
    stores_->make<RowSheet>(*this);
    stores_->make<DeskPeek>(*this);
    stores_->make<DocsStore>(*this);
    stores_->make<ClientsStore>(*this);
    stores_->make<SecurityStore>(*this);
    stores_->make<AccountantStore>(*this);
    stores_->make<NamesStore>(*this);
    stores_->make<ImportModel>(*this);
    // Stores that follow another connect once all are made: the one that is
    // followed tells by a signal, so its area never includes the follower's.
    stores_->alertsStore->followParts();
    stores_->noticesStore->followSupport();

    lang_ = I18n::lang();
    theme_ = store.theme();
    langChosen_ = store.langChoice();
    inviteToken_ = store.inviteToken();
    devEmpty_ = api.devEmpty();
    prompts = std::make_unique<GravePrompts>(static_cast<GravePrompter &>(*this));

    // The client calls these later, from the event loop: a store gone by then
    // (only in tests) is skipped.
    const QPointer<AppModel> self(this);
    api.setOnDocuments([self](const QList<Doc> &docs) {
        if (self && !self->closing)
            self->stores_->alerts().documentsArrived(docs);
    });
    api.setOnForget([self] {
        if (self && !self->closing)
            self->forgetIta();
    });
    api.setBankOpener(std::make_shared<BankSealOpener>(bankLock));

    Http &http = api.http();
    http.setUnauthenticated([self] {
        if (self && !self->closing)
            self->unauthenticated();
    });
    http.setNoBusiness([self] {
        if (self && !self->closing)
            self->noBusiness();
    });
    http.setPasswordSet([self] {
        if (self && !self->closing)
            self->passwordSetRequired();
    });
    http.setOnChange([self](const ApiChange &change) {
        // Another user or business: the lifecycle announces it once in place.
        if (self && !self->closing && !change.isEverything())
            self->changes_->announce(change);
    });

    spawn([this] { return resolve(); });
}

AppModel::~AppModel()
{
    Http &http = api.http();
    http.setUnauthenticated({});
    http.setNoBusiness({});
    http.setPasswordSet({});
    http.setOnChange({});
    api.setOnDocuments({});
    api.setOnForget({});

    // Never waits: what still runs was to end in shutdown(), which owners call
    // before they destroy the store. Without it the tasks are only cancelled and
    // let go, and the scopes below say so in the log.
    closing = true;
    changes_->close();
    tasks.close();
    for (FeatureStore *store : stores_->all())
        store->closeTasks();
    prompts.reset(); // asks still waiting get false
    // A child of this model goes now, while the stores it may touch are whole, not
    // after them as children otherwise would.
    QList<QPointer<QObject>> children;
    for (QObject *child : this->children())
        children.append(child);
    for (const QPointer<QObject> &child : children)
        delete child.data();
}

QList<FeatureStore *> AppStores::all() const
{
    QList<FeatureStore *> list;
    for (const std::unique_ptr<FeatureStore> &store : stores)
        list.append(store.get());
    return list;
}

AppStores &AppStores::of(const AppModel &app)
{
    return *app.stores_;
}

AppChanges &AppChanges::of(const AppModel &app)
{
    return *app.changes_;
}

void AppModel::closeAll()
{
    closing = true;
    changes_->close();
    // Everything is cancelled first, so that a task cancelled late still finds the
    // whole model and every feature store in place; then the work is waited for:
    // the store's, its feature stores', and what screens let go (their retired
    // models and released tasks use this model).
    tasks.close();
    for (FeatureStore *store : stores_->all())
        store->closeTasks();
}

bool AppModel::shutdown(std::chrono::milliseconds timeout)
{
    closeAll();
    QDeadlineTimer deadline(timeout);
    const auto left = [&deadline] { return std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime())); };
    bool ended = TaskScope::drainLetGo(left());
    ended = tasks.join(left()) && ended;
    for (FeatureStore *store : stores_->all())
        ended = store->joinTasks(left()) && ended;
    // The stores' ends may have let go of more.
    ended = TaskScope::drainLetGo(left()) && ended;
    return ended;
}

void AppModel::closeDown(std::chrono::milliseconds timeout, std::function<void(bool ended)> ended)
{
    closeAll();
    struct Wait
    {
        std::function<void(bool)> ended;
        std::function<void()> look;
        QPointer<QTimer> limit; // the model's child

        void answer(bool done)
        {
            if (limit)
                limit->deleteLater();
            look = {};
            if (ended)
                std::exchange(ended, {})(done);
        }
    };
    auto wait = std::make_shared<Wait>();
    wait->ended = std::move(ended);
    wait->limit = new QTimer(this);
    const std::weak_ptr<Wait> weak = wait;
    // Looks at the work whenever a part of it has ended, and asks each part still
    // running to say when it has: the stores' ends may let go of more.
    wait->look = [self = QPointer<AppModel>(this), weak] {
        const std::shared_ptr<Wait> w = weak.lock();
        if (!w || !self) {
            if (w)
                w->answer(false);
            return;
        }
        const auto again = [w] {
            if (w->look)
                w->look();
        };
        bool running = false;
        if (TaskScope::letGo() > 0) {
            running = true;
            TaskScope::whenNoneLetGo(again);
        }
        if (self->tasks.running() > 0) {
            running = true;
            self->tasks.whenIdle(again);
        }
        for (FeatureStore *store : self->stores_->all()) {
            if (store->runningTasks() > 0) {
                running = true;
                store->whenTasksEnd(again);
            }
        }
        if (!running)
            w->answer(true);
    };
    wait->limit->setSingleShot(true);
    connect(wait->limit, &QTimer::timeout, this, [weak] {
        if (const std::shared_ptr<Wait> w = weak.lock())
            w->answer(false);
    });
    wait->limit->start(timeout);
    QMetaObject::invokeMethod(
        this,
        [wait] {
            if (wait->look)
                wait->look();
        },
        Qt::QueuedConnection);
}










void AppModel::forgetStores()
{
    for (FeatureStore *store : stores_->all())
        store->forget();
}

qint64 AppModel::nowMs() const
{
    return wallClock ? wallClock() : currentInstant().toMSecsSinceEpoch();
}

void AppModel::setWallClock(std::function<qint64()> clock)
{
    wallClock = std::move(clock);
}

// ---- Fields with hooks ----

void AppModel::setPhase(Phase value)
{
    assign(phase_, std::move(value), &AppModel::phaseChanged);
    if (phase_ == Phase::signedOut) {
        signedOutSeen_ = true;
        setPasskeyOffer(false);
    }
    if (!(phase_ == Phase::starting))
        startWaiting_ = false;
    stores_->changeWatch().updateWatchers();
}

void AppModel::setMe(std::optional<Me> value)
{
    assign(me_, std::move(value), &AppModel::meChanged);
    if (me_)
        measure.me(*me_);
}

// ---- Derived values ----

bool AppModel::lawyersChecked() const
{
    return me_ && me_->lawyers && me_->lawyersChecked;
}

bool AppModel::hasPermission(const QString &key) const
{
    return me_ && me_->permissions.contains(key);
}

// ---- Pending editor saves ----

void AppModel::setUnsaved(const void *owner, std::function<Task<void>()> save)
{
    for (auto &entry : unsaved) {
        if (entry.first == owner) {
            entry.second = std::move(save);
            return;
        }
    }
    unsaved.append({owner, std::move(save)});
}

void AppModel::removeUnsaved(const void *owner)
{
    unsaved.removeIf([owner](const auto &entry) { return entry.first == owner; });
}

bool AppModel::hasUnsaved(const void *owner) const
{
    return std::any_of(unsaved.cbegin(), unsaved.cend(), [owner](const auto &e) { return e.first == owner; });
}

// ---- Toast ----

void AppModel::toast(const QString &text, const std::optional<QString> &action, bool isLong,
                     std::function<void()> onAction)
{
    tasks.cancel("toast");
    ToastMsg msg;
    msg.text = text;
    msg.action = action;
    msg.onAction = std::move(onAction);
    msg.id = ToastIds::shared().next();
    const qint64 id = msg.id;
    setToast(std::move(msg));
    const auto delay = (isLong || action) ? 6000ms : 3600ms;
    tasks.start("toast", [this, id, delay]() -> Task<void> {
        co_await Async::sleep(delay); // a newer toast cancels it: the toast stays its own
        if (toast_ && toast_->id == id)
            setToast(std::nullopt);
    });
}

void AppModel::toastAction()
{
    if (!toast_)
        return;
    const std::function<void()> action = toast_->onAction;
    if (action)
        action();
    setToast(std::nullopt);
}

void AppModel::dismissToast(qint64 id)
{
    if (toast_ && toast_->id == id)
        setToast(std::nullopt);
}

void AppModel::focusSetting(const QString &key)
{
    setSettingFocus(key);
    spawn([this, key]() -> Task<void> {
        try {
            co_await Async::sleep(5000ms);
        } catch (const CancelledError &) {
            // Interrupted: cleared all the same, unless the store is going away.
        }
        if (!closing && settingFocus_ == key)
            setSettingFocus(std::nullopt);
    });
}

bool AppModel::takeSettingFocus(const QString &key)
{
    if (settingFocus_ != key)
        return false;
    setSettingFocus(std::nullopt);
    return true;
}

// ---- Step-up prompts ----

Task<bool> AppModel::awaitAnswer(Deferred<bool> answer)
{
    // A cancelled asker gives up: the answer becomes false on the main thread,
    // which resumes every waiter. The handler may run on any thread.
    auto stop = Async::onCancel([answer] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [answer] { answer.complete(false); }, Qt::QueuedConnection);
    });
    const bool value = co_await answer.get();
    co_return value;
}

Task<bool> AppModel::askBusiness(QString reason)
{
    return prompts->askBusiness(std::move(reason));
}

Task<bool> AppModel::askCode(QString reason)
{
    return prompts->askCode(std::move(reason));
}

Task<bool> AppModel::askPassword(QString reason)
{
    return prompts->askPassword(std::move(reason));
}

void AppModel::answerAsk(GraveStep step, bool yes)
{
    // The waiters resume through the event loop, by when the prompt is gone.
    std::shared_ptr<StepAsk> ask;
    switch (step) {
    case GraveStep::Business:
        ask = businessAsk_;
        break;
    case GraveStep::Code:
        ask = mfaAsk_;
        break;
    case GraveStep::Password:
        ask = pwAsk_;
        break;
    }
    if (!ask)
        return;
    ask->result.complete(yes);
    hide(step, ask);
}

void AppModel::show(GraveStep step, std::shared_ptr<StepAsk> ask)
{
    switch (step) {
    case GraveStep::Business:
        setBusinessAsk(std::dynamic_pointer_cast<BusinessAsk>(ask));
        break;
    case GraveStep::Code:
        setMfaAsk(std::dynamic_pointer_cast<MfaAsk>(ask));
        break;
    case GraveStep::Password:
        setPwAsk(std::dynamic_pointer_cast<PwAsk>(ask));
        break;
    }
}

void AppModel::hide(GraveStep step, const std::shared_ptr<StepAsk> &ask)
{
    // Only the prompt that was shown: the window may have put another there.
    switch (step) {
    case GraveStep::Business:
        if (businessAsk_ && businessAsk_ == ask)
            setBusinessAsk(nullptr);
        break;
    case GraveStep::Code:
        if (mfaAsk_ && mfaAsk_ == ask)
            setMfaAsk(nullptr);
        break;
    case GraveStep::Password:
        if (pwAsk_ && pwAsk_ == ask)
            setPwAsk(nullptr);
        break;
    }
}

