#pragma once

#include "Core/Assign.h"
#include "Core/Decimal.h"
#include "Core/Deferred.h"
#include "Core/Task.h"
#include "Core/TaskScope.h"
#include "Core/data/GravePrompter.h"
#include "Core/data/GraveRetry.h"
#include "Core/data/StepAsk.h"
#include "Core/data/api/MemberRecords.h"
#include "Core/data/records/Business.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Design.h"
#include "Core/data/records/Me.h"
#include "Core/data/records/Members.h"
#include "Core/data/records/Suggestions.h"
#include "Core/ui/FeatureStore.h"
#include "Core/ui/Phase.h"
#include "Core/ui/ToastMsg.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class ApiCore;
class AppChanges;
class AppStores;
class AppPlatform;
class BankLockStore;
class BusinessStore;
struct FreqEntry;
class BixolApp;
class DesignImage;
class Measure;
class GravePrompts;
class SessionStore;
class UserDefaults;

// The one observable store of the application: the session phase, the signed-in
// user, step-up prompts, the toast, and what changed on the server. Every screen
// reads it; every operation of the sign-in flow is one of its methods. The open
// business (its record, design and catalogue, the business menu, switching and
// leaving) is the business store's (Core/ui/business/BusinessStore.h), the first
// of the model's stores. The state of each feature of the
// open business (alerts, VAT reminder, connections and online stores, rentals,
// cases, events, notices, support view, change polling, payroll, books) is kept
// in a store of its own (Core/ui/<feature>/, a FeatureStore), which the model
// makes, owns and empties on every change of business and sign-out: their
// registry is Core/ui/AppStores.h; state a feature gains goes into its store.
// What changed on the server is announced through Core/ui/AppChanges.h. Whoever
// reads a store or follows the changes includes that header and asks it
// (AppStores::of(app).rentals(), AppChanges::of(app).onChange(…)): the model hands
// out neither.
//
// Main thread only. Each observed field has a getter, a setter and a signal
// <field>Changed(); a setter signals only when the value really changes (records
// compare field by field, a toast by its id, prompts and images by identity; a
// value without equality signals on every write). Bookkeeping (task handles,
// check times, flags of the flows) is kept in plain members that signal nothing.
//
// Every task the store starts runs on the main thread under the task layer
// (Core/Task.h), in a TaskScope: the loaders and loops in named slots, cancelled
// when a newer one starts or when the business or phase they belong to ends; the
// others loose. shutdown() (run by tests before they destroy the store) and
// closeDown() (at quit) cancel the tasks of the model and of every feature store
// and wait for them and for the work screens let go (TaskScope); the destructor
// never waits. Sleeps use Clock::current(), so a FakeClock drives the
// timers; instants compared with server time stamps come from the wall clock,
// which setWallClock() replaces.
class AppModel : public QObject, private GravePrompter
{
    Q_OBJECT

public:
    // The process-wide services the store works with: the session and the API
    // client among them, so they are the data layer's (Core/ui/AppServices.h), which
    // a view cannot include.
    struct Services;
    static Services servicesOf(BixolApp &app);

    // The check times' "never": far enough in the past for any comparison.
    static constexpr qint64 DISTANT_PAST = FeatureStore::DISTANT_PAST;

    // The one store of the program, made on first use from BixolApp::instance()
    // (configured before) and kept until the process ends.
    static AppModel &shared();

    // Installs the transport's session handlers and the API client's hooks, then
    // starts resolving the session. Tests make their own stores this way.
    explicit AppModel(Services services, QObject *parent = nullptr);
    // Uninstalls the handlers and cancels every task of the store; never waits.
    ~AppModel() override;
    // Ends the store's work before it goes: cancels every task of the store and of
    // its feature stores, then runs the event loop until they, and what screens let
    // go (retired models, released tasks: TaskScope), have ended, or the time is up
    // (false then). Refuses new work from then on. Never from a destructor.
    bool shutdown(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // shutdown() for the program's quit, which runs no loop of its own: the same
    // cancelling, then `ended` is called from the event loop once that work has
    // ended (true) or the time is up (false), whichever comes first.
    void closeDown(std::chrono::milliseconds timeout, std::function<void(bool ended)> ended);
    AppModel(const AppModel &) = delete;
    AppModel &operator=(const AppModel &) = delete;

    // What the screens read of the session. The session store itself (its cookies
    // among the rest) and the API client are the models' alone: they reach them
    // through sessionOf() (Core/ui/AppServices.h) and apiCoreOf() (Core/ui/ModelApi.h),
    // which the views cannot include.
    // The server's address.
    QString serverUrl() const;
    // The preferences and marks kept on this device.
    UserDefaults &prefs() const;
    // How often each client of a business was picked (FreqMap, Core/data/ClientFrequency.h).
    QMap<QString, FreqEntry> clientFreq(const QString &businessId) const;
    // What a page of the server's shown in the web window's program opens with:
    // the server and the session's cookie, which that program sends to it alone.
    struct WebSession
    {
        QString server;
        std::optional<QString> cookie;
    };
    WebSession webSession() const;
    // The usage events.
    Measure &usage() const { return measure; }

    // Milliseconds since 1970 (UTC); the system time unless a test replaced it.
    qint64 nowMs() const;

    // ---- Observed fields ----

    // ---- session ----
    const Phase &phase() const { return phase_; }
    bool passkeyOffer() const { return passkeyOffer_; }
    const std::optional<Me> &me() const { return me_; }
    const QStringList &mfaMethods() const { return mfaMethods_; }
    const std::optional<QString> &signInNote() const { return signInNote_; }
    bool demoAvailable() const { return demoAvailable_; }
    bool anonWanted() const { return anonWanted_; }
    bool allocWanted() const { return allocWanted_; }
    const std::optional<QString> &inviteToken() const { return inviteToken_; }
    const std::optional<InvitePeek> &invitePeek() const { return invitePeek_; }
    const QList<MyInvitation> &invitations() const { return invitations_; }
    const std::optional<QString> &pickNote() const { return pickNote_; }
    const QList<BusinessRef> &businesses() const { return businesses_; }
    const QList<InactiveBusiness> &inactiveBusinesses() const { return inactiveBusinesses_; }
    bool devEmpty() const { return devEmpty_; }

    // ---- prompts ----
    const std::shared_ptr<MfaAsk> &mfaAsk() const { return mfaAsk_; }
    const std::shared_ptr<PwAsk> &pwAsk() const { return pwAsk_; }
    const std::shared_ptr<BusinessAsk> &businessAsk() const { return businessAsk_; }

    // ---- preferences ----
    const QString &theme() const { return theme_; }
    const QString &lang() const { return lang_; }
    const std::optional<QString> &langChosen() const { return langChosen_; }
    const std::optional<QString> &settingFocus() const { return settingFocus_; }

    // ---- toast ----
    const std::optional<ToastMsg> &toast() const { return toast_; }

    // ---- Derived values ----
    bool lawyersChecked() const;

    // ---- Plain state other parts read ----
    bool signedOutSeen() const { return signedOutSeen_; }
    bool newAccount() const { return newAccount_; }
    bool startWaiting() const { return startWaiting_; }
    bool foreground() const { return foreground_; }
    bool losingBusiness() const { return losingBusiness_; }

    // The pending saves of open editors, under their owner's identity, in the
    // order they were registered.
    void setUnsaved(const void *owner, std::function<Task<void>()> save);
    void removeUnsaved(const void *owner);
    bool hasUnsaved(const void *owner) const;

    // ---- Session resolution and loss ----
    // What a resolution that cannot reach the server shows: the spinner of the
    // start, which tries again on its own, or the screen that says so with its
    // retry (after a try from that screen).
    enum class Unreached { wait, tell };
    // Decides the phase from the server's view of the session; never fails.
    Task<void> resolve(Unreached unreached = Unreached::wait);
    // `entering`, then a resolution in a task of its own.
    void enter();
    // The offline screen's retry: the spinner at once (`starting`), then the
    // session resolved again, as at launch.
    void retryStart();
    // Leaves the open business and resolves again; the note is shown once the
    // resolution ends in `ready`.
    void reenter(std::optional<QString> note = std::nullopt);
    // The transport's handlers: 401 "unauthenticated", 409 "no_business".
    void unauthenticated();
    void noBusiness();
    // Forgets everything of the signed-in user (the phase is the caller's).
    void clearSession();
    // `ready` with an account without password: `setPassword`.
    void askPassword();

    // ---- Sign-in ----
    // Each fails with the server's error and then changes nothing.
    Task<void> login(QString identifier, QString password, bool afterSignUp = false);
    Task<void> demoLogin(std::optional<QString> kind = std::nullopt);
    Task<void> codeVerify(QString email, QString code, std::optional<QString> carry = std::nullopt);
    // Whether the server offers the demonstration entry (demoAvailable).
    Task<void> checkDemo();

    // ---- Step-up prompts ----
    // Each publishes a prompt of its kind in its field (or joins the one already
    // open: one prompt per kind, its answer shared) and gives the answer; never
    // fails. A cancelled asker gets false; the prompt closes once nobody waits.
    Task<bool> askBusiness(QString reason);
    Task<bool> askCode(QString reason);
    Task<bool> askPassword(QString reason);
    // The user's answer to the prompt of that step shown now: everyone waiting
    // for it gets the answer, and it closes. Nothing without one.
    void answerAsk(GraveStep step, bool yes);
    static Task<bool> awaitAnswer(Deferred<bool> answer);
    // Starts op() (a Task) on its own; a failure other than cancellation is logged.
    template<class F>
    void detached(F op);
    // Runs op() (a Task) through the guarded retry (Core/data/GraveRetry.h) with
    // the three prompts above.
    template<class F>
    auto grave(F op) -> std::invoke_result_t<F &>;

    // ---- Toasts and settings highlight ----
    void toast(const QString &text, const std::optional<QString> &action = std::nullopt,
               bool isLong = false, std::function<void()> onAction = {});
    // Runs the toast's action and hides it.
    void toastAction();
    // The toast with this id has been shown its time: it goes, unless a newer one
    // took its place.
    void dismissToast(qint64 id);
    void focusSetting(const QString &key);
    // The highlight asked for under key is being shown: the request ends (true).
    // False, changing nothing, when no request for key waits.
    bool takeSettingFocus(const QString &key);

    // ---- Pending saves and signing out ----
    Task<void> saveUnsaved();
    void logout();
    // A folder of this program's own data (under its application data location);
    // empty when the program has no name of its own to keep it apart.
    static QString dataFolder(const QString &name);

    // ---- The business forgotten ----
    // Forgets everything the feature stores hold of the business or the user
    // (forget() of each, in the order of the list), on every change of business
    // and sign-out: the API client calls it when it forgets the business's answers.
    void forgetIta();

    // ---- Preferences ----
    void syncLang(const Me &user);
    void chooseLang(const QString &code);
    void showLang();
    void chooseTheme(const QString &theme);
    void rememberClient(const QString &clientId);

    // ---- For the feature stores ----
    AppPlatform &appPlatform() const { return platform; }
    bool hasPermission(const QString &key) const;
    // The store is shutting down or being destroyed: nothing new starts.
    bool isClosing() const { return closing; }


Q_SIGNALS:
    // session
    void phaseChanged();
    void passkeyOfferChanged();
    void meChanged();
    void mfaMethodsChanged();
    void signInNoteChanged();
    void demoAvailableChanged();
    void anonWantedChanged();
    void allocWantedChanged();
    void inviteTokenChanged();
    void invitePeekChanged();
    void invitationsChanged();
    void pickNoteChanged();
    void businessesChanged();
    void inactiveBusinessesChanged();
    void devEmptyChanged();
    // prompts
    void mfaAskChanged();
    void pwAskChanged();
    void businessAskChanged();
    // preferences
    void themeChanged();
    void langChanged();
    void langChosenChanged();
    void settingFocusChanged();
    // toast
    void toastChanged();

private:
    friend ApiCore &apiCoreOf(const AppModel &app);
    friend class AppStores;
    friend class AppChanges;
    // The open business is the session's own part: it opens, switches and leaves
    // businesses through the session's steps.
    friend class BusinessStore;
    // So is the sign-in through the browser, which ends in the session's steps.
    friend class BrowserSignIn;
    friend SessionStore &sessionOf(const AppModel &app);
    // ---- Setters ----
    // The observed fields are written by the model's own files; the stores and
    // models of Core/ui write the few their work ends in through AppModelWrites
    // (Core/ui/AppModelWrites.h), tests through AppModelTest. A view calls a
    // command instead, which says what the user did.
    friend class AppModelWrites;
    friend struct AppModelTest;
    // session
    void setPhase(Phase value);
    void setPasskeyOffer(bool value);
    void setMe(std::optional<Me> value);
    void setMfaMethods(QStringList value);
    void setSignInNote(std::optional<QString> value);
    void setDemoAvailable(bool value);
    void setAnonWanted(bool value);
    void setAllocWanted(bool value);
    void setInviteToken(std::optional<QString> value);
    void setInvitePeek(std::optional<InvitePeek> value);
    void setInvitations(QList<MyInvitation> value);
    void setPickNote(std::optional<QString> value);
    void setBusinesses(QList<BusinessRef> value);
    void setInactiveBusinesses(QList<InactiveBusiness> value);
    void setDevEmpty(bool value);
    // prompts
    void setMfaAsk(std::shared_ptr<MfaAsk> value);
    void setPwAsk(std::shared_ptr<PwAsk> value);
    void setBusinessAsk(std::shared_ptr<BusinessAsk> value);
    // preferences
    void setTheme(QString value);
    void setLang(QString value);
    void setLangChosen(std::optional<QString> value);
    void setSettingFocus(std::optional<QString> value);
    // toast
    void setToast(std::optional<ToastMsg> value);
    // Writes that are no field: the sample data on or off (with its server call),
    // the slogans of the suggestions, the clock the instants come from, and a hook
    // run after the business's alert state was reset (nothing installs one).
    void setWallClock(std::function<qint64()> clock);
    void setOnForgetBusiness(std::function<void()> action) { onForgetBusiness_ = std::move(action); }

    // Stores value and signals when it changed (always for a type without equality).
    template<class T>
    void assign(T &field, T value, void (AppModel::*changed)())
    {
        assignChanged(*this, field, std::move(value), changed);
    }
    // Starts fn() (a Task<void>) apart from the caller; destruction ends it.
    template<class F>
    void spawn(F fn)
    {
        tasks.start(std::move(fn));
    }

    // Tells the account of a language choice (a code as chooseLang takes it); a
    // failure is told, and kept pending when the server may take it later.
    void sendLang(const QString &code);

    // Session resolution.
    Task<void> resolveSteps();
    Task<void> resolveFailed(std::exception_ptr failure, Unreached unreached);
    void readySteps(const Me &user);
    Task<bool> acceptInvite();
    Task<bool> openStarter();
    Phase offlineOrWait();
    void startAgain();
    Task<void> lostBusiness();
    void clearBusinessState();
    void cannotReach(const QString &message);
    void passwordSetRequired();
    Task<void> passwordSetTask();
    // Sign-in.
    // What every sign-in does after its event: clears the note, keeps the
    // second-factor methods, then `mfa` or on to the resolution.
    void acceptLogin(const QStringList &mfaMethods, bool mfaRequired);
    // Business.
    Task<void> trustDevice(Me user);
    Task<void> syncDeviceState();
    Task<void> logoutTask();
    // Empties every feature store.
    void forgetStores();
    // shutdown()'s and closeDown()'s first step: cancels every task and refuses new work.
    void closeAll();
    // Prompts: the guarded retry's window, through the three prompt fields.
    void show(GraveStep step, std::shared_ptr<StepAsk> ask) override;
    void hide(GraveStep step, const std::shared_ptr<StepAsk> &ask) override;

    SessionStore &store;
    ApiCore &api;
    Measure &measure;
    AppPlatform &platform;
    BankLockStore &bankLock;
    std::function<qint64()> wallClock;

    // ---- Observed fields ----
    // session
    Phase phase_;
    bool passkeyOffer_ = false;
    std::optional<Me> me_;
    QStringList mfaMethods_;
    std::optional<QString> signInNote_;
    bool demoAvailable_ = false;
    bool anonWanted_ = false;
    bool allocWanted_ = false;
    std::optional<QString> inviteToken_;
    std::optional<InvitePeek> invitePeek_;
    QList<MyInvitation> invitations_;
    std::optional<QString> pickNote_;
    QList<BusinessRef> businesses_;
    QList<InactiveBusiness> inactiveBusinesses_;
    bool devEmpty_ = false;
    // prompts
    std::shared_ptr<MfaAsk> mfaAsk_;
    std::shared_ptr<PwAsk> pwAsk_;
    std::shared_ptr<BusinessAsk> businessAsk_;
    // preferences
    QString theme_;
    QString lang_;
    std::optional<QString> langChosen_;
    std::optional<QString> settingFocus_;
    // toast
    std::optional<ToastMsg> toast_;

    // ---- Plain fields ----
    bool signedOutSeen_ = false;
    bool newAccount_ = false;
    bool losingBusiness_ = false;
    // Set from the sign-out until its end: a read refused meanwhile because the
    // server has already ended the session is no expiry to tell the user of.
    bool signingOut_ = false;
    bool startWaiting_ = false;
    bool foreground_ = true;
    QList<std::pair<const void *, std::function<Task<void>()>>> unsaved;
    std::function<void()> onForgetBusiness_;

    std::unique_ptr<GravePrompts> prompts;
    // What changed on the server, announced (AppChanges::Hold holds it back).
    std::unique_ptr<AppChanges> changes_;

    // The feature stores, made in the constructor in the order of the list (a
    // new store is one line there).
    std::unique_ptr<AppStores> stores_;

    // Every task of the store: loaders in named slots (a newer load replaces the
    // older), the rest loose. closing: the store is being destroyed.
    TaskScope tasks;
    bool closing = false;
};

// ---- Templates ----

template<class F>
void AppModel::detached(F op)
{
    // Nobody waits for the outcome: the scope logs a failure.
    spawn([op = std::move(op)]() mutable -> Task<void> {
        auto running = op();
        co_await std::move(running);
    });
}

template<class F>
auto AppModel::grave(F op) -> std::invoke_result_t<F &>
{
    return graveRetry(
        std::move(op), [this](QString reason) { return askBusiness(std::move(reason)); },
        [this](QString reason) { return askCode(std::move(reason)); },
        [this](QString reason) { return askPassword(std::move(reason)); });
}
