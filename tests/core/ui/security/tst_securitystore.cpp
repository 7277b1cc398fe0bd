// The security page's writes over the test server: ending the other sign-ins (its
// toast or refusal, as a table), a bank-detail device removed after its sheet
// went, and a typed phone code in its steps: refused, accepted and settled with
// the user read again, and a code whose dialog moved on; a Google account linked
// through the browser, or refused in the server's words.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"

#include "Core/FakeClock.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/security/SecurityStore.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QPointer>
#include <QUrlQuery>

#include <chrono>

using namespace ModelTest;
using namespace std::chrono_literals;

namespace {

// Drives SecurityStore's requests over scripted answers and checks what the caller's callback is
// told, which toast shows and how often the server was asked. A signed-in user is answered at
// /api/me from the start, so a test can count later reads of it. Each test scripts its route
// first, then calls the store, then waits with until for the callback before checking. The phone
// code tests also hold a FakeClock, which moves the pause after an accepted code by hand.
struct Store : AppFixture
{
    bool start()
    {
        if (!AppFixture::start())
            return false;
        f.server.on("GET", "/api/me", json(R"({"id":"u1","businessId":"b1","email":"a@b.co"})"));
        return true;
    }
};

using Step = SecurityStore::CodeStep;

} // namespace

class TstSecurityStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void revokeOthers_data();
    void revokeOthers();
    void bankDeviceOutlivesItsSheet();
    void phoneCode_data();
    void phoneCode();
    void codeNoLongerAwaited();
    void googleLinked_data();
    void googleLinked();
};

void TstSecurityStore::revokeOthers_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("toast");
    // The 3 in the toast is the "revoked" count of the answer.
    QTest::newRow("ended") << json(R"({"revoked":3})") << true << "נותקו 3 התחברויות";
    QTest::newRow("refused") << ScriptedReply::error(429, "rate_limited", QStringLiteral("נסו שוב בעוד דקה")) << false
                             << "נסו שוב בעוד דקה";
    // A refusal with empty text falls back to the general failure message, so the toast is never
    // blank.
    QTest::newRow("refused without words") << ScriptedReply::error(500, "server", QString()) << false
                                           << GENERIC_FAILURE;
}

void TstSecurityStore::revokeOthers()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, ok);
    QFETCH(QString, toast);
    Store s;
    QVERIFY(s.start());
    s.f.server.on("POST", "/api/session/devices/revoke", reply);
    // Empty until the callback runs, which keeps "not answered yet" apart from an answer of false.
    std::optional<bool> done;
    AppStores::of(*s.app).feature<SecurityStore>().revokeOthers([&](bool ended) { done = ended; });
    QVERIFY(until([&] { return done.has_value(); }));
    QCOMPARE(*done, ok);
    QCOMPARE(toastText(*s.app), toast);
    // One request even when refused: a failure is not tried again by itself.
    QCOMPARE(s.f.count("POST", "/api/session/devices/revoke"), 1);
}

void TstSecurityStore::bankDeviceOutlivesItsSheet()
{
    Store s;
    QVERIFY(s.start());
    // Holds the request open, so that the sheet can be deleted before the answer is given by hand
    // below.
    s.f.server.on("DELETE", "/api/bank/devices/d3", ScriptedReply::never());
    auto *sheet = new QObject;
    std::optional<bool> removed;
    // Starts true, so only a callback that ran after the deletion can make it false.
    bool sheetThere = true;
    // The callback keeps the sheet in a QPointer, which turns null on deletion. It must be called
    // even so, and it can tell that the sheet has gone without touching it.
    AppStores::of(*s.app).feature<SecurityStore>().removeBankDevice(QStringLiteral("d3"), [&, guard = QPointer<QObject>(sheet)](bool ok) {
        removed = ok;
        sheetThere = !guard.isNull();
    });
    // The removal has to be at the server before the sheet is deleted, or the test would not cover
    // a sheet that goes in the middle.
    QVERIFY(until([&] { return s.f.count("DELETE", "/api/bank/devices/d3") == 1; }));
    delete sheet; // the sheet goes while the removal waits for its answer
    // The index names the held request, so that respond answers this one.
    const int held = s.f.server.requestsTo("DELETE", "/api/bank/devices/d3").first().index;
    QVERIFY(s.f.server.respond(held, json("{}")));
    QVERIFY(until([&] { return removed.has_value(); }));
    QVERIFY(*removed);
    QVERIFY(!sheetThere);
}

void TstSecurityStore::phoneCode_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("note"); // of the first step
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("meReads");
    // An accepted code goes through three steps and reads the user once more; the refused rows
    // stop after one step and read nothing.
    QTest::newRow("accepted") << json(R"({"phone":"050-1234567"})")
                              << QStringList{"accepted", "settled", "reread"} << "הטלפון אושר"
                              << "הטלפון נשמר. בכניסה אפשר לקבל אליו את הקוד" << 1;
    QTest::newRow("wrong code") << ScriptedReply::error(400, "bad_code", QStringLiteral("הקוד שגוי"))
                                << QStringList{"refused"} << "הקוד שגוי" << "<none>" << 0;
    // The fallback here speaks of the code itself, unlike the general failure message used for the
    // other sign-ins.
    QTest::newRow("refused without words") << ScriptedReply::error(400, "bad_code", QString())
                                           << QStringList{"refused"} << "הקוד אינו נכון" << "<none>" << 0;
}

void TstSecurityStore::phoneCode()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QStringList, steps);
    QFETCH(QString, note);
    QFETCH(QString, toast);
    QFETCH(int, meReads);
    Store s;
    QVERIFY(s.start());
    s.f.server.on("POST", "/api/mfa/sms/confirm", reply);
    FakeClock clock;
    // Indexed by step.kind, so the names must stand in the order of the enum's values.
    static const QStringList NAMES{"refused", "accepted", "settled", "reread"};
    QStringList seen;
    std::optional<QString> firstNote;
    AppStores::of(*s.app).feature<SecurityStore>().confirmCode(true, QStringLiteral("123456"), [&](const Step &step) {
        seen.append(NAMES.at(step.kind));
        // Only the first step's note is kept. A step without a note is stored as an empty text, so
        // firstNote is set from then on and later steps cannot replace it.
        if (!firstNote)
            firstNote = step.note.value_or(QString());
        // True tells the store that the code is still awaited and the steps may go on.
        return true;
    });
    QVERIFY(until([&] { return !seen.isEmpty(); }));
    // Only an accepted code has a pause to get through; a refusal is already complete.
    if (seen.first() == u"accepted") {
        // "accepted" stays on screen for the pause before anything else happens.
        clock.advance(std::chrono::milliseconds(SecurityStore::SETTLE_MS - 1));
        // One millisecond short of the pause there is still just the first step, and the last
        // millisecond lets the others follow.
        QCOMPARE(seen.size(), 1);
        clock.advance(1ms);
    }
    QVERIFY(until([&] { return seen.size() == steps.size(); }));
    QCOMPARE(seen, steps);
    QCOMPARE(*firstNote, note);
    QCOMPARE(toastText(*s.app), toast);
    // Counts the reading of the user that follows the settled step, 1 when accepted and 0 when
    // refused.
    QCOMPARE(s.f.count("GET", "/api/me"), meReads);
    QCOMPARE(parsed(s.f.server.requestsTo("POST", "/api/mfa/sms/confirm").first().body).text("code"),
             QStringLiteral("123456"));
}

void TstSecurityStore::codeNoLongerAwaited()
{
    Store s;
    QVERIFY(s.start());
    s.f.server.on("POST", "/api/mfa/sms/confirm", json(R"({"phone":"050-1234567"})"));
    FakeClock clock;
    int steps = 0;
    // The dialog went (or a newer code was typed) by the time the answer came.
    AppStores::of(*s.app).feature<SecurityStore>().confirmCode(true, QStringLiteral("123456"), [&](const Step &) {
        ++steps;
        // False says the code is no longer awaited, and everything after the first step must then
        // stay undone.
        return false;
    });
    QVERIFY(until([&] { return steps == 1; }));
    // Moves past the whole pause and lets the server go idle before checking, so that a step,
    // toast or read that still came would be seen.
    clock.advance(std::chrono::milliseconds(SecurityStore::SETTLE_MS));
    QVERIFY(s.f.server.waitForIdle());
    QCOMPARE(steps, 1);
    QCOMPARE(toastText(*s.app), QStringLiteral("<none>"));
    QCOMPARE(s.f.count("GET", "/api/me"), 0);
}

void TstSecurityStore::googleLinked_data()
{
    QTest::addColumn<ScriptedReply>("exchange");
    QTest::addColumn<bool>("linked");
    // The column type is the optional itself, so the rows must stream a full
    // std::optional<QString>; a bare text or nullopt would be of another type.
    QTest::addColumn<std::optional<QString>>("failure");
    QTest::newRow("linked") << json(R"({"google":{"email":"d@gmail.com"}})") << true << std::optional<QString>();
    QTest::newRow("refused") << ScriptedReply::error(409, QStringLiteral("taken"), QStringLiteral("החשבון כבר מקושר"))
                             << false << std::optional<QString>(QStringLiteral("החשבון כבר מקושר"));
}

void TstSecurityStore::googleLinked()
{
    QFETCH(ScriptedReply, exchange);
    QFETCH(bool, linked);
    QFETCH(std::optional<QString>, failure);
    Store s;
    QVERIFY(s.start());
    s.f.server.on("POST", "/api/account/google/exchange", exchange);
    // For the linked row the user's answer now carries the Google account. The refused row keeps
    // the one from start, which has none, as the last check expects.
    if (linked)
        s.f.server.on("GET", "/api/me", json(R"({"id":"u1","businessId":"b1","email":"a@b.co","google":{"email":"d@gmail.com"}})"));
    // Plays the browser: it takes the state out of the page it is asked to open and gives it back
    // in the return link, so that the return belongs to this very attempt.
    s.f.platform->answer = [](const QUrl &page) -> std::optional<QUrl> {
        const QString state = QUrlQuery(page).queryItemValue(QStringLiteral("state"));
        return QUrl(QStringLiteral("mirul://auth?link=L1&state=") + state);
    };
    AppModelTest::setPhase(*s.app, Phase::ready); // a return is taken from a signed-in user only
    // Holds both callback values, and stays empty until the callback has run.
    std::optional<std::pair<bool, std::optional<QString>>> got;
    AppStores::of(*s.app).feature<SecurityStore>().linkGoogle([&got](bool ok, std::optional<QString> words) { got = {ok, words}; });
    QVERIFY(until([&] { return got.has_value(); }));
    QCOMPARE(got->first, linked);
    QCOMPARE(got->second, failure);
    // Counted in both rows: the refusal comes from the exchange itself and not from an earlier
    // stop.
    QCOMPARE(s.f.count("POST", "/api/account/google/exchange"), 1);
    // The user is tested before the account, as me() may hold none.
    QCOMPARE(bool(s.app->me() && s.app->me()->google), linked);
}

PELVO_TEST_GUILESS_MAIN(TstSecurityStore)
#include "tst_securitystore.moc"
