#include "tests/server/DemoService.h"

#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>

const DemoService::Route DemoService::ROUTES[] = {
    {"GET", "/api/me", &DemoService::me},
    {"POST", "/api/auth/login", &DemoService::login},
    {"POST", "/api/auth/demo", &DemoService::demoLogin},
    {"POST", "/api/auth/logout", &DemoService::logout},
};

namespace {

const QString DEMO_EMAIL = QStringLiteral("demo@pelvo.example");
const QString DEMO_NAME = QStringLiteral("משתמש הדגמה");

QByteArray newSessionToken()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
}

} // namespace

DemoService::DemoService() = default;

void DemoService::install(TestServer &server)
{
    for (const Route &route : ROUTES) {
        const Answer answer = route.answer;
        server.on(route.method, route.pattern,
                  [this, answer](const RecordedRequest &request) { return (this->*answer)(request); });
    }
}

ScriptedReply DemoService::me(const RecordedRequest &request)
{
    const User *user = userOf(request);
    if (!user)
        return unauthenticated();
    return ScriptedReply::json(200, QJsonObject{
        {"userId", "u-demo"},
        {"fullName", user->fullName},
        {"email", user->email},
        {"businessId", ""},
        {"permissions", QJsonArray()},
        {"mfaMethods", QJsonArray()},
        {"hasPassword", true},
        {"termsAccepted", true},
        {"lang", "he"},
    });
}

ScriptedReply DemoService::login(const RecordedRequest &request)
{
    const QJsonObject body = request.json();
    const QString key = body.value("email").toString().trimmed().isEmpty()
        ? body.value("phone").toString().trimmed()
        : body.value("email").toString().trimmed();
    if (key.isEmpty() || body.value("password").toString().isEmpty()) {
        return ScriptedReply::error(400, QStringLiteral("invalid_credentials"),
                                    QStringLiteral("יש להזין כתובת דואר אלקטרוני וסיסמה."));
    }
    // The demo has no accounts: any address and password open a session.
    return signIn(User{key, DEMO_NAME});
}

ScriptedReply DemoService::demoLogin(const RecordedRequest &)
{
    return signIn(User{DEMO_EMAIL, DEMO_NAME});
}

ScriptedReply DemoService::logout(const RecordedRequest &request)
{
    sessions.remove(sessionOf(request));
    return ScriptedReply::json(200, QByteArray("{}"))
        .setCookie(QByteArray(SESSION_COOKIE) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Lax");
}

const DemoService::User *DemoService::userOf(const RecordedRequest &request) const
{
    const QByteArray token = sessionOf(request);
    const auto found = sessions.constFind(token);
    return token.isEmpty() || found == sessions.constEnd() ? nullptr : &found.value();
}

QByteArray DemoService::sessionOf(const RecordedRequest &request) const
{
    const QByteArray prefix = QByteArray(SESSION_COOKIE) + '=';
    for (const QByteArray &line : request.headerValues("Cookie")) {
        for (const QByteArray &pair : line.split(';')) {
            const QByteArray trimmed = pair.trimmed();
            if (trimmed.startsWith(prefix))
                return trimmed.mid(prefix.size());
        }
    }
    return {};
}

ScriptedReply DemoService::signIn(const User &user)
{
    const QByteArray token = newSessionToken();
    sessions.insert(token, user);
    return ScriptedReply::json(200, QJsonObject{
                                        {"mfaRequired", false},
                                        {"mfaMethods", QJsonArray()},
                                    })
        .setCookie(QByteArray(SESSION_COOKIE) + '=' + token + "; Path=/; HttpOnly; SameSite=Lax");
}

ScriptedReply DemoService::unauthenticated()
{
    return ScriptedReply::error(401, QStringLiteral("unauthenticated"),
                                QStringLiteral("יש להתחבר כדי להמשיך."));
}
