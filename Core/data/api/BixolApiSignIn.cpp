// Sign-in: password, demo account, Google and Apple exchanges, e-mailed code,
// second factor and the fresh confirmation of the password. All are writes under
// "/api/auth/", which forget every remembered answer, refused sign-ins included.
// The transport takes the session cookies from the answers (the session slot
// takes the cookie of the session's own name alone). Nothing here logs.

#include "Core/data/BixolApi.h"

#include "Core/data/Http.h"

namespace {

LoginAnswer loginOf(const JObj &answer, bool withCreated)
{
    LoginAnswer login;
    login.mfaRequired = answer.boolean("mfaRequired");
    login.businessId = answer.str("businessId");
    login.mfaMethods = answer.strings("mfaMethods");
    login.created = withCreated && answer.boolean("created");
    return login;
}

// Cut at both ends (white space and line breaks), then lower case.
QString emailKey(const QString &email)
{
    return email.trimmed().toLower();
}

QString withoutSpaces(const QString &code)
{
    QString out;
    out.reserve(code.size());
    for (const QChar c : code) {
        if (!c.isSpace())
            out += c;
    }
    return out;
}

} // namespace

Task<LoginAnswer> BixolApi::login(QString key, QString password, bool phone)
{
    const JObj body = obj({{phone ? "phone" : "email", key}, {"password", password}, {"oneStep", true}});
    auto call = http_.post(QStringLiteral("/api/auth/login"), body);
    const JObj answer = co_await std::move(call);
    co_return loginOf(answer, false);
}

Task<LoginAnswer> BixolApi::demoLogin(std::optional<QString> kind)
{
    std::optional<JObj> body;
    if (kind)
        body = obj({{"kind", *kind}});
    auto call = http_.post(QStringLiteral("/api/auth/demo"), body);
    const JObj answer = co_await std::move(call);
    co_return loginOf(answer, false);
}

Task<LoginAnswer> BixolApi::googleExchange(QString code, QString verifier)
{
    const JObj body = obj({{"code", code}, {"verifier", verifier}});
    auto call = http_.post(QStringLiteral("/api/auth/google/exchange"), body);
    const JObj answer = co_await std::move(call);
    co_return loginOf(answer, true);
}

Task<LoginAnswer> BixolApi::appleExchange(QString code, QString verifier)
{
    const JObj body = obj({{"code", code}, {"verifier", verifier}});
    auto call = http_.post(QStringLiteral("/api/auth/apple/exchange"), body);
    const JObj answer = co_await std::move(call);
    co_return loginOf(answer, true);
}

Task<void> BixolApi::codeSend(QString email)
{
    const JObj body = obj({{"email", emailKey(email)}});
    auto call = http_.post(QStringLiteral("/api/auth/code"), body);
    co_await std::move(call);
}

Task<std::pair<LoginAnswer, bool>> BixolApi::codeVerify(QString email, QString code)
{
    const JObj body = obj({{"email", emailKey(email)}, {"code", code}, {"oneStep", true}});
    auto call = http_.post(QStringLiteral("/api/auth/code/verify"), body);
    const JObj answer = co_await std::move(call);
    co_return std::pair(loginOf(answer, false), answer.boolean("created"));
}

Task<void> BixolApi::verifyMfa(QString code, QString method)
{
    const JObj body = obj({{"code", withoutSpaces(code)}, {"method", method}});
    auto call = http_.post(QStringLiteral("/api/auth/mfa"), body);
    co_await std::move(call);
}

Task<QString> BixolApi::sendMfaEmail()
{
    auto call = http_.post(QStringLiteral("/api/auth/mfa/email"));
    const JObj answer = co_await std::move(call);
    co_return answer.text("sentTo");
}

Task<bool> BixolApi::stepUp(QString password)
{
    const JObj body = obj({{"password", password}});
    auto call = http_.post(QStringLiteral("/api/auth/step-up"), body);
    const JObj answer = co_await std::move(call);
    co_return answer.boolean("passwordSet");
}
