// The ways to sign in here, against a scripted server: what each sends, what it
// remembers and where it leaves the phase.

#include "core/ui/AppModelTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

using namespace ModelTest;

namespace {

// The methods are listed although no second factor is required, which lets a test check that the
// model keeps them in either case. The cookie is what makes the requests after the sign-in belong
// to a session.
const ScriptedReply SIGNED_IN = json(R"({"mfaRequired":false,"mfaMethods":["sms"]})").setCookie("sid=s2; Path=/");

QString bodyOf(const Fixture &f, const QByteArray &method, const QByteArray &path, int index = 0)
{
    const auto list = f.server.requestsTo(method, path);
    return index < list.size() ? QString::fromUtf8(list[index].body) : QStringLiteral("<none>");
}

} // namespace

// Most tests make the model without signedIn() and call one way of signing in; the awaited outcome
// is an empty string on success and the error code on refusal.
class TestAppModelSignIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void passwordSignIn();
    void refusedSignInChangesNothing();
    void codeSignIn_data();
    void codeSignIn();
    void demoSignIn_data();
    void demoSignIn();
    void secondFactorStopsBeforeResolving();
    void demoOffer_data();
    void demoOffer();
};

void TestAppModelSignIn::passwordSignIn()
{
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("POST", "/api/auth/login", SIGNED_IN);
    AppModel &m = f.make();
    // The address is trimmed but keeps its capitals, and the password goes out untouched, as its
    // spaces may be part of it. The body is compared as text, so the order of the fields counts
    // too.
    QCOMPARE(outcomeOf(m.login(QStringLiteral(" \tDana@Example.COM\n"), QStringLiteral(" p w "))), QString());
    QCOMPARE(bodyOf(f, "POST", "/api/auth/login"),
             QStringLiteral(R"({"email":"Dana@Example.COM","password":" p w ","oneStep":true})"));
    QCOMPARE(f.store->email(), std::optional<QString>(QStringLiteral("Dana@Example.COM")));
    QCOMPARE(m.mfaMethods(), QStringList{QStringLiteral("sms")});
    // The sign-in returns before the session is resolved: the phase is entering here and becomes
    // ready only when the event loop has run on.
    QCOMPARE(m.phase(), Phase::entering);
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    QVERIFY(f.sink->events.contains(QStringLiteral("login:password")));
}

// The note is set beforehand so that a refusal can be seen to leave it standing. The address is
// not remembered and no event is reported either, since both belong to a successful sign-in.
void TestAppModelSignIn::refusedSignInChangesNothing()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/auth/login",
                ScriptedReply::error(401, QStringLiteral("bad_password"), QStringLiteral("סיסמה שגויה")));
    AppModel &m = f.make();
    AppModelTest::setSignInNote(m, QStringLiteral("תוקף הכניסה פג. יש להיכנס מחדש."));
    QCOMPARE(outcomeOf(m.login(QStringLiteral("a@b.c"), QStringLiteral("x"))), QStringLiteral("bad_password"));
    QCOMPARE(m.phase(), Phase::signedOut);
    QVERIFY(m.signInNote().has_value());
    QCOMPARE(f.store->email(), std::nullopt);
    QVERIFY(f.sink->events.isEmpty());
}

void TestAppModelSignIn::codeSignIn_data()
{
    QTest::addColumn<bool>("created");
    QTest::addColumn<bool>("carry");
    QTest::addColumn<QString>("event");
    QTest::newRow("new account, carried guide") << true << true << "sign_up:email";
    QTest::newRow("known account") << false << false << "login:code";
}

void TestAppModelSignIn::codeSignIn()
{
    QFETCH(bool, created);
    QFETCH(bool, carry);
    QFETCH(QString, event);
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("POST", "/api/auth/code/verify",
                json(created ? R"({"created":true})" : R"({"created":false})").setCookie("sid=s2; Path=/"));
    // The anonymous guide exists in both rows, so its absence afterwards can only come from the
    // sign-in.
    f.prefs->setText(QStringLiteral("guide:anon"), QStringLiteral("{}"));
    AppModel &m = f.make();
    AppModelTest::setAnonWanted(m, true);
    const std::optional<QString> carried =
        carry ? std::optional<QString>(QStringLiteral(R"({"name":"x"})")) : std::nullopt;
    QCOMPARE(outcomeOf(m.codeVerify(QStringLiteral(" Dana@EXAMPLE.com "), QStringLiteral("123456"), carried)), QString());
    QCOMPARE(bodyOf(f, "POST", "/api/auth/code/verify"),
             QStringLiteral(R"({"email":"dana@example.com","code":"123456","oneStep":true})"));
    QCOMPARE(f.store->email(), std::optional<QString>(QStringLiteral("dana@example.com")));
    QVERIFY(!m.anonWanted());
    QCOMPARE(m.newAccount(), created);
    // Without a carried guide nothing is written, and both sides are nullopt.
    QCOMPARE(f.prefs->text(QStringLiteral("guide-carry")), carried);
    // The anonymous guide is removed only when its content was carried over to the account;
    // otherwise it stays, as it would be lost.
    QCOMPARE(f.prefs->contains(QStringLiteral("guide:anon")), !carry);
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    QVERIFY(f.sink->events.contains(event));
}

void TestAppModelSignIn::demoSignIn_data()
{
    QTest::addColumn<std::optional<QString>>("kind");
    QTest::addColumn<QByteArray>("body");
    // Without a kind the request has no body at all, not an empty JSON object, and therefore no
    // Content-Type header either.
    QTest::newRow("default account") << std::optional<QString>() << QByteArray();
    QTest::newRow("lawyer's account") << std::optional<QString>(QStringLiteral("lawyer")) << QByteArray(R"({"kind":"lawyer"})");
}

void TestAppModelSignIn::demoSignIn()
{
    QFETCH(std::optional<QString>, kind);
    QFETCH(QByteArray, body);
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("POST", "/api/auth/demo", SIGNED_IN);
    AppModel &m = f.make();
    QCOMPARE(outcomeOf(m.demoLogin(kind)), QString());
    const RecordedRequest sent = f.server.requestsTo("POST", "/api/auth/demo").first();
    QCOMPARE(sent.body, body);
    QCOMPARE(sent.hasHeader("Content-Type"), !body.isEmpty());
    // The demo account has no address of the user's, so nothing is remembered for the next
    // sign-in.
    QCOMPARE(f.store->email(), std::nullopt);
    QVERIFY(!m.newAccount());
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
}

// The password was accepted, but the session is not usable yet. The model stops at the mfa phase
// and must not read the account, which the count of 0 after settling shows.
void TestAppModelSignIn::secondFactorStopsBeforeResolving()
{
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("POST", "/api/auth/login", json(R"({"mfaRequired":true,"mfaMethods":["totp","sms"]})"));
    AppModel &m = f.make();
    QCOMPARE(outcomeOf(m.login(QStringLiteral("a@b.c"), QStringLiteral("pw"))), QString());
    QCOMPARE(m.phase(), Phase::mfa);
    QCOMPARE(m.mfaMethods(), (QStringList{QStringLiteral("totp"), QStringLiteral("sms")}));
    settle();
    QCOMPARE(f.count("GET", "/api/me"), 0);
}

// Only a JSON true switches the offer on. The text "true", a missing field and a failed request
// all count as no.
void TestAppModelSignIn::demoOffer_data()
{
    QTest::addColumn<ScriptedReply>("answer");
    QTest::addColumn<bool>("offered");
    QTest::newRow("offered") << json(R"({"demo":true})") << true;
    QTest::newRow("switched off") << json(R"({"demo":false})") << false;
    QTest::newRow("a text, not a truth value") << json(R"({"demo":"true"})") << false;
    QTest::newRow("not said") << json(R"({"version":"1"})") << false;
    QTest::newRow("server down") << ScriptedReply::error(503, QStringLiteral("down"), QStringLiteral("x")) << false;
}

void TestAppModelSignIn::demoOffer()
{
    QFETCH(ScriptedReply, answer);
    QFETCH(bool, offered);
    Fixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/version", answer);
    AppModel &m = f.make();
    AppModelTest::setDemoAvailable(m, !offered); // every outcome writes the flag
    // Even the row with the 503 gives an empty outcome: a failed check is no error for the caller,
    // it only leaves the demo switched off.
    QCOMPARE(outcomeOf(m.checkDemo()), QString());
    QCOMPARE(m.demoAvailable(), offered);
}

// ---- Google ----

PELVO_TEST_GUILESS_MAIN(TestAppModelSignIn)
#include "tst_appmodel_signin.moc"
