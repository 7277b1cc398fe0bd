#pragma once

#include "Core/Task.h"

#include <QString>

#include <functional>
#include <optional>

class AppModel;

// The account's password steps on the settings page: setting or changing the
// password (with the current one, or with a code mailed for it), the mail with
// the code and the check of a typed code. Each runs apart from the page that
// starts it and says how it came out.
namespace PasswordSteps {

struct Changed
{
    bool ok = false;
    qint64 revoked = 0;             // the other devices' sign-ins the change ended
    std::optional<QString> failure; // through userMessage(): none for a declined step or a cancel
};
// Sets the new password through the guarded retry. `fresh` gives the new password
// when each request goes out (also on the retry); proof is the current password,
// or the mailed code when byCode.
Task<Changed> change(AppModel &app, bool byCode, QString proof, std::function<QString()> fresh);
// After a change: the toast that says what happened (hadPassword: a change, not a
// first password) and the user record read again (a failure keeps the last one).
Task<void> changed(AppModel &app, bool hadPassword, qint64 revoked);

struct CodeSent
{
    std::optional<QString> address;  // where the code went (the account's address when the server names none)
    std::optional<QString> refused;  // the server's words
};
// Mails a code for the change; neither field is set when the failure is not the
// server's answer.
Task<CodeSent> sendCode(AppModel &app);

struct CodeChecked
{
    enum class Kind { good, bad, dropped };
    Kind kind = Kind::dropped;
    QString note; // the refusal's words ("הקוד אינו נכון" when the server gave none)
};
Task<CodeChecked> checkCode(AppModel &app, QString code);

} // namespace PasswordSteps
