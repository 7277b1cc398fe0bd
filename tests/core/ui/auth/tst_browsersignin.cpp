// The sign-ins through the browser, against a scripted server: their proof key,
// which browser returns are taken, and where they leave the phase.

#include "core/ui/AppModelTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include "Core/ui/auth/BrowserSignIn.h"
#include "Core/ui/auth/ProofKey.h"

using namespace ModelTest;

namespace {

const QString GOOGLE_CANCELLED = QStringLiteral("הכניסה עם Google בוטלה");
const QString APPLE_CANCELLED = QStringLiteral("הכניסה עם Apple בוטלה");
const QString LINKED = QStringLiteral("חשבון ה-Google חובר. מעכשיו נכנסים איתו.");

// A successful exchange that asks for no second step and sets a new session cookie. With it the
// sign-ins below go on to the ready phase.
const ScriptedReply SIGNED_IN = json(R"({"mfaRequired":false,"mfaMethods":["sms"]})").setCookie("sid=s2; Path=/");

// Answers a browser session with mirul://auth and the given query, echoing the
// page's state unless the query names one.
std::function<std::optional<QUrl>(const QUrl &)> callback(const QString &query, const QString &host = QStringLiteral("auth"))
{
    // Query and host are captured by value, because the function is kept as the platform's answer
    // and runs after callback() has returned.
    return [query, host](const QUrl &page) -> std::optional<QUrl> {
        QString q = query;
        // "code=C" becomes "code=C&state=" with the state from the opened page, while
        // "code=C&state=forged" passes unchanged. This is how a test chooses between a true return
        // and a forged one.
        if (!q.contains(QLatin1String("state=")))
            q += QStringLiteral("&state=") + QUrlQuery(page).queryItemValue(QStringLiteral("state"));
        return QUrl(QStringLiteral("mirul://") + host + QStringLiteral("?") + q);
    };
}

} // namespace

// Each test has its own Fixture. Where the browser should return at once, the test sets the
// platform's answer beforehand; where it should stay open, the test ends the session itself or
// hands the link to authLink().
class TestBrowserSignIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void browserAddress();
    void googleSignIn();
    void googleReturnsTaken_data();
    void googleReturnsTaken();
    void googleReturnNeedsItsState_data();
    void googleReturnNeedsItsState();
    void googleRefusedExchange_data();
    void googleRefusedExchange();
    void googleVerifierSurvivesRestart();
    void googleLink_data();
    void googleLink();
    void appleSignIn();
    void appleReturns_data();
    void appleReturns();
    void appleReturnAfterRestart_data();
    void appleReturnAfterRestart();
};

void TestBrowserSignIn::browserAddress()
{
    Fixture f;
    QVERIFY(f.start());
    // The extra slashes must not end up in the address, as the check below expects exactly one
    // between server and path. The setting is written before the model is made.
    f.prefs->setText(QStringLiteral("server"), f.server.baseUrl() + QStringLiteral("///"));
    AppModel &m = f.make();
    const std::optional<QUrl> url = BrowserSignIn::of(m).googleBrowserURL(QStringLiteral("app"));
    QVERIFY(url);
    const QString text = url->toString();
    // The address names the platform that was passed in and carries the challenge. The verifier
    // itself stays in the secrets until the exchange.
    QVERIFY2(text.startsWith(f.server.baseUrl() + QStringLiteral("/api/auth/google?platform=app&challenge=")),
             qPrintable(text));
    const std::optional<QString> verifier = f.secrets->get(QStringLiteral("google_verifier"));
    QVERIFY(verifier);
    // 32 bytes in URL-safe base64 without padding take 43 characters, as 256 bits at 6 bits each
    // round up to 43.
    static const QRegularExpression urlSafe(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    QVERIFY(urlSafe.match(*verifier).hasMatch());
    const QString challenge = QUrlQuery(*url).queryItemValue(QStringLiteral("challenge"));
    QVERIFY(urlSafe.match(challenge).hasMatch());
    QCOMPARE(challenge, ProofKey::challengeOf(*verifier));
    QVERIFY(!QUrlQuery(*url).queryItemValue(QStringLiteral("state")).isEmpty());
    // Every address makes a new verifier.
    QVERIFY(BrowserSignIn::of(m).googleBrowserURL(QStringLiteral("link")));
    QVERIFY(f.secrets->get(QStringLiteral("google_verifier")) != verifier);
}

void TestBrowserSignIn::googleSignIn()
{
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("POST", "/api/auth/google/exchange", json(R"({"created":true})").setCookie("sid=s2; Path=/"));
    // The slash is percent-encoded in the return, and the exchange must send it decoded, as "G/1".
    f.platform->answer = callback(QStringLiteral("code=G%2F1"));
    AppModel &m = f.make();
    // Just starts the sign-in and hands back nothing to wait on, so the test watches the phase
    // instead.
    BrowserSignIn::of(m).googleStart();
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    QCOMPARE(f.platform->schemes, QStringList{QStringLiteral("mirul")});
    const QJsonObject sent = f.server.requestsTo("POST", "/api/auth/google/exchange").first().json();
    QCOMPARE(sent.value("code").toString(), QStringLiteral("G/1"));
    // The page got the challenge and the exchange sends the verifier. The two belong together only
    // if the challenge worked out from the verifier is the one in the opened address.
    QCOMPARE(ProofKey::challengeOf(sent.value("verifier").toString()), f.platform->lastItem(QStringLiteral("challenge")));
    // The verifier serves one exchange and is gone from the secrets once the sign-in is complete.
    QCOMPARE(f.secrets->get(QStringLiteral("google_verifier")), std::nullopt);
    QVERIFY(f.sink->events.contains(QStringLiteral("login:google")));
}

void TestBrowserSignIn::googleReturnsTaken_data()
{
    // How the return arrives, and whether it is exchanged (else: what shows).
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("minutesLater");
    QTest::addColumn<bool>("signedIn"); // the user is already in a business
    QTest::addColumn<bool>("exchanged");
    QTest::addColumn<QString>("toastText");
    // With the next case this puts the time limit between nine and eleven minutes. A late return
    // is dropped without a message.
    QTest::newRow("in time") << "code=C" << "auth" << 9 << false << true << "";
    QTest::newRow("too late") << "code=C" << "auth" << 11 << false << false << "";
    QTest::newRow("another state") << "code=C&state=forged" << "auth" << 0 << false << false << "";
    QTest::newRow("not on the sign-in screen") << "code=C" << "auth" << 0 << true << false << "";
    QTest::newRow("another host") << "code=C" << "widget" << 0 << false << false << "";
    QTest::newRow("error only") << "error=access_denied" << "auth" << 0 << false << false << GOOGLE_CANCELLED;
    // A code of one space counts as no code, so the error decides and the cancellation shows.
    QTest::newRow("blank code and error") << "code=%20&error=x" << "auth" << 0 << false << false << GOOGLE_CANCELLED;
    // With neither a usable code nor an error nothing is shown, but the sign-in ends all the same,
    // and its verifier is gone.
    QTest::newRow("blank code") << "code=%20" << "auth" << 0 << false << false << "";
}

void TestBrowserSignIn::googleReturnsTaken()
{
    QFETCH(QString, query);
    QFETCH(QString, host);
    QFETCH(int, minutesLater);
    QFETCH(bool, signedIn);
    QFETCH(bool, exchanged);
    QFETCH(QString, toastText);
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("POST", "/api/auth/google/exchange", SIGNED_IN);
    // The model's clock reads this variable, so adding to it moves the time without any waiting.
    qint64 now = 1700000000000;
    AppModel &m = f.make();
    AppModelTest::setWallClock(m, [&now] { return now; });
    BrowserSignIn::of(m).googleStart(); // the browser stays open
    QVERIFY(f.platform->sessionOpen());
    // The phase changes after the page was opened, so it is the return, not the start, that meets
    // a user who is already in.
    if (signedIn)
        AppModelTest::setPhase(m, Phase::ready);
    now += qint64(minutesLater) * 60000;
    // No answer was set on the platform, so the return is built here from the page opened last and
    // handed over by hand, after the clock has moved.
    QVERIFY(f.platform->finish(callback(query, host)(f.platform->opened.last())));
    // A loaded machine may send the exchange late: wait for it where it is due.
    if (exchanged)
        QVERIFY(until([&] { return f.count("POST", "/api/auth/google/exchange") == 1; }));
    // Lets pending work run first. Otherwise an exchange that should not have been sent could
    // leave just after the count and go unnoticed.
    settle();
    QVERIFY(f.server.waitForIdle());
    QCOMPARE(f.count("POST", "/api/auth/google/exchange"), exchanged ? 1 : 0);
    QCOMPARE(ModelTest::toastText(m).replace(QStringLiteral("<none>"), QString()), toastText);
    if (exchanged)
        QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    // A return that was taken, or ended the sign-in, used the verifier up.
    if (exchanged || !toastText.isEmpty() || query == QLatin1String("code=%20"))
        QCOMPARE(f.secrets->get(QStringLiteral("google_verifier")), std::nullopt);
    // A link from outside is taken only while the sign-in is pending.
    const QUrl late(QStringLiteral("mirul://auth?code=again"));
    // Of the cases above just "too late" gets here, as 11 is the only delay over 10.
    if (!exchanged && toastText.isEmpty() && minutesLater > 10)
        QVERIFY(!BrowserSignIn::of(m).authLink(late));
}

void TestBrowserSignIn::googleReturnNeedsItsState_data()
{
    // A link from another program while the sign-in waits in the browser ("%1" is
    // the pending sign-in's state): only its own state lets it through, and a link
    // turned away leaves the sign-in pending for its real return.
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("exchanged");
    QTest::newRow("its state") << "mirul://auth?code=C&state=%1" << true;
    QTest::newRow("no state") << "mirul://auth?code=C" << false;
    QTest::newRow("empty state") << "mirul://auth?code=C&state=" << false;
    // The parameter's name is matched with its case, so "State" counts as no state at all.
    QTest::newRow("state of another name") << "mirul://auth?code=C&State=%1" << false;
    // The right state followed by one more character: the whole value must be equal, a matching
    // beginning is not enough.
    QTest::newRow("longer state") << "mirul://auth?code=C&state=%1x" << false;
    QTest::newRow("error without state") << "mirul://auth?error=access_denied" << false;
}

void TestBrowserSignIn::googleReturnNeedsItsState()
{
    QFETCH(QString, link);
    QFETCH(bool, exchanged);
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("POST", "/api/auth/google/exchange", SIGNED_IN);
    AppModel &m = f.make();
    BrowserSignIn::of(m).googleStart(); // the browser stays open
    QVERIFY(f.platform->sessionOpen());
    const QString state = f.platform->lastItem(QStringLiteral("state"));
    QVERIFY(!state.isEmpty());

    // A return that is taken starts the exchange at once.
    BrowserSignIn::of(m).authLink(QUrl(link.contains(QLatin1String("%1")) ? link.arg(state) : link));
    // Checked right after the call, before a reply can have come: a link that is taken moves the
    // phase to entering at once, and one that is turned away leaves it alone.
    QCOMPARE(m.phase(), exchanged ? Phase::entering : Phase::signedOut);
    if (!exchanged) {
        QCOMPARE(ModelTest::toastText(m), QStringLiteral("<none>"));
        // The verifier has to outlive a link that was turned away, because the real return still
        // needs it for its exchange.
        QVERIFY(f.secrets->get(QStringLiteral("google_verifier")));
        // The browser's own return still ends the sign-in.
        QVERIFY(f.platform->finish(callback(QStringLiteral("code=G"))(f.platform->opened.last())));
    }
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    const auto sent = f.server.requestsTo("POST", "/api/auth/google/exchange");
    QCOMPARE(sent.size(), 1);
    // The two returns carry different codes, so the code sent tells which of them was exchanged: C
    // from the link, G from the browser.
    QCOMPARE(sent.first().json().value("code").toString(), exchanged ? QStringLiteral("C") : QStringLiteral("G"));
}

void TestBrowserSignIn::googleRefusedExchange_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("server's message") << "החשבון חסום" << "החשבון חסום";
    // The transport words a refusal that brings no message of its own.
    QTest::newRow("no message") << "" << "אירעה שגיאה בשרת (422). נסו שוב בעוד רגע.";
}

void TestBrowserSignIn::googleRefusedExchange()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    Fixture f;
    QVERIFY(f.start());
    // Without a message the reply is JSON with just the error's code, and the text shown then
    // names the status, 422.
    f.server.on("POST", "/api/auth/google/exchange",
                message.isEmpty() ? ScriptedReply::json(422, QByteArray(R"({"error":{"code":"refused"}})"))
                                  : ScriptedReply::error(422, QStringLiteral("refused"), message));
    f.platform->answer = callback(QStringLiteral("code=C"));
    AppModel &m = f.make();
    BrowserSignIn::of(m).googleStart();
    // The platform answers straight away, so the return has been taken and the exchange begun by
    // the time googleStart() is back.
    QCOMPARE(m.phase(), Phase::entering);
    QVERIFY(until([&] { return m.toast().has_value(); }));
    // A refusal brings the phase back from entering to signed out, so the user can start again.
    QCOMPARE(m.phase(), Phase::signedOut);
    QCOMPARE(toastText(m), shown);
    // Used once: a second try starts a new sign-in.
    QCOMPARE(f.secrets->get(QStringLiteral("google_verifier")), std::nullopt);
}

void TestBrowserSignIn::googleVerifierSurvivesRestart()
{
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("POST", "/api/auth/google/exchange", SIGNED_IN);
    BrowserSignIn::of(f.make()).googleStart();
    // Read from the opened page, as the link has to carry it after the first model is gone.
    const QString state = f.platform->lastItem(QStringLiteral("state"));
    const std::optional<QString> verifier = f.secrets->get(QStringLiteral("google_verifier"));
    QVERIFY(verifier);
    // Only the model goes. The secrets and settings belong to the fixture, and the next model
    // starts from them.
    f.model.reset(); // the program ends while the browser is open

    AppModel &m = f.make();
    QCOMPARE(m.phase(), Phase::signedOut);
    // The state is right but the host is not. This link is turned away and must not use the
    // sign-in up, as the next line still needs it.
    QVERIFY(!BrowserSignIn::of(m).authLink(QUrl(QStringLiteral("mirul://widget?code=C&state=") + state)));
    QVERIFY(BrowserSignIn::of(m).authLink(QUrl(QStringLiteral("mirul://auth?code=C&state=") + state)));
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    // The verifier sent is the one stored before the restart, so the new model read it back and
    // did not make another.
    QCOMPARE(f.server.requestsTo("POST", "/api/auth/google/exchange").first().json().value("verifier").toString(),
             *verifier);
    // The same link again is not a pending sign-in any more.
    QVERIFY(!BrowserSignIn::of(m).authLink(QUrl(QStringLiteral("mirul://auth?code=C&state=") + state)));
}

void TestBrowserSignIn::googleLink_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("codeAnswer"); // the answer given to the code prompt
    // Empty in every case, the successful one too: linking reports through the message and the
    // user's details, not through this value.
    QTest::addColumn<std::optional<QString>>("result");
    QTest::addColumn<bool>("linked");
    QTest::newRow("linked after a code") << "link=L" << true << std::optional<QString>() << true;
    QTest::newRow("code prompt given up") << "link=L" << false << std::optional<QString>() << false;
    QTest::newRow("no link value") << "link=" << true << std::optional<QString>() << false;
    // Only the return carrying the pending linking's state is taken.
    QTest::newRow("without state") << "link=L&nostate" << true << std::optional<QString>() << false;
    QTest::newRow("another state") << "link=L&state=forged" << true << std::optional<QString>() << false;
}

void TestBrowserSignIn::googleLink()
{
    QFETCH(QString, query);
    QFETCH(bool, codeAnswer);
    QFETCH(std::optional<QString>, result);
    QFETCH(bool, linked);
    Fixture f;
    QVERIFY(f.start());
    // The queued refusal answers the first exchange, asking for a code. The reply set up next
    // answers the one that follows.
    f.server.queue("POST", "/api/account/google/exchange",
                   {ScriptedReply::error(403, QStringLiteral("mfa_required"), QStringLiteral("נדרש קוד"))});
    f.server.on("POST", "/api/account/google/exchange", json(R"({"google":{"email":"d@gmail.com"}})"));
    f.server.on("GET", "/api/me", json(meJson("b1", R"("google":{"email":"d@gmail.com"})")));
    const bool stateless = query.endsWith(QLatin1String("&nostate"));
    // Whether the return should lead to an exchange: it has a link value, and its state is the one
    // callback() adds and not a forged one.
    const bool taken = query.startsWith(QLatin1String("link=L")) && !stateless && !query.contains(QLatin1String("state="));
    if (stateless) {
        f.platform->answer = [](const QUrl &) { return std::optional<QUrl>(QUrl(QStringLiteral("mirul://auth?link=L"))); };
    } else {
        f.platform->answer = callback(query);
    }
    AppModel &m = f.make();
    AppModelTest::setPhase(m, Phase::ready);
    // The linking is kept and not waited for yet, because it stops at the code prompt until the
    // test answers it.
    auto linking = BrowserSignIn::of(m).googleLink();
    if (taken) {
        QVERIFY(until([&] { return m.mfaAsk() != nullptr; }));
        QCOMPARE(m.mfaAsk()->reason, QStringLiteral("נדרש קוד"));
        // The answer lets the linking go on: true sends the exchange a second time, false ends it
        // there.
        m.mfaAsk()->result.complete(codeAnswer);
    }
    const std::optional<QString> got = Async::waitFor(std::move(linking));
    QCOMPARE(got, result);
    QCOMPARE(m.mfaAsk(), nullptr);
    QCOMPARE(m.toast() ? m.toast()->text : QString(), linked ? LINKED : QString());
    // No exchange for a return that is not taken, one when the prompt is given up, and two when
    // the code is given, the refused one and its repeat.
    QCOMPARE(f.count("POST", "/api/account/google/exchange"), !taken ? 0 : (codeAnswer ? 2 : 1));
    // The linked account comes from the scripted /api/me reply, so the model's user has to be up
    // to date by the time the linking ends.
    if (linked)
        QVERIFY(m.me() && m.me()->google);
}

void TestBrowserSignIn::appleSignIn()
{
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("POST", "/api/auth/apple/exchange", SIGNED_IN);
    // A Google verifier that is already stored must come through an Apple sign-in untouched, since
    // the two are kept under separate names.
    f.secrets->set(QStringLiteral("google_verifier"), QStringLiteral("kept"));
    f.platform->answer = callback(QStringLiteral("apple=A1"));
    AppModel &m = f.make();
    QCOMPARE(outcomeOf(BrowserSignIn::of(m).appleWebStart()), QString());
    QCOMPARE(m.phase(), Phase::ready); // the sign-in waits for the resolution
    QVERIFY(f.platform->opened.last().toString().startsWith(f.server.baseUrl() + QStringLiteral("/api/auth/apple/web?challenge=")));
    const QJsonObject sent = f.server.requestsTo("POST", "/api/auth/apple/exchange").first().json();
    // The return names its value "apple", but the exchange sends it as "code", like the Google
    // one.
    QCOMPARE(sent.value("code").toString(), QStringLiteral("A1"));
    QCOMPARE(ProofKey::challengeOf(sent.value("verifier").toString()), f.platform->lastItem(QStringLiteral("challenge")));
    QCOMPARE(f.secrets->get(QStringLiteral("google_verifier")), std::optional<QString>(QStringLiteral("kept")));
    QVERIFY(f.sink->events.contains(QStringLiteral("login:apple")));
}

void TestBrowserSignIn::appleReturns_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("toastText");
    QTest::newRow("error with a value") << "error=cancelled" << false << APPLE_CANCELLED;
    // An error without a value is still an error, and it decides over the empty "apple" value
    // beside it.
    QTest::newRow("error without a value") << "apple=&error" << false << APPLE_CANCELLED;
    // Like a blank Google code, an empty value without an error ends quietly, with no message and
    // no exchange.
    QTest::newRow("empty value") << "apple=" << false << "";
    QTest::newRow("another state") << "apple=A&state=forged" << false << "";
    QTest::newRow("refused exchange") << "apple=A" << true << "נדחה";
}

void TestBrowserSignIn::appleReturns()
{
    QFETCH(QString, query);
    QFETCH(bool, refused);
    QFETCH(QString, toastText);
    Fixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/auth/apple/exchange",
                refused ? ScriptedReply::error(422, QStringLiteral("refused"), QStringLiteral("נדחה")) : SIGNED_IN);
    f.platform->answer = callback(query);
    AppModel &m = f.make();
    // The outcome is the same empty text in every case. A cancellation or a refusal reaches the
    // user through the message checked below.
    QCOMPARE(outcomeOf(BrowserSignIn::of(m).appleWebStart()), QString());
    QCOMPARE(m.phase(), Phase::signedOut);
    // The refused case is the only one here whose return is good enough to be exchanged.
    QCOMPARE(f.count("POST", "/api/auth/apple/exchange"), refused ? 1 : 0);
    QCOMPARE(ModelTest::toastText(m).replace(QStringLiteral("<none>"), QString()), toastText);
}

void TestBrowserSignIn::appleReturnAfterRestart_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("minutesLater");
    QTest::addColumn<bool>("googleAfter"); // a Google page opened after the Apple one
    QTest::addColumn<bool>("exchanged");
    QTest::newRow("in time") << "mirul://auth?apple=A2&state=%1" << 9 << false << true;
    QTest::newRow("without state") << "mirul://auth?apple=A2" << 0 << false << false;
    QTest::newRow("empty state") << "mirul://auth?apple=A2&state=" << 0 << false << false;
    QTest::newRow("too late") << "mirul://auth?apple=A2&state=%1" << 11 << false << false;
    QTest::newRow("another state") << "mirul://auth?apple=A2&state=forged" << 0 << false << false;
    QTest::newRow("another host") << "mirul://widget?apple=A2&state=%1" << 0 << false << false;
    // Everything about the link is right, but opening the Google page has since dropped the Apple
    // sign-in.
    QTest::newRow("google opened since") << "mirul://auth?apple=A2&state=%1" << 0 << true << false;
}

void TestBrowserSignIn::appleReturnAfterRestart()
{
    QFETCH(QString, link);
    QFETCH(int, minutesLater);
    QFETCH(bool, googleAfter);
    QFETCH(bool, exchanged);
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("POST", "/api/auth/apple/exchange", SIGNED_IN);
    f.server.on("POST", "/api/auth/google/exchange", SIGNED_IN);
    // Shared by the clocks of both models, so the time that passes spans the restart.
    qint64 now = 1700000000000;
    {
        // The block ends the first run: the task and the reference to the first model are out of
        // scope before that model is destroyed.
        AppModel &first = f.make();
        AppModelTest::setWallClock(first, [&now] { return now; });
        Task<void> signingIn = BrowserSignIn::of(first).appleWebStart(); // the browser stays open
        QVERIFY(f.platform->sessionOpen());
        if (googleAfter)
            BrowserSignIn::of(first).googleStart();
        // Cancelling must leave the stored verifier alone, as the return after the restart needs
        // it. The wait makes sure the task has finished before its model goes.
        signingIn.cancel(); // the program ends while the browser is open
        QVERIFY(until([&] { return signingIn.isDone(); }));
        // Closes the browser session without a return, so nothing from the first run is left open.
        f.platform->finish(std::nullopt);
    }
    // The first page opened is the Apple one even where Google followed, so the link carries the
    // Apple sign-in's state in both cases.
    const QString state = f.platform->opened.first().hasQuery()
                              ? QUrlQuery(f.platform->opened.first()).queryItemValue(QStringLiteral("state"))
                              : QString();
    const std::optional<QString> verifier = f.secrets->get(QStringLiteral("apple_verifier"));
    // Opening the Google page removes the Apple verifier, so just one of the two sign-ins can be
    // pending.
    QCOMPARE(verifier.has_value(), !googleAfter);
    f.model.reset();

    AppModel &m = f.make();
    AppModelTest::setWallClock(m, [&now] { return now; });
    // Nine minutes are still in time and eleven are too late, the same limit as for Google, now
    // measured from a start in the earlier run.
    now += qint64(minutesLater) * 60000;
    BrowserSignIn::of(m).authLink(QUrl(link.contains(QLatin1String("%1")) ? link.arg(state) : link));
    settle();
    QCOMPARE(f.count("POST", "/api/auth/apple/exchange"), exchanged ? 1 : 0);
    // An Apple link must not be sent to the Google exchange either, even when the Google page was
    // opened last.
    QCOMPARE(f.count("POST", "/api/auth/google/exchange"), 0);
    if (!exchanged) {
        QCOMPARE(m.phase(), Phase::signedOut);
        return;
    }
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    const QJsonObject sent = f.server.requestsTo("POST", "/api/auth/apple/exchange").first().json();
    QCOMPARE(sent.value("code").toString(), QStringLiteral("A2"));
    // The verifier read from the secrets before the restart, so the second model sends what the
    // first one stored.
    QCOMPARE(sent.value("verifier").toString(), *verifier);
    QVERIFY(f.sink->events.contains(QStringLiteral("login:apple")));
    // Used once: the same link again is ignored.
    QCOMPARE(f.secrets->get(QStringLiteral("apple_verifier")), std::nullopt);
    QVERIFY(!BrowserSignIn::of(m).authLink(QUrl(link.arg(state))));
}

PELVO_TEST_GUILESS_MAIN(TestBrowserSignIn)
#include "tst_browsersignin.moc"
