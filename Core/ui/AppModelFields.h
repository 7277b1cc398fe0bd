#pragma once

#include "Core/ui/AppModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The application model's fields, behind its private pointer, so that the header
// every screen includes holds the interface alone. Only the model's own files and
// the stores it lets in (its friends) include this header: scripts/lint keeps it
// from every other file. Each observed field here has its getter, its setter and
// its signal <field>Changed() in AppModel; the bookkeeping (check times, flags of
// the flows) is kept in plain fields that signal nothing, the task handles in the
// model's own scope.
struct AppModel::Fields
{
    explicit Fields(AppModel &q);
    ~Fields();

    // ---- Setters ----
    // Each stores its value and signals <field>Changed() on the model when it
    // changed: records compare field by field, a toast by its id, prompts and
    // images by identity; a value without equality signals on every write. The
    // observed fields are written by the model's own files; the stores and models
    // of Core/ui write the few their work ends in through AppModelWrites
    // (Core/ui/AppModelWrites.h), tests through AppModelTest. A view calls a
    // command instead, which says what the user did.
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

    // ---- The model's private steps ----
    // Preferences.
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
    void acceptLogin(const QStringList &mfaMethods, bool mfaRequired);
    // Business.
    Task<void> trustDevice(Me user);
    Task<void> syncDeviceState();
    Task<void> logoutTask();
    void forgetStores();
    void closeAll();
    // closeDown()'s cancelling and its wait, once the leave-time saves have run.
    void closeDown(std::chrono::milliseconds timeout, std::function<void(bool ended)> ended);

    AppModel &q;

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
};
