// Sign-in: password, demo account, Google and Apple exchanges, e-mailed code,
// second factor and the fresh confirmation of the password. All are writes under
// "/api/auth/", which forget every remembered answer, refused sign-ins included.
// The transport takes the session cookies from the answers (the session slot
// takes the cookie of the session's own name alone). Nothing here logs. A body
// with the password in it is written straight into the bytes sent, which the
// transport overwrites once sent (Http::postSecret): no JSON tree keeps a copy.

#include "Core/data/api/AccountApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/Writes.h"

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

// Appends text as a JSON string, escaped as the JSON writer escapes, into room
// reserved beforehand: a buffer that grew would leave its old copy behind.
void appendJsonText(QByteArray &out, QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    out.append('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        else if (QChar::isSurrogate(c))
            c = 0xFFFD;
        if (c == u'"' || c == u'\\') {
            out.append('\\');
            out.append(char(c));
        } else if (c == u'\t' || c == u'\n' || c == u'\r') {
            out.append('\\');
            out.append(c == u'\t' ? 't' : c == u'\n' ? 'n' : 'r');
        } else if (c < 0x20) {
            out.append("\\u00", 4);
            out.append(hex[c >> 4]);
            out.append(hex[c & 15]);
        } else if (c < 0x80) {
            out.append(char(c));
        } else if (c < 0x800) {
            out.append(char(0xC0 | (c >> 6)));
            out.append(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.append(char(0xE0 | (c >> 12)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        } else {
            out.append(char(0xF0 | (c >> 18)));
            out.append(char(0x80 | ((c >> 12) & 0x3F)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        }
    }
    out.append('"');
}

// A JSON object of text members, then "oneStep": true when asked, in one buffer
// of room enough for the worst escaping (six bytes a code unit).
QByteArray secretBody(std::initializer_list<std::pair<QLatin1StringView, QStringView>> texts, bool oneStep)
{
    qsizetype room = 32;
    for (const auto &[name, text] : texts)
        room += name.size() + 6 * text.size() + 6;
    QByteArray out;
    out.reserve(room);
    out.append('{');
    for (const auto &[name, text] : texts) {
        if (out.size() > 1)
            out.append(',');
        out.append('"');
        out.append(name.data(), name.size());
        out.append("\":", 2);
        appendJsonText(out, text);
    }
    if (oneStep)
        out.append(",\"oneStep\":true");
    out.append('}');
    return out;
}

} // namespace

Task<LoginAnswer> AccountApi::login(QString key, QString password, bool phone)
{
    QByteArray body = secretBody({{phone ? QLatin1StringView("phone") : QLatin1StringView("email"), key},
                                  {QLatin1StringView("password"), password}},
                                 true);
    auto call = http_.postSecret(Writes::login, QStringLiteral("/api/auth/login"), std::move(body));
    const JObj answer = co_await std::move(call);
    co_return loginOf(answer, false);
}

Task<LoginAnswer> AccountApi::demoLogin(std::optional<QString> kind)
{
    std::optional<JObj> body;
    if (kind)
        body = obj({{"kind", *kind}});
    auto call = http_.post(Writes::demoLogin, QStringLiteral("/api/auth/demo"), body);
    const JObj answer = co_await std::move(call);
    co_return loginOf(answer, false);
}

Task<LoginAnswer> AccountApi::googleExchange(QString code, QString verifier)
{
    const JObj body = obj({{"code", code}, {"verifier", verifier}});
    auto call = http_.post(Writes::googleExchange, QStringLiteral("/api/auth/google/exchange"), body);
    const JObj answer = co_await std::move(call);
    co_return loginOf(answer, true);
}

Task<LoginAnswer> AccountApi::appleExchange(QString code, QString verifier)
{
    const JObj body = obj({{"code", code}, {"verifier", verifier}});
    auto call = http_.post(Writes::appleExchange, QStringLiteral("/api/auth/apple/exchange"), body);
    const JObj answer = co_await std::move(call);
    co_return loginOf(answer, true);
}

Task<void> AccountApi::codeSend(QString email)
{
    const JObj body = obj({{"email", emailKey(email)}});
    auto call = http_.post(Writes::codeSend, QStringLiteral("/api/auth/code"), body);
    co_await std::move(call);
}

Task<std::pair<LoginAnswer, bool>> AccountApi::codeVerify(QString email, QString code)
{
    const JObj body = obj({{"email", emailKey(email)}, {"code", code}, {"oneStep", true}});
    auto call = http_.post(Writes::codeVerify, QStringLiteral("/api/auth/code/verify"), body);
    const JObj answer = co_await std::move(call);
    co_return std::pair(loginOf(answer, false), answer.boolean("created"));
}

Task<void> AccountApi::verifyMfa(QString code, QString method)
{
    const JObj body = obj({{"code", withoutSpaces(code)}, {"method", method}});
    auto call = http_.post(Writes::verifyMfa, QStringLiteral("/api/auth/mfa"), body);
    co_await std::move(call);
}

Task<QString> AccountApi::sendMfaEmail()
{
    auto call = http_.post(Writes::sendMfaEmail, QStringLiteral("/api/auth/mfa/email"));
    const JObj answer = co_await std::move(call);
    co_return answer.text("sentTo");
}

Task<bool> AccountApi::stepUp(QString password)
{
    QByteArray body = secretBody({{QLatin1StringView("password"), password}}, false);
    auto call = http_.postSecret(Writes::stepUp, QStringLiteral("/api/auth/step-up"), std::move(body));
    const JObj answer = co_await std::move(call);
    co_return answer.boolean("passwordSet");
}
