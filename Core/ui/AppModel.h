#pragma once

#include "Core/Assign.h"
#include "Core/Decimal.h"
#include "Core/Deferred.h"
#include "Core/Task.h"
#include "Core/data/ApiException.h"
#include "Core/data/BixolApi.h"
#include "Core/data/GravePrompter.h"
#include "Core/data/GravePrompts.h"
#include "Core/data/GraveRetry.h"
#include "Core/data/api/UserRecords.h"
#include "Core/data/models/Accountant.h"
#include "Core/data/models/AlertsOpened.h"
#include "Core/data/models/Business.h"
#include "Core/data/models/CaseOffer.h"
#include "Core/data/models/CasesPage.h"
#include "Core/data/models/Catalog.h"
#include "Core/data/models/Client.h"
#include "Core/data/models/Design.h"
#include "Core/data/models/Doc.h"
#include "Core/data/models/EventsPage.h"
#include "Core/data/models/Intake.h"
#include "Core/data/models/Integrations.h"
#include "Core/data/models/Me.h"
#include "Core/data/models/Members.h"
#include "Core/data/models/RentalInput.h"
#include "Core/data/models/RentalsPage.h"
#include "Core/data/models/Reminders.h"
#include "Core/data/models/Suggestions.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/MemberRecords.h"
#include "Core/ui/DesignImage.h"
#include "Core/ui/Phase.h"
#include "Core/ui/StepAsk.h"
#include "Core/ui/ToastMsg.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <QUrl>

#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AppPlatform;
class BankLockStore;
class BixolApi;
class BixolApp;
class Measure;
class Nav;
class SessionStore;
struct ShipAlert;

// The one observable store of the application: the session phase, the signed-in
// user, the open business with what was loaded for it, the status of its
// connections and optional areas, the alert count, notices, step-up prompts and
// the toast. Every screen reads it; every operation of the sign-in flow and of
// the business lifecycle is one of its methods.
//
// Main thread only. Each observed field has a getter, a setter and a signal
// <field>Changed(); a setter signals only when the value really changes (records
// compare field by field, a toast by its id, prompts and images by identity; a
// value without equality signals on every write). Bookkeeping (task handles,
// check times, flags of the flows) is kept in plain members that signal nothing.
//
// Every task the store starts runs on the main thread under the task layer
// (Core/Task.h): the loaders and loops keep their handle in a member and are
// cancelled when a newer one starts or when the business or phase they belong to
// ends; the others are tracked so that destroying the store (in tests) cancels
// them and waits for them. Sleeps use Clock::current(), so a FakeClock drives the
// timers; instants compared with server time stamps come from the wall clock,
// which setWallClock() replaces.
class AppModel : public QObject, private GravePrompter
{
    Q_OBJECT

public:
    // The process-wide services the store works with.
    struct Services
    {
        SessionStore &store;
        BixolApi &api;
        Measure &measure;
        AppPlatform &platform;
        BankLockStore &bankLock;
    };
    static Services servicesOf(BixolApp &app);

    // The amount the editor proposes for a document.
    struct ReceiptHint
    {
        QString id;
        Decimal amount;
        friend bool operator==(const ReceiptHint &, const ReceiptHint &) = default;
    };
    // The business that already holds a tax number the user typed.
    struct TaxIdOwner
    {
        QString id;
        QString name;
        friend bool operator==(const TaxIdOwner &, const TaxIdOwner &) = default;
    };

    // The check times' "never": far enough in the past for any comparison.
    static constexpr qint64 DISTANT_PAST = std::numeric_limits<qint64>::min() / 4;
    // How long a browser sign-in started here may take to come back.
    static constexpr qint64 BROWSER_SIGN_IN_MS = 10 * 60 * 1000;

    // The one store of the program, made on first use from BixolApp::instance()
    // (configured before) and kept until the process ends.
    static AppModel &shared();

    // Installs the transport's session handlers and the API client's hooks, then
    // starts resolving the session. Tests make their own stores this way.
    explicit AppModel(Services services, QObject *parent = nullptr);
    // Uninstalls the handlers, cancels every task of the store and waits for them.
    ~AppModel() override;
    AppModel(const AppModel &) = delete;
    AppModel &operator=(const AppModel &) = delete;

    // The design of a store without a business.
    static Design defaultDesign();

    // The session store and the API client the store works with (the window's
    // bars read the server address and the preferences, and call the server).
    SessionStore &sessionStore() const { return store; }
    BixolApi &apiClient() const { return api; }

    // Milliseconds since 1970 (UTC); the system time unless a test replaced it.
    qint64 nowMs() const;
    void setWallClock(std::function<qint64()> clock);

    // ---- Observed fields ----

    // ---- session ----
    const Phase &phase() const { return phase_; }
    void setPhase(Phase value);
    bool passkeyOffer() const { return passkeyOffer_; }
    void setPasskeyOffer(bool value);
    const std::optional<Me> &me() const { return me_; }
    void setMe(std::optional<Me> value);
    const QStringList &mfaMethods() const { return mfaMethods_; }
    void setMfaMethods(QStringList value);
    const std::optional<QString> &signInNote() const { return signInNote_; }
    void setSignInNote(std::optional<QString> value);
    bool demoAvailable() const { return demoAvailable_; }
    void setDemoAvailable(bool value);
    bool anonWanted() const { return anonWanted_; }
    void setAnonWanted(bool value);
    bool allocWanted() const { return allocWanted_; }
    void setAllocWanted(bool value);
    const std::optional<QString> &inviteToken() const { return inviteToken_; }
    void setInviteToken(std::optional<QString> value);
    const std::optional<InvitePeek> &invitePeek() const { return invitePeek_; }
    void setInvitePeek(std::optional<InvitePeek> value);
    const QList<MyInvitation> &invitations() const { return invitations_; }
    void setInvitations(QList<MyInvitation> value);
    const std::optional<QString> &pickNote() const { return pickNote_; }
    void setPickNote(std::optional<QString> value);
    const QList<BusinessRef> &businesses() const { return businesses_; }
    void setBusinesses(QList<BusinessRef> value);
    const QList<InactiveBusiness> &inactiveBusinesses() const { return inactiveBusinesses_; }
    void setInactiveBusinesses(QList<InactiveBusiness> value);
    bool devEmpty() const { return devEmpty_; }
    void setDevEmpty(bool value);

    // ---- business ----
    const std::optional<Business> &business() const { return business_; }
    void setBusiness(std::optional<Business> value);
    const std::optional<Catalog> &catalog() const { return catalog_; }
    void setCatalog(std::optional<Catalog> value);
    const std::optional<Suggestions> &suggestions() const { return suggestions_; }
    void setSuggestions(std::optional<Suggestions> value);
    const Design &design() const { return design_; }
    void setDesign(Design value);
    const std::shared_ptr<const DesignImage> &logo() const { return logo_; }
    void setLogo(std::shared_ptr<const DesignImage> value);
    const std::shared_ptr<const DesignImage> &signature() const { return signature_; }
    void setSignature(std::shared_ptr<const DesignImage> value);
    qint64 revision() const { return revision_; }
    void setRevision(qint64 value);
    qint64 sampleOffSeq() const { return sampleOffSeq_; }
    void setSampleOffSeq(qint64 value);
    const std::optional<QString> &creditManualNext() const { return creditManualNext_; }
    void setCreditManualNext(std::optional<QString> value);
    const std::optional<ReceiptHint> &receiptHint() const { return receiptHint_; }
    void setReceiptHint(std::optional<ReceiptHint> value);
    const std::optional<QUrl> &morningZip() const { return morningZip_; }
    void setMorningZip(std::optional<QUrl> value);

    // ---- business menu ----
    bool businessMenuOpen() const { return businessMenuOpen_; }
    void setBusinessMenuOpen(bool value);
    bool newBusinessOpen() const { return newBusinessOpen_; }
    void setNewBusinessOpen(bool value);
    const std::optional<QString> &newBusinessError() const { return newBusinessError_; }
    void setNewBusinessError(std::optional<QString> value);
    bool taxIdTaken() const { return taxIdTaken_; }
    void setTaxIdTaken(bool value);
    const std::optional<TaxIdOwner> &taxIdYours() const { return taxIdYours_; }
    void setTaxIdYours(std::optional<TaxIdOwner> value);
    bool switchingBusiness() const { return switchingBusiness_; }
    void setSwitchingBusiness(bool value);

    // ---- prompts ----
    const std::shared_ptr<MfaAsk> &mfaAsk() const { return mfaAsk_; }
    void setMfaAsk(std::shared_ptr<MfaAsk> value);
    const std::shared_ptr<PwAsk> &pwAsk() const { return pwAsk_; }
    void setPwAsk(std::shared_ptr<PwAsk> value);
    const std::shared_ptr<BusinessAsk> &businessAsk() const { return businessAsk_; }
    void setBusinessAsk(std::shared_ptr<BusinessAsk> value);

    // ---- preferences ----
    const QString &theme() const { return theme_; }
    void setTheme(QString value);
    const QString &lang() const { return lang_; }
    void setLang(QString value);
    const std::optional<QString> &langChosen() const { return langChosen_; }
    void setLangChosen(std::optional<QString> value);
    const std::optional<QString> &settingFocus() const { return settingFocus_; }
    void setSettingFocus(std::optional<QString> value);

    // ---- guide ----
    qint64 guideRev() const { return guideRev_; }
    void setGuideRev(qint64 value);
    const QList<Client> &guideClients() const { return guideClients_; }
    void setGuideClients(QList<Client> value);

    // ---- alerts ----
    qint64 alerts() const { return alerts_; }
    void setAlerts(qint64 value);
    const std::optional<AlertsOpened> &alertsOpened() const { return alertsOpened_; }
    void setAlertsOpened(std::optional<AlertsOpened> value);
    const std::optional<Consent> &itaAlert() const { return itaAlert_; }
    void setItaAlert(std::optional<Consent> value);
    const std::optional<Reminders::VatDue> &vatDue() const { return vatDue_; }
    void setVatDue(std::optional<Reminders::VatDue> value);
    const QString &vatClosedTo() const { return vatClosedTo_; }
    void setVatClosedTo(QString value);

    // ---- features ----
    const std::optional<GrowState> &grow() const { return grow_; }
    void setGrow(std::optional<GrowState> value);
    const std::optional<RentalsPage> &rentals() const { return rentals_; }
    void setRentals(std::optional<RentalsPage> value);
    const std::optional<RentalOffer> &rentalOffer() const { return rentalOffer_; }
    void setRentalOffer(std::optional<RentalOffer> value);
    const std::optional<CasesPage> &cases() const { return cases_; }
    void setCases(std::optional<CasesPage> value);
    const std::optional<CaseOffer> &caseOffer() const { return caseOffer_; }
    void setCaseOffer(std::optional<CaseOffer> value);
    const std::optional<EventsPage> &events() const { return events_; }
    void setEvents(std::optional<EventsPage> value);
    const std::optional<EventOffer> &eventOffer() const { return eventOffer_; }
    void setEventOffer(std::optional<EventOffer> value);
    const std::optional<ShopifyState> &shopify() const { return shopify_; }
    void setShopify(std::optional<ShopifyState> value);
    const std::optional<WooState> &woo() const { return woo_; }
    void setWoo(std::optional<WooState> value);
    const std::optional<WixState> &wix() const { return wix_; }
    void setWix(std::optional<WixState> value);
    const std::optional<ZapConnections> &zap() const { return zap_; }
    void setZap(std::optional<ZapConnections> value);
    const std::optional<Mailbox> &mailAlert() const { return mailAlert_; }
    void setMailAlert(std::optional<Mailbox> value);

    // ---- notices ----
    const QList<PelvoNotice> &pelvoNotices() const { return pelvoNotices_; }
    void setPelvoNotices(QList<PelvoNotice> value);
    qint64 pelvoNoticesAt() const { return pelvoNoticesAt_; }
    void setPelvoNoticesAt(qint64 value);
    const std::optional<MinVersion> &minVersion() const { return minVersion_; }
    void setMinVersion(std::optional<MinVersion> value);
    const std::optional<SupportView> &supportAsk() const { return supportAsk_; }
    void setSupportAsk(std::optional<SupportView> value);
    const std::optional<SupportView> &supportActive() const { return supportActive_; }
    void setSupportActive(std::optional<SupportView> value);
    const QString &supportAsked() const { return supportAsked_; }
    void setSupportAsked(QString value);

    // ---- change polling ----
    const std::optional<QString> &freshMark() const { return freshMark_; }
    void setFreshMark(std::optional<QString> value);
    const std::optional<QString> &freshBiz() const { return freshBiz_; }
    void setFreshBiz(std::optional<QString> value);
    double freshAt() const { return freshAt_; }
    void setFreshAt(double value);
    bool freshBusy() const { return freshBusy_; }
    void setFreshBusy(bool value);

    // ---- toast ----
    const std::optional<ToastMsg> &toast() const { return toast_; }
    void setToast(std::optional<ToastMsg> value);

    // ---- Derived values ----
    bool rentalsOn() const;
    bool lawyersOn() const;
    bool lawyersChecked() const;
    // The business's display name: trade name, else legal name.
    static QString displayName(const Business &business);
    static QString displayName(const BusinessRef &ref);

    // ---- Plain state other parts read ----
    bool signedOutSeen() const { return signedOutSeen_; }
    bool newAccount() const { return newAccount_; }
    bool startWaiting() const { return startWaiting_; }
    bool foreground() const { return foreground_; }
    bool losingBusiness() const { return losingBusiness_; }
    // The alerts panel's marker (weak): set while it marks alerts seen.
    Nav *alertsNav() const;
    void setAlertsNav(Nav *nav);
    // Runs after the business's alert state was reset; nothing installs one.
    void setOnForgetBusiness(std::function<void()> action) { onForgetBusiness_ = std::move(action); }

    // The pending saves of open editors, under their owner's identity, in the
    // order they were registered.
    void setUnsaved(const void *owner, std::function<Task<void>()> save);
    void removeUnsaved(const void *owner);
    bool hasUnsaved(const void *owner) const;

    // ---- Session resolution and loss ----
    // Decides the phase from the server's view of the session; never fails.
    Task<void> resolve();
    // `entering`, then a resolution in a task of its own.
    void enter();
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
    // Google sign-in through the browser; returns at once.
    void googleStart();
    // A new proof key (its verifier kept in the secret store) and the browser
    // address for the platform word ("app" or "link"); nothing without one.
    std::optional<QUrl> googleBrowserURL(const QString &platformWord);
    // A return of the Google page: exchanged only while a sign-in started here is
    // pending (BROWSER_SIGN_IN_MS) and the sign-in screen shows; state, when
    // echoed, must match. The verifier is used once.
    void googleReturn(std::optional<QString> code, std::optional<QString> error,
                      std::optional<QString> state = std::nullopt);
    // A "mirul://auth" link that reached the program from outside; any other
    // link is ignored. True when it was handed on as the return of the pending
    // browser sign-in (Google or Apple), which may still refuse it (late, another
    // state, not on the sign-in screen).
    bool authLink(const QUrl &link);
    // Links a Google account to the signed-in one; gives the failure to show, or
    // nothing (done, or given up).
    Task<std::optional<QString>> googleLink();
    // Apple sign-in through the browser; returns when it is over. Never fails.
    // Its verifier is kept in the secret store while it is pending, so that its
    // return may also come through authLink() (after a restart too).
    Task<void> appleWebStart();

    // ---- Step-up prompts ----
    // Each publishes a prompt of its kind in its field (or joins the one already
    // open: one prompt per kind, its answer shared) and gives the answer; never
    // fails. A cancelled asker gets false; the prompt closes once nobody waits.
    Task<bool> askBusiness(QString reason);
    Task<bool> askCode(QString reason);
    Task<bool> askPassword(QString reason);
    static Task<bool> awaitAnswer(Deferred<bool> answer);
    // Starts op() (a Task) on its own and drops its failure.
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
    void focusSetting(const QString &key);

    // ---- Business ----
    void createBusiness(QString legalName, QString tradeName, QString taxId, QString entity);
    Task<void> reloadBusiness();
    Task<void> loadDesign();
    void refreshDesign();
    Task<std::shared_ptr<const DesignImage>> brandLogoData(QString id);
    void loadSuggestions();
    void setSlogans(QList<SloganIdea> ideas);
    Task<void> refreshCatalog();
    void switchBusiness(QString id);
    Task<void> saveUnsaved();
    Task<bool> movedAnyway(std::optional<QString> target, QString note);
    void deactivateBusiness();
    void leaveBusiness();
    Task<std::optional<QString>> activateBusiness(QString id);
    void refreshInactive();
    void logout();
    void closeBusinessSheets();
    // A folder of this program's own data (under its application data location);
    // empty when the program has no name of its own to keep it apart.
    static QString dataFolder(const QString &name);
    void setSampleOff(bool off);

    // ---- Feature status and optional areas ----
    void loadItaAlert();
    void loadShopify();
    void loadWoo();
    void loadWix();
    void loadGrow();
    void loadMailAlert();
    void loadZap();
    void loadRentalOffer();
    void loadCaseOffer();
    void closeRentalOffer();
    void closeCaseOffer();
    Task<void> setRentalsOn(bool on);
    Task<void> setLawyersOn(bool on);
    void loadRentals(bool force);
    void loadCases(bool force);

    // ---- Alerts ----
    void recountAlerts();
    void markAlertsSeen();
    void documentsArrived(const QList<Doc> &docs);
    void setVatReminder(std::optional<Reminders::VatDue> vat);
    void forgetIta();
    void shared(QString id, QString how, QString url, std::function<void()> done = {});
    void loadAlertsOpened(bool force);
    bool alertUnopened(const QString &key, const std::optional<QString> &at) const;
    void openAlerts(QList<OpenedAlert> items, bool all);

    // ---- Preferences ----
    void syncLang(const Me &user);
    void chooseLang(const QString &code);
    void showLang();
    void chooseTheme(const QString &theme);
    void rememberClient(const QString &clientId);

    // ---- Change polling, notices, support view ----
    // The window tells whether it is the active one; while it is and the phase is
    // `ready`, the store runs watchChanges() and watchNotices().
    void setWindowActive(bool active);
    Task<void> watchChanges();
    void freshCheck(bool now);
    Task<void> watchNotices();
    void answerSupportView(QString id, bool yes);
    void stopSupportView();
    void closePelvoNotice(const QString &id);
    void openNoticeLink(const QString &link);

    // ---- Guide ----
    void closeGuide();
    bool guideBizNeeded() const;
    Task<void> guideBusiness(QString legalName, QString entity, QString taxId,
                             std::optional<bool> acceptTerms);
    Task<void> setupBusiness(QString legalName, QString entity, QString taxId, QString email,
                             QString activity, std::optional<bool> acceptTerms);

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
    // business
    void businessChanged();
    void catalogChanged();
    void suggestionsChanged();
    void designChanged();
    void logoChanged();
    void signatureChanged();
    void revisionChanged();
    void sampleOffSeqChanged();
    void creditManualNextChanged();
    void receiptHintChanged();
    void morningZipChanged();
    // business menu
    void businessMenuOpenChanged();
    void newBusinessOpenChanged();
    void newBusinessErrorChanged();
    void taxIdTakenChanged();
    void taxIdYoursChanged();
    void switchingBusinessChanged();
    // prompts
    void mfaAskChanged();
    void pwAskChanged();
    void businessAskChanged();
    // preferences
    void themeChanged();
    void langChanged();
    void langChosenChanged();
    void settingFocusChanged();
    // guide
    void guideRevChanged();
    void guideClientsChanged();
    // alerts
    void alertsChanged();
    void alertsOpenedChanged();
    void itaAlertChanged();
    void vatDueChanged();
    void vatClosedToChanged();
    // features
    void growChanged();
    void rentalsChanged();
    void rentalOfferChanged();
    void casesChanged();
    void caseOfferChanged();
    void eventsChanged();
    void eventOfferChanged();
    void shopifyChanged();
    void wooChanged();
    void wixChanged();
    void zapChanged();
    void mailAlertChanged();
    // notices
    void pelvoNoticesChanged();
    void pelvoNoticesAtChanged();
    void minVersionChanged();
    void supportAskChanged();
    void supportActiveChanged();
    void supportAskedChanged();
    // change polling
    void freshMarkChanged();
    void freshBizChanged();
    void freshAtChanged();
    void freshBusyChanged();
    // toast
    void toastChanged();

private:
    // Stores value and signals when it changed (always for a type without equality).
    template<class T>
    void assign(T &field, T value, void (AppModel::*changed)())
    {
        assignChanged(*this, field, std::move(value), changed);
    }
    // An in-place change of the open business: always signals.
    void changeBusiness(const std::function<void(Business &)> &change);
    // Keeps a task the store does not hold in a field, so that destruction ends it.
    void track(Task<void> task);
    // Starts fn() (a Task<void>) apart from the caller and tracks it.
    template<class F>
    void spawn(F fn)
    {
        if (closing)
            return;
        track(Async::startApart(std::move(fn)));
    }
    // Starts fn() (a Task<void>) apart from the caller into the field, after
    // retiring the task the field held.
    template<class F>
    void start(Task<void> &field, F fn)
    {
        retire(field);
        if (closing)
            return;
        field = Async::startApart(std::move(fn));
    }
    // Cancels the field's task and tracks it until it has run to its end: a
    // dropped task still runs (a request it waits for is answered first), and it
    // must end while the store and the transport it uses exist.
    void retire(Task<void> &field);

    // Session resolution.
    Task<void> resolveSteps();
    Task<void> resolveFailed(std::exception_ptr failure);
    void readySteps(const Me &user);
    Task<bool> acceptInvite();
    Task<bool> openStarter();
    Phase offlineOrWait();
    void startAgain();
    Task<void> lostBusiness();
    void clearBusinessState();
    void passwordSetRequired();
    Task<void> passwordSetTask();
    // Sign-in.
    // What every sign-in does after its event: clears the note, keeps the
    // second-factor methods, then `mfa` or on to the resolution.
    void acceptLogin(const QStringList &mfaMethods, bool mfaRequired);
    Task<void> googleExchange(QString code, QString verifier, Phase before);
    Task<void> browserLogin(Task<BixolApi::Login> exchanging, QString failed, QString via, Phase before);
    bool browserSignInPending() const;
    Task<void> appleReturn(QUrlQuery query);
    void forgetBrowserSignIn();
    Task<std::optional<QUrl>> webAuth(QUrl url);
    // Business.
    Task<void> loadBusiness(Me user);
    Task<void> trustDevice(Me user);
    Task<void> syncDeviceState();
    Task<void> suggestionsJob(QString businessId);
    Task<void> createBusinessTask(QString legalName, QString tradeName, QString taxId, QString entity);
    Task<void> switchTask(QString id, QString name);
    Task<void> leaveTask(bool leaving);
    Task<void> logoutTask();
    Task<void> sampleTask(bool off, qint64 seq, QString businessId, bool before);
    std::optional<QString> openBusinessId() const;
    bool hasPermission(const QString &key) const;
    // Alerts.
    bool itaUnseen() const;
    std::optional<Reminders::VatDue> vatAlert() const;
    bool vatUnseen() const;
    static QString shipKey(const ShipAlert &alert);
    // Change polling and notices.
    void updateWatchers();
    Task<void> runWatchers();
    Task<void> freshTask(QString businessId);
    Task<void> refreshCustomerScreens();
    // Guide.
    Task<void> carryGuide(QString text);
    // Prompts: the guarded retry's window, through the three prompt fields.
    void show(GraveStep step, std::shared_ptr<StepAsk> ask) override;
    void hide(GraveStep step, const std::shared_ptr<StepAsk> &ask) override;

    Services services;
    SessionStore &store;
    BixolApi &api;
    Measure &measure;
    AppPlatform &platform;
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
    // business
    std::optional<Business> business_;
    std::optional<Catalog> catalog_;
    std::optional<Suggestions> suggestions_;
    Design design_ = defaultDesign();
    std::shared_ptr<const DesignImage> logo_;
    std::shared_ptr<const DesignImage> signature_;
    qint64 revision_ = 0;
    qint64 sampleOffSeq_ = 0;
    std::optional<QString> creditManualNext_;
    std::optional<ReceiptHint> receiptHint_;
    std::optional<QUrl> morningZip_;
    // business menu
    bool businessMenuOpen_ = false;
    bool newBusinessOpen_ = false;
    std::optional<QString> newBusinessError_;
    bool taxIdTaken_ = false;
    std::optional<TaxIdOwner> taxIdYours_;
    bool switchingBusiness_ = false;
    // prompts
    std::shared_ptr<MfaAsk> mfaAsk_;
    std::shared_ptr<PwAsk> pwAsk_;
    std::shared_ptr<BusinessAsk> businessAsk_;
    // preferences
    QString theme_;
    QString lang_;
    std::optional<QString> langChosen_;
    std::optional<QString> settingFocus_;
    // guide
    qint64 guideRev_ = 0;
    QList<Client> guideClients_;
    // alerts
    qint64 alerts_ = 0;
    std::optional<AlertsOpened> alertsOpened_;
    std::optional<Consent> itaAlert_;
    std::optional<Reminders::VatDue> vatDue_;
    QString vatClosedTo_;
    // features
    std::optional<GrowState> grow_;
    std::optional<RentalsPage> rentals_;
    std::optional<RentalOffer> rentalOffer_;
    std::optional<CasesPage> cases_;
    std::optional<CaseOffer> caseOffer_;
    std::optional<EventsPage> events_;
    std::optional<EventOffer> eventOffer_;
    std::optional<ShopifyState> shopify_;
    std::optional<WooState> woo_;
    std::optional<WixState> wix_;
    std::optional<ZapConnections> zap_;
    std::optional<Mailbox> mailAlert_;
    // notices
    QList<PelvoNotice> pelvoNotices_;
    qint64 pelvoNoticesAt_ = DISTANT_PAST;
    std::optional<MinVersion> minVersion_;
    std::optional<SupportView> supportAsk_;
    std::optional<SupportView> supportActive_;
    QString supportAsked_;
    // change polling
    std::optional<QString> freshMark_;
    std::optional<QString> freshBiz_;
    double freshAt_ = 0;
    bool freshBusy_ = false;
    // toast
    std::optional<ToastMsg> toast_;

    // ---- Plain fields ----
    bool signedOutSeen_ = false;
    bool newAccount_ = false;
    bool losingBusiness_ = false;
    bool startWaiting_ = false;
    Task<void> startTimer;
    bool foreground_ = true;
    Task<void> suggestJob;
    QHash<QString, std::shared_ptr<const DesignImage>> brandLogos;
    QList<std::pair<const void *, std::function<Task<void>()>>> unsaved;
    QList<QString> alertIds;
    QSet<QString> alertsSeenHere;
    QList<ShipAlert> shipUnseen;
    QPointer<Nav> alertsNav_;
    qint64 alertsOpenedAt = DISTANT_PAST;
    Task<void> alertsOpenedTask;
    QHash<QString, qint64> openedHere;
    Task<void> itaTask;
    qint64 itaCheckedAt = DISTANT_PAST;
    Task<void> vatTask;
    Task<void> payRemTask;
    std::function<void()> onForgetBusiness_;
    Task<void> growTask;
    Task<void> rentalsTask;
    qint64 rentalsAt = DISTANT_PAST;
    Task<void> rentalOfferTask;
    std::optional<QString> rentalOfferBiz;
    Task<void> casesTask;
    qint64 casesAt = DISTANT_PAST;
    Task<void> caseOfferTask;
    std::optional<QString> caseOfferBiz;
    Task<void> eventsTask;
    qint64 eventsAt = DISTANT_PAST;
    Task<void> eventOfferTask;
    std::optional<QString> eventOfferBiz;
    Task<void> shopifyTask;
    qint64 shopifyCheckedAt = DISTANT_PAST;
    QStringList shopifyUnseen;
    Task<void> wooTask;
    qint64 wooCheckedAt = DISTANT_PAST;
    QStringList wooUnseen;
    Task<void> wixTask;
    qint64 wixCheckedAt = DISTANT_PAST;
    QStringList wixUnseen;
    Task<void> zapTask;
    Task<void> mailTask;
    qint64 mailCheckedAt = DISTANT_PAST;
    Task<void> toastJob;
    bool windowActive = false;
    Task<void> watchTask;

    std::unique_ptr<GravePrompts> prompts;

    // Tasks started and not held above; closing: the store is being destroyed.
    std::vector<Task<void>> tracked;
    bool closing = false;
};

// ---- Templates ----

template<class F>
void AppModel::detached(F op)
{
    spawn([op = std::move(op)]() mutable -> Task<void> {
        try {
            auto running = op();
            co_await std::move(running);
        } catch (...) {
            // Nobody waits for the outcome.
        }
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
