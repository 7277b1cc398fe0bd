// Sign-in operations: what each sends and what it reads from the answer.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"
#include "Core/data/api/AccountApi.h"

using namespace ApiTest;

// The words follow the order that the three shown texts below expect, so a field added or moved
// here must change there too. One arg() call with four values fills the markers in a single pass,
// so a value that itself contains %1 is left alone.
static QString show(const LoginAnswer &l)
{
    // Filled in one go: g++ 12 warns (stringop-overflow) on a long builder chain of
    // char16_t pieces.
    return QStringLiteral("mfa=%1 biz=%2 methods=%3 created=%4")
        .arg(show(l.mfaRequired), show(l.businessId), show(l.mfaMethods), show(l.created));
}

namespace {

// The 7 among the methods is not a string and gets dropped, leaving [sms,email]. created is true
// so that the rows reveal which operations pass it on.
const QByteArray LOGIN_FULL = R"({"mfaRequired":true,"businessId":"b1","mfaMethods":["sms",7,"email"],"created":true})";
// created=false although the body says true: password login, demo login and code verification do
// not carry that field into the LoginAnswer.
const QString LOGIN_FULL_SHOWN = QStringLiteral("mfa=true biz=\"b1\" methods=[sms,email] created=false");
// Expected from the Google and Apple exchanges, whose LoginAnswer does carry created.
const QString LOGIN_CREATED_SHOWN = QStringLiteral("mfa=true biz=\"b1\" methods=[sms,email] created=true");
// Wrong types end up here as well as missing fields: businessId 5 reads as none, the string "true"
// reads as false, and an array in place of the object gives the same defaults.
const QString LOGIN_EMPTY_SHOWN = QStringLiteral("mfa=false biz=none methods=[] created=false");

QList<Endpoint> signInTable()
{
    return {
        {"login by e-mail", shown([](AccountApi &a) { return a.login(" Dana@X.co ", "p\"w", false); }),
         Sent::json("POST", "/api/auth/login", R"({"email":" Dana@X.co ","password":"p\"w","oneStep":true})"),
         {{json(LOGIN_FULL), LOGIN_FULL_SHOWN}, {json("{}"), LOGIN_EMPTY_SHOWN}}},
        // Written straight into the bytes sent (to be cleared once sent), escaped as the JSON writer would.
        {"login with a password to escape",
         shown([](AccountApi &a) { return a.login("a@b.c", QStringLiteral("ש\"\\/\t\n\r\x01 😀"), false); }),
         Sent::json("POST", "/api/auth/login", R"({"email":"a@b.c","password":"ש\"\\/\t\n\r\u0001 😀","oneStep":true})"),
         {{json("{}"), LOGIN_EMPTY_SHOWN}}},
        {"login by phone", shown([](AccountApi &a) { return a.login("050-1234567", "pw", true); }),
         Sent::json("POST", "/api/auth/login", R"({"phone":"050-1234567","password":"pw","oneStep":true})"),
         {{json(R"({"businessId":5,"mfaRequired":"true"})"), LOGIN_EMPTY_SHOWN}}},
        {"demo of a kind", shown([](AccountApi &a) { return a.demoLogin(QStringLiteral("lawyer")); }),
         Sent::json("POST", "/api/auth/demo", R"({"kind":"lawyer"})"),
         {{json(LOGIN_FULL), LOGIN_FULL_SHOWN}}},
        {"demo without a kind", shown([](AccountApi &a) { return a.demoLogin(std::nullopt); }),
         Sent::none("POST", "/api/auth/demo"), {{json("{}"), LOGIN_EMPTY_SHOWN}}},
        {"google exchange", shown([](AccountApi &a) { return a.googleExchange("c/1", "v 2"); }),
         Sent::json("POST", "/api/auth/google/exchange", R"({"code":"c/1","verifier":"v 2"})"),
         {{json(LOGIN_FULL), LOGIN_CREATED_SHOWN},
          {json(R"({"created":"true"})"), LOGIN_EMPTY_SHOWN}}},
        {"apple exchange", shown([](AccountApi &a) { return a.appleExchange("c", "v"); }),
         Sent::json("POST", "/api/auth/apple/exchange", R"({"code":"c","verifier":"v"})"),
         {{json(LOGIN_FULL), LOGIN_CREATED_SHOWN}, {json("[]"), LOGIN_EMPTY_SHOWN}}},
        {"code sent", shown([](AccountApi &a) { return a.codeSend(" \tDana Levi@Example.COM\n"); }),
         Sent::json("POST", "/api/auth/code", R"({"email":"dana levi@example.com"})"),
         {{json(R"({"sentTo":"x"})"), "done"}}},
        {"code verified", shown([](AccountApi &a) { return a.codeVerify(" A@B.IL\r\n", " 12 34 "); }),
         Sent::json("POST", "/api/auth/code/verify", R"({"email":"a@b.il","code":" 12 34 ","oneStep":true})"),
         {{json(LOGIN_FULL), LOGIN_FULL_SHOWN + u" & true"}, {json("{}"), LOGIN_EMPTY_SHOWN + u" & false"}}},
        {"second factor", shown([](AccountApi &a) { return a.verifyMfa(" 123\t456\n", "sms"); }),
         Sent::json("POST", "/api/auth/mfa", R"({"code":"123456","method":"sms"})"), {{json("{}"), "done"}}},
        {"second factor by e-mail", shown([](AccountApi &a) { return a.sendMfaEmail(); }),
         Sent::none("POST", "/api/auth/mfa/email"),
         {{json(R"({"sentTo":"d***@x.co"})"), "\"d***@x.co\""}, {json("{}"), "\"\""}}},
        {"step up", shown([](AccountApi &a) { return a.stepUp("secret"); }),
         Sent::json("POST", "/api/auth/step-up", R"({"password":"secret"})"),
         {{json(R"({"passwordSet":true})"), "true"}, {json(R"({"passwordSet":"yes"})"), "false"}}},
    };
}

} // namespace

class TestApiSignIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    API_ENDPOINT_TABLE(endpoints, signInTable)
    void refusedSignInForgetsEverything();
};

void TestApiSignIn::refusedSignInForgetsEverything()
{
    Fixture f;
    QVERIFY(f.start());
    // Both entries must be cached before the login, or the empty check at the end would pass
    // without proving anything.
    QVERIFY(f.remember("/api/clients?status=all", R"({"clients":[]})"));
    QVERIFY(f.remember("/api/me", R"({"userId":"u1"})"));
    f.server.on("POST", "/api/auth/login",
                ScriptedReply::error(401, QStringLiteral("bad_password"), QStringLiteral("סיסמה שגויה")));

    // The outcome names the status and the code but not the server's Hebrew message.
    const QString got = outcome(shown([](AccountApi &a) { return a.login("a@b.c", "x", false); }), *f.api);
    QCOMPARE(got, QStringLiteral("error 401 bad_password"));
    QVERIFY(f.http->cache().paths().isEmpty());
}

PELVO_TEST_GUILESS_MAIN(TestApiSignIn)
#include "tst_api_signin.moc"
