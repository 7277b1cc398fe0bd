// Account security: trusted devices, the e-mail address, the Google link, the
// phone for codes by text message, and the password. Writes under "/api/auth/"
// forget every remembered answer; those under "/api/account/" and "/api/mfa/"
// only their own. Nothing here logs: the bodies carry passwords and codes.

#include "Core/data/api/AccountApi.h"

#include "Core/data/DeviceTrust.h"
#include "Core/data/Http.h"
#include "Core/data/api/AccountRecords.h"
#include "Core/data/api/Writes.h"

namespace {

// The ASCII digits of a code typed with spaces, hyphens or other marks; digits
// of other scripts are not the server's digits and are dropped too.
QString asciiDigits(const QString &code)
{
    QString out;
    for (const QChar c : code) {
        // The explicit range keeps only U+0030 to U+0039; QChar::isDigit() would also let digits
        // of other scripts through. "12 34-56" becomes "123456", and text with no such digit
        // becomes an empty string.
        if (c >= u'0' && c <= u'9')
            out += c;
    }
    return out;
}

// Shared by both password changes. An answer without a number under "revoked" counts as 0, so a
// caller cannot tell that case from a real zero.
qint64 revokedOf(const JObj &answer)
{
    const auto revoked = answer.dec("revoked");
    return revoked ? revoked->toLong() : 0;
}

} // namespace

// Devices keep the order of the server's array; nothing is sorted or dropped here.
Task<QList<TrustedDevice>> AccountApi::trustedDevices()
{
    auto reading = http_.get(QStringLiteral("/api/auth/trusted"));
    const JObj answer = co_await std::move(reading);
    QList<TrustedDevice> devices;
    for (const JObj &o : answer.objs("devices"))
        devices.append(TrustedDevice::of(o));
    co_return devices;
}

Task<void> AccountApi::forgetDevice(QString id)
{
    // The id becomes a path segment, so it goes through enc() before it is joined to the route.
    auto call = http_.post(Writes::forgetDevice, u"/api/auth/trusted/" + enc(id) + u"/forget");
    co_await std::move(call);
}

// First of two steps: the answer tells where the message went, and confirmEmailChange() then takes
// the code.
Task<QString> AccountApi::changeEmail(QString email)
{
    const JObj body = obj({{"email", email}});
    auto call = http_.post(Writes::changeEmail, QStringLiteral("/api/account/email"), body);
    const JObj answer = co_await std::move(call);
    co_return answer.text("sentTo");
}

Task<EmailChanged> AccountApi::confirmEmailChange(QString code)
{
    const JObj body = obj({{"code", asciiDigits(code)}});
    auto call = http_.post(Writes::confirmEmailChange, QStringLiteral("/api/account/email/confirm"), body);
    const JObj answer = co_await std::move(call);
    co_return EmailChanged::of(answer);
}

Task<QString> AccountApi::googleLinkExchange(QString code, QString verifier)
{
    // Unlike the typed codes, this one must go out untouched: asciiDigits() would strip its
    // letters and marks and the exchange would fail.
    const JObj body = obj({{"code", code}, {"verifier", verifier}});
    auto call = http_.post(Writes::googleLinkExchange, QStringLiteral("/api/account/google/exchange"), body);
    const JObj answer = co_await std::move(call);
    // A missing "google" object is replaced by an empty one, so there is never an empty optional
    // to dereference.
    co_return answer.obj("google").value_or(JObj()).text("email");
}

// Starts the enrolment of a phone; smsConfirm() finishes it with the code the user types.
Task<PhoneSent> AccountApi::smsEnroll(QString phone, QString via)
{
    const JObj body = obj({{"phone", phone}, {"via", via}});
    auto call = http_.post(Writes::smsEnroll, QStringLiteral("/api/mfa/sms"), body);
    const JObj answer = co_await std::move(call);
    co_return PhoneSent::of(answer);
}

Task<QString> AccountApi::smsConfirm(QString code)
{
    const JObj body = obj({{"code", asciiDigits(code)}});
    auto call = http_.post(Writes::smsConfirm, QStringLiteral("/api/mfa/sms/confirm"), body);
    const JObj answer = co_await std::move(call);
    co_return answer.text("phone");
}

Task<qint64> AccountApi::changePassword(QString current, QString fresh)
{
    // The parameter is called "fresh" because "new" is a C++ keyword; the body's member is still
    // "new".
    const JObj body = obj({{"current", current}, {"new", fresh}});
    auto call = http_.post(Writes::changePassword, QStringLiteral("/api/auth/password"), body);
    const JObj answer = co_await std::move(call);
    co_return revokedOf(answer);
}

Task<QString> AccountApi::sendPasswordCode()
{
    auto call = http_.post(Writes::sendPasswordCode, QStringLiteral("/api/auth/password/code"));
    const JObj answer = co_await std::move(call);
    co_return answer.text("sentTo");
}

// The result carries no value, so a refusal can reach the caller only as an exception from the
// await.
Task<void> AccountApi::checkPasswordCode(QString code)
{
    const JObj body = obj({{"code", code}});
    auto call = http_.post(Writes::checkPasswordCode, QStringLiteral("/api/auth/password/code/check"), body);
    co_await std::move(call);
}

Task<qint64> AccountApi::changePasswordByCode(QString code, QString fresh)
{
    const JObj body = obj({{"code", code}, {"new", fresh}});
    // Same route and same write name as changePassword(); the body's "code" in place of "current"
    // is what tells the two requests apart.
    auto call = http_.post(Writes::changePassword, QStringLiteral("/api/auth/password"), body);
    const JObj answer = co_await std::move(call);
    co_return revokedOf(answer);
}
