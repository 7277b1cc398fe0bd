// The store itself: creation and wiring, the observed fields with hooks, the
// toast, the step-up prompts, the settings highlight and the tasks it keeps.
#include "Core/ui/AppModel.h"
#include "Core/ui/SessionWork.h"
#include "Core/ui/AppModelFields.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"

#include "Core/Clock.h"
#include "Core/LocalDate.h"
#include "Core/Text.h"
#include "Core/data/BankSealOpener.h"
#include "Core/data/ApiCore.h"
#include "Core/data/Http.h"
#include "Core/data/I18n.h"
#include "Core/data/Measure.h"
#include "Core/data/SessionStore.h"
#include "Core/ui/AppPlatform.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/BixolApp.h"
#include "Core/ui/ModelApi.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

// The process-wide services the store works with: the session and the API client
// among them, so they are the data layer's (Core/ui/AppServices.h), which a view
// cannot include.
AppModel::Services AppModel::servicesOf(BixolApp &app)
{
    return Services{app.store(), app.api(), app.measure(), app.platform(), app.bankLock()};
}

// The session store itself (its cookies among the rest) and the API client are the
// models' alone: they reach them through sessionOf() (Core/ui/AppServices.h) and
// apiCoreOf() (Core/ui/ModelApi.h), which the views cannot include.
ApiCore &apiCoreOf(const AppModel &app)
{
    return app.api;
}

SessionStore &sessionOf(const AppModel &app)
{
    return app.store;
}

// The server's address.
QString AppModel::serverUrl() const
{
    return store.serverUrl();
}

// The preferences and marks kept on this device.
UserDefaults &AppModel::prefs() const
{
    return store.prefs();
}

// How often each client of a business was picked (FreqMap, Core/data/ClientFrequency.h).
QMap<QString, FreqEntry> AppModel::clientFreq(const QString &businessId) const
{
    return store.clientFreq(businessId);
}

// What a page of the server's shown in the web window's program opens with: the
// server and the session's cookie, which that program sends to it alone.
AppModel::WebSession AppModel::webSession() const
{
    return WebSession{store.serverUrl(), store.cookie()};
}

// The one store of the program, made on first use from BixolApp::instance()
// (configured before) and kept until the process ends.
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

// Installs the transport's session handlers and the API client's hooks, then
// starts resolving the session. The open business (its record, design and
// catalogue, the business menu, switching and leaving) is the business store's
// (Core/ui/business/BusinessStore.h), the first of the model's stores. The state
// of each feature of the open business (alerts, VAT reminder, connections and
// online stores, rentals, cases, events, notices, support view, change polling,
// payroll, books) is kept in a store of its own (Core/ui/<feature>/, a
// FeatureStore), which the model makes, owns and empties on every change of
// business and sign-out: their registry is Core/ui/AppStores.h; state a feature
// gains goes into its store.
AppModel::AppModel(Services services_, QObject *parent)
    : QObject(parent), store(services_.store), api(services_.api), measure(services_.measure),
      platform(services_.platform), bankLock(services_.bankLock),
      d(std::make_unique<Fields>(*this))
{
    d->changes_ = std::make_unique<AppChanges>();
    d->stores_ = std::make_unique<AppStores>();
    // The feature stores (their list: Core/ui/AppStores.cpp).
    d->stores_->makeAll(*this);

    d->lang_ = I18n::lang();
    d->theme_ = store.theme();
    d->langChosen_ = store.langChoice();
    d->inviteToken_ = store.inviteToken();
    d->devEmpty_ = api.devEmpty();
    d->prompts = std::make_unique<GravePrompts>(static_cast<GravePrompter &>(*this));

    // The client calls these later, from the event loop: a store gone by then
    // (only in tests) is skipped.
    const QPointer<AppModel> self(this);
    // The stores' documents are picked where a long list is decoded, so the
    // main thread does not read every document of it again.
    api.setOnDocuments(
        [self](const QList<Doc> &kept, bool none) {
            if (self && !self->closing)
                self->d->stores_->documentsArrived(kept, none);
        },
        &AppStores::arrivingDocs);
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
            self->d->passwordSetRequired();
    });
    http.setOnChange([self](const ApiChange &change) {
        // Another user or business: the lifecycle announces it once in place.
        if (self && !self->closing && !change.isEverything())
            self->d->changes_->announce(change);
    });

    spawn([this] { return resolve(); });
}

// Uninstalls the handlers and cancels every task of the store; never waits.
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
    d->changes_->close();
    tasks.close();
    for (FeatureStore *store : d->stores_->all())
        store->closeTasks();
    d->prompts.reset(); // asks still waiting get false
    // A child of this model goes now, while the stores it may touch are whole, not
    // after them as children otherwise would.
    QList<QPointer<QObject>> children;
    for (QObject *child : this->children())
        children.append(child);
    for (const QPointer<QObject> &child : children)
        delete child.data();
}

AppChanges &AppChanges::of(const AppModel &app)
{
    return *app.d->changes_;
}

// shutdown()'s and closeDown()'s first step: cancels every task and refuses new work.
void AppModel::Fields::closeAll()
{
    q.closing = true;
    changes_->close();
    // Everything is cancelled first, so that a task cancelled late still finds the
    // whole model and every feature store in place; then the work is waited for:
    // the store's, its feature stores', and what screens let go (their retired
    // models and released tasks use this model).
    q.tasks.close();
    for (FeatureStore *store : stores_->all())
        store->closeTasks();
}

// Every task the store starts runs on the main thread under the task layer
// (Core/Task.h), in a TaskScope: the loaders and loops in named slots (a newer
// load replaces the older), cancelled when a newer one starts or when the business
// or phase they belong to ends; the others loose. shutdown() (run by tests before
// they destroy the store) and closeDown() (at quit) cancel the tasks of the model
// and of every feature store and wait for them and for the work screens let go
// (TaskScope); the destructor never waits.
//
// Ends the store's work before it goes: cancels every task of the store and of its
// feature stores, then runs the event loop until they, and what screens let go
// (retired models, released tasks: TaskScope), have ended, or the time is up
// (false then). Refuses new work from then on. Never from a destructor.
namespace {

std::string sessionSlot(std::string_view kind, const void *owner)
{
    return std::string(kind) + '@' + std::to_string(quintptr(owner));
}

} // namespace

void SessionWork::start(AppModel &app, std::string_view kind, const void *owner, std::function<Task<void>()> op)
{
    app.tasks.start(sessionSlot(kind, owner), std::move(op));
}

void SessionWork::cancel(AppModel &app, std::string_view kind, const void *owner)
{
    app.tasks.cancel(sessionSlot(kind, owner));
}

bool AppModel::shutdown(std::chrono::milliseconds timeout)
{
    d->closeAll();
    QDeadlineTimer deadline(timeout);
    const auto left = [&deadline] { return std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime())); };
    bool ended = TaskScope::drainLetGo(left());
    ended = tasks.join(left()) && ended;
    for (FeatureStore *store : d->stores_->all())
        ended = store->joinTasks(left()) && ended;
    // The stores' ends may have let go of more.
    ended = TaskScope::drainLetGo(left()) && ended;
    return ended;
}

// shutdown() for the program's quit, which runs no loop of its own. What still waits
// to be sent (an editor's save waiting for the typing to pause, a line's) goes first,
// as on a change of business; then the same cancelling, and `ended` is called from the
// event loop once that work has ended (true) or the time is up (false), whichever
// comes first.
void AppModel::closeDown(std::chrono::milliseconds timeout, std::function<void(bool ended)> ended)
{
    Async::spawn([self = QPointer<AppModel>(this), timeout, ended = std::move(ended)]() mutable -> Task<void> {
        auto saving = self->saveUnsaved();
        co_await std::move(saving);
        if (!self) {
            if (ended)
                ended(false);
            co_return;
        }
        self->d->closeDown(timeout, std::move(ended));
    });
}

void AppModel::Fields::closeDown(std::chrono::milliseconds timeout, std::function<void(bool ended)> ended)
{
    AppModel *const model = &q;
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
    wait->limit = new QTimer(model);
    const std::weak_ptr<Wait> weak = wait;
    // Looks at the work whenever a part of it has ended, and asks each part still
    // running to say when it has: the stores' ends may let go of more.
    wait->look = [self = QPointer<AppModel>(model), weak] {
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
        for (FeatureStore *store : self->d->stores_->all()) {
            if (store->runningTasks() > 0) {
                running = true;
                store->whenTasksEnd(again);
            }
        }
        if (!running)
            w->answer(true);
    };
    wait->limit->setSingleShot(true);
    QObject::connect(wait->limit, &QTimer::timeout, model, [weak] {
        if (const std::shared_ptr<Wait> w = weak.lock())
            w->answer(false);
    });
    wait->limit->start(timeout);
    QMetaObject::invokeMethod(
        model,
        [wait] {
            if (wait->look)
                wait->look();
        },
        Qt::QueuedConnection);
}

// Forgets everything the feature stores hold of the business or the user (forget()
// of each, in the order of the list), on every change of business and sign-out:
// the API client calls it when it forgets the business's answers.
void AppModel::forgetIta()
{
    d->forgetStores();
    if (d->onForgetBusiness_)
        d->onForgetBusiness_();
    d->stores_->forgotten();
}

// Empties every feature store.
void AppModel::Fields::forgetStores()
{
    for (FeatureStore *store : stores_->all())
        store->forget();
}

// Sleeps use Clock::current(), so a FakeClock drives the timers; instants compared
// with server time stamps come from the wall clock, which setWallClock() replaces.
qint64 AppModel::nowMs() const
{
    return wallClock ? wallClock() : currentInstant().toMSecsSinceEpoch();
}

void AppModel::setWallClock(std::function<qint64()> clock)
{
    wallClock = std::move(clock);
}

// ---- Fields with hooks ----

void AppModel::Fields::setPhase(Phase value)
{
    assignChanged(q, phase_, std::move(value), &AppModel::phaseChanged);
    if (phase_ == Phase::signedOut) {
        signedOutSeen_ = true;
        setPasskeyOffer(false);
    }
    if (!(phase_ == Phase::starting))
        startWaiting_ = false;
    stores_->phaseSet();
}

void AppModel::Fields::setMe(std::optional<Me> value)
{
    assignChanged(q, me_, std::move(value), &AppModel::meChanged);
    if (me_)
        q.measure.me(*me_);
}

// ---- Derived values ----

bool AppModel::lawyersChecked() const
{
    return d->me_ && d->me_->lawyers && d->me_->lawyersChecked;
}

bool AppModel::hasPermission(const QString &key) const
{
    return d->me_ && d->me_->permissions.contains(key);
}

// ---- Pending editor saves ----

// The pending saves of open editors, under their owner's identity, in the order
// they were registered.
void AppModel::setUnsaved(const void *owner, std::function<Task<void>()> save)
{
    for (auto &entry : d->unsaved) {
        if (entry.first == owner) {
            entry.second = std::move(save);
            return;
        }
    }
    d->unsaved.append({owner, std::move(save)});
}

void AppModel::removeUnsaved(const void *owner)
{
    d->unsaved.removeIf([owner](const auto &entry) { return entry.first == owner; });
}

bool AppModel::hasUnsaved(const void *owner) const
{
    return std::any_of(d->unsaved.cbegin(), d->unsaved.cend(), [owner](const auto &e) { return e.first == owner; });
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
    d->setToast(std::move(msg));
    const auto delay = (isLong || action) ? 6000ms : 3600ms;
    tasks.start("toast", [this, id, delay]() -> Task<void> {
        co_await Async::sleep(delay); // a newer toast cancels it: the toast stays its own
        if (d->toast_ && d->toast_->id == id)
            d->setToast(std::nullopt);
    });
}

// Runs the toast's action and hides it.
void AppModel::toastAction()
{
    if (!d->toast_)
        return;
    const std::function<void()> action = d->toast_->onAction;
    if (action)
        action();
    d->setToast(std::nullopt);
}

// The toast with this id has been shown its time: it goes, unless a newer one took
// its place.
void AppModel::dismissToast(qint64 id)
{
    if (d->toast_ && d->toast_->id == id)
        d->setToast(std::nullopt);
}

void AppModel::focusSetting(const QString &key)
{
    d->setSettingFocus(key);
    spawn([this, key]() -> Task<void> {
        try {
            co_await Async::sleep(5000ms);
        } catch (const CancelledError &) {
            // Interrupted: cleared all the same, unless the store is going away.
        }
        if (!closing && d->settingFocus_ == key)
            d->setSettingFocus(std::nullopt);
    });
}

// The highlight asked for under key is being shown: the request ends (true). False,
// changing nothing, when no request for key waits.
bool AppModel::takeSettingFocus(const QString &key)
{
    if (d->settingFocus_ != key)
        return false;
    d->setSettingFocus(std::nullopt);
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

// Each prompt is published in its field (or the one already open is joined: one
// prompt per kind, its answer shared) and gives the answer; never fails. A
// cancelled asker gets false; the prompt closes once nobody waits.
Task<bool> AppModel::askBusiness(QString reason)
{
    return d->prompts->askBusiness(std::move(reason));
}

Task<bool> AppModel::askCode(QString reason)
{
    return d->prompts->askCode(std::move(reason));
}

Task<bool> AppModel::askPassword(QString reason)
{
    return d->prompts->askPassword(std::move(reason));
}

// The user's answer to the prompt of that step shown now: everyone waiting for it
// gets the answer, and it closes. Nothing without one.
void AppModel::answerAsk(GraveStep step, bool yes)
{
    // The waiters resume through the event loop, by when the prompt is gone.
    std::shared_ptr<StepAsk> ask;
    switch (step) {
    case GraveStep::Business:
        ask = d->businessAsk_;
        break;
    case GraveStep::Code:
        ask = d->mfaAsk_;
        break;
    case GraveStep::Password:
        ask = d->pwAsk_;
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
        d->setBusinessAsk(std::dynamic_pointer_cast<BusinessAsk>(ask));
        break;
    case GraveStep::Code:
        d->setMfaAsk(std::dynamic_pointer_cast<MfaAsk>(ask));
        break;
    case GraveStep::Password:
        d->setPwAsk(std::dynamic_pointer_cast<PwAsk>(ask));
        break;
    }
}

void AppModel::hide(GraveStep step, const std::shared_ptr<StepAsk> &ask)
{
    // Only the prompt that was shown: the window may have put another there.
    switch (step) {
    case GraveStep::Business:
        if (d->businessAsk_ && d->businessAsk_ == ask)
            d->setBusinessAsk(nullptr);
        break;
    case GraveStep::Code:
        if (d->mfaAsk_ && d->mfaAsk_ == ask)
            d->setMfaAsk(nullptr);
        break;
    case GraveStep::Password:
        if (d->pwAsk_ && d->pwAsk_ == ask)
            d->setPwAsk(nullptr);
        break;
    }
}

