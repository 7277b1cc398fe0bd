#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"
#include "Core/data/api/LoginAnswer.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct Device;
struct EmailChanged;
struct Me;
struct MfaStatus;
struct PhoneSent;
struct TrustedDevice;

// Signing in and the account's security: the ways in, the second factor, the
// trusted devices and signed-in devices, the e-mail, phone and password changes;
// the signed-in user, signing out and the user's own preferences. Nothing here
// logs: the bodies carry secrets.
class AccountApi : public ApiArea, public ApiPeeks<AccountApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Sign-in (Core/data/api/ApiSignIn.cpp) ----

    // key: an e-mail address, or a phone number when phone is true.
    Task<LoginAnswer> login(QString key, QString password, bool phone);
    Task<LoginAnswer> demoLogin(std::optional<QString> kind);
    Task<LoginAnswer> googleExchange(QString code, QString verifier);
    Task<LoginAnswer> appleExchange(QString code, QString verifier);
    Task<void> codeSend(QString email);
    // The login, and whether the account was just made.
    Task<std::pair<LoginAnswer, bool>> codeVerify(QString email, QString code);
    Task<void> verifyMfa(QString code, QString method);
    Task<QString> sendMfaEmail(); // the address the code went to
    Task<bool> stepUp(QString password); // whether the account has a password

    // ---- Account security (Core/data/api/ApiAccount.cpp) ----

    Task<QList<TrustedDevice>> trustedDevices();
    Task<void> forgetDevice(QString id);
    Task<QString> changeEmail(QString email); // where the code went
    Task<EmailChanged> confirmEmailChange(QString code);
    Task<QString> googleLinkExchange(QString code, QString verifier); // the linked address
    Task<PhoneSent> smsEnroll(QString phone, QString via);
    Task<QString> smsConfirm(QString code); // the confirmed number
    // Both answer how many other sessions the change ended.
    Task<qint64> changePassword(QString current, QString fresh);
    Task<QString> sendPasswordCode(); // where the code went
    Task<void> checkPasswordCode(QString code);
    Task<qint64> changePasswordByCode(QString code, QString fresh);
    // (Core/data/api/ApiDesk.cpp)
    Task<void> removeSmsFactor();
    Task<void> removeGoogleLink();
    // (Core/data/api/ApiNumbering.cpp)
    Task<MfaStatus> mfaStatus();
    Task<QList<Device>> devices();
    Task<qint64> revokeOthers(); // how many other sign-ins ended

    // ---- The user and the session (Core/data/api/ApiUser.cpp, ApiOpening.cpp, ApiReceipts.cpp) ----

    Task<Me> me();
    Task<void> trustDevice(); // this device no longer asks for the second factor
    Task<void> logout();
    Task<bool> demoOffered(); // whether the service offers the demo sign-in
    Task<void> setTheme(QString theme);
    Task<void> setLang(QString lang);
};
