#pragma once

#include "Core/Deferred.h"
#include "Core/Task.h"
#include "Core/TaskScope.h"
#include "Core/data/GravePrompter.h"
#include "Core/data/GraveRetry.h"
#include "Core/data/StepAsk.h"
#include "Core/data/api/MemberRecords.h"
#include "Core/data/records/Me.h"
#include "Core/data/records/Members.h"
#include "Core/ui/FeatureStore.h"
#include "Core/ui/Phase.h"
#include "Core/ui/ToastMsg.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class ApiCore;
class AppChanges;
class AppStores;
class AppPlatform;
class BankLockStore;
class BusinessStore;
struct FreqEntry;
class BixolApp;
class Measure;
class SessionStore;
class UserDefaults;

// The one observable store of the application: the session phase, the signed-in
// user, sign-in, the step-up prompts, the toast and the user's language and theme.
// Every screen reads it; every operation of the sign-in flow is one of its methods.
// The open business is the business store's (Core/ui/business/BusinessStore.h);
// each feature of the open business keeps its state in a store of its own
// (Core/ui/<feature>/, a FeatureStore), listed in Core/ui/AppStores.h. Whoever
// reads a store or follows what changed on the server includes that header or
// Core/ui/AppChanges.h and asks it (AppStores::of(app).rentals(),
// AppChanges::of(app).onChange(…)): the model hands out neither.
//
// Main thread only. Each observed field has a getter and a signal <field>Changed(),
// sent only when the value really changes; its fields are the model's own files'
// (Core/ui/AppModelFields.h).
class AppModel : public QObject, private GravePrompter
{
    Q_OBJECT

public:
    // The process-wide services the store works with (Core/ui/AppServices.h).
    struct Services;
    static Services servicesOf(BixolApp &app);

    // The check times' "never": far enough in the past for any comparison.
    static constexpr qint64 DISTANT_PAST = FeatureStore::DISTANT_PAST;

    // The one store of the program, made on first use from BixolApp::instance().
    static AppModel &shared();

    // Starts resolving the session. Tests make their own stores this way.
    explicit AppModel(Services services, QObject *parent = nullptr);
    // Cancels every task of the store; never waits.
    ~AppModel() override;
    // Cancels every task and waits for the work to end (false when the time is
    // up); refuses new work from then on. Never from a destructor.
    bool shutdown(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // shutdown() for the program's quit, after the saves of saveUnsaved() have run:
    // `ended` is called from the event loop.
    void closeDown(std::chrono::milliseconds timeout, std::function<void(bool ended)> ended);
    AppModel(const AppModel &) = delete;
    AppModel &operator=(const AppModel &) = delete;

    // What the screens read of the session.
    QString serverUrl() const;
    UserDefaults &prefs() const;
    // How often each client of a business was picked (Core/data/ClientFrequency.h).
    QMap<QString, FreqEntry> clientFreq(const QString &businessId) const;
    // What a page of the server's shown in the web window's program opens with.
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

    // ---- Observed fields, each with its signal <field>Changed() ----
    // session
    const Phase &phase() const;
    bool passkeyOffer() const;
    const std::optional<Me> &me() const;
    const QStringList &mfaMethods() const;
    const std::optional<QString> &signInNote() const;
    bool demoAvailable() const;
    bool anonWanted() const;
    bool allocWanted() const;
    const std::optional<QString> &inviteToken() const;
    const std::optional<InvitePeek> &invitePeek() const;
    const QList<MyInvitation> &invitations() const;
    const std::optional<QString> &pickNote() const;
    const QList<BusinessRef> &businesses() const;
    const QList<InactiveBusiness> &inactiveBusinesses() const;
    bool devEmpty() const;
    // prompts
    const std::shared_ptr<MfaAsk> &mfaAsk() const;
    const std::shared_ptr<PwAsk> &pwAsk() const;
    const std::shared_ptr<BusinessAsk> &businessAsk() const;
    // preferences
    const QString &theme() const;
    const QString &lang() const;
    const std::optional<QString> &langChosen() const;
    const std::optional<QString> &settingFocus() const;
    // toast
    const std::optional<ToastMsg> &toast() const;

    // ---- Derived values, and plain state other parts read ----
    bool lawyersChecked() const;
    bool signedOutSeen() const;
    bool newAccount() const;
    bool startWaiting() const;
    bool foreground() const;
    bool losingBusiness() const;

    // The pending saves of open editors, under their owner's identity.
    void setUnsaved(const void *owner, std::function<Task<void>()> save);
    void removeUnsaved(const void *owner);
    bool hasUnsaved(const void *owner) const;

    // ---- Session resolution and loss ----
    // What a resolution that cannot reach the server shows: the start's spinner,
    // which tries again on its own, or the screen that says so with its retry.
    enum class Unreached { wait, tell };
    // Decides the phase from the server's view of the session; never fails.
    Task<void> resolve(Unreached unreached = Unreached::wait);
    void enter();
    void retryStart();
    void reenter(std::optional<QString> note = std::nullopt);
    // The transport's handlers: 401 "unauthenticated", 409 "no_business".
    void unauthenticated();
    void noBusiness();
    // Forgets everything of the signed-in user (the phase is the caller's).
    void clearSession();
    void askPassword();

    // ---- Sign-in ----
    // Each fails with the server's error and then changes nothing.
    Task<void> login(QString identifier, QString password, bool afterSignUp = false);
    Task<void> demoLogin(std::optional<QString> kind = std::nullopt);
    Task<void> codeVerify(QString email, QString code, std::optional<QString> carry = std::nullopt);
    Task<void> checkDemo();

    // ---- Step-up prompts ----
    // Each shows its prompt (or joins the one open) and gives the answer; never fails.
    Task<bool> askBusiness(QString reason);
    Task<bool> askCode(QString reason);
    Task<bool> askPassword(QString reason);
    // The user's answer to the prompt of that step shown now.
    void answerAsk(GraveStep step, bool yes);
    static Task<bool> awaitAnswer(Deferred<bool> answer);
    // Starts op() (a Task) on its own, in this model's scope (so also SessionWork's
    // place); a failure other than cancellation is logged.
    template<class F>
    void detached(F op)
    {
        // Nobody waits for the outcome: the scope logs a failure.
        spawn([op = std::move(op)]() mutable -> Task<void> {
            auto running = op();
            co_await std::move(running);
        });
    }
    // Runs op() (a Task) through the guarded retry (Core/data/GraveRetry.h) with the
    // three prompts above.
    template<class F>
    auto grave(F op) -> std::invoke_result_t<F &>
    {
        return graveRetry(
            std::move(op), [this](QString reason) { return askBusiness(std::move(reason)); },
            [this](QString reason) { return askCode(std::move(reason)); },
            [this](QString reason) { return askPassword(std::move(reason)); });
    }

    // ---- Toasts and settings highlight ----
    void toast(const QString &text, const std::optional<QString> &action = std::nullopt,
               bool isLong = false, std::function<void()> onAction = {});
    void toastAction();
    void dismissToast(qint64 id);
    void focusSetting(const QString &key);
    bool takeSettingFocus(const QString &key);

    // ---- Pending saves and signing out ----
    Task<void> saveUnsaved();
    void logout();
    // A folder of this program's own data; empty when it has no name of its own.
    static QString dataFolder(const QString &name);

    // ---- The business forgotten ----
    // Empties every feature store, on every change of business and sign-out.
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
    friend SessionStore &sessionOf(const AppModel &app);
    friend class AppStores;
    friend class AppChanges;
    // The open business and the browser's sign-in end in the session's steps.
    friend class BusinessStore;
    friend class BrowserSignIn;
    // The setters and the private steps are the fields' (Core/ui/AppModelFields.h):
    // the stores reach the setters through AppModelWrites, the tests through
    // AppModelTest.
    friend class AppModelWrites;
    friend struct AppModelTest;
    friend struct SessionWork;
    // Writes that are no field: the clock the instants come from, and a hook run
    // after the business's alert state was reset.
    void setWallClock(std::function<qint64()> clock);
    void setOnForgetBusiness(std::function<void()> action);

    // Starts fn() (a Task<void>) apart from the caller; destruction ends it.
    template<class F>
    void spawn(F fn)
    {
        tasks.start(std::move(fn));
    }

    // Prompts: the guarded retry's window, through the three prompt fields.
    void show(GraveStep step, std::shared_ptr<StepAsk> ask) override;
    void hide(GraveStep step, const std::shared_ptr<StepAsk> &ask) override;

    SessionStore &store;
    ApiCore &api;
    Measure &measure;
    AppPlatform &platform;
    BankLockStore &bankLock;
    std::function<qint64()> wallClock;

    // The fields (Core/ui/AppModelFields.h), before the tasks, which go first.
    struct Fields;
    std::unique_ptr<Fields> d;

    // Every task of the store: loaders in named slots, the rest loose. closing:
    // the store is being destroyed.
    TaskScope tasks;
    bool closing = false;
};
