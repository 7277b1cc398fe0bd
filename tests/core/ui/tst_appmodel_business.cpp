// The open business: opening it with device trust and the device's own state,
// reloading, the design with its images, suggestions, creating, switching,
// leaving and reactivating businesses, pending editor saves, signing out and the
// sample-data switch.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/TestClock.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/FakeClock.h"
#include "Core/ui/DesignImage.h"
#include "Core/ui/integrations/IntegrationsStore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace ModelTest;
using namespace std::chrono_literals;

namespace {

// The eight signature bytes of a PNG followed by filler that is no picture data. It passes where
// the store looks at how the bytes begin, but it could not be drawn, so the tests compare bytes.
const QByteArray PNG = QByteArray("\x89PNG\r\n\x1a\n", 8) + "rest";

// A server refusal with a machine-readable code and a message for the user. Tests that check what
// the user is told pass a message of their own; the default serves rows where the text does not
// matter.
ScriptedReply refusal(int status, const char *code, const QString &message = QStringLiteral("נדחה"))
{
    return ScriptedReply::error(status, QString::fromLatin1(code), message);
}

// Brings a fixture to an open business with the standard opening replies and leaves the model in
// f.model. It gives false if the server does not start or the ready phase is not reached in time,
// so callers wrap it in QVERIFY.
bool readyStore(Fixture &f, const QByteArray &me = meJson())
{
    // QVERIFY leaves its function with a bare return, which a function returning bool cannot do,
    // so failure is passed up as a value.
    if (!f.start())
        return false;
    // The replies have to be in place before make(), because the model starts asking the server
    // from there on. A test that wants another answer during the opening cannot use this helper,
    // only one that changes replies afterwards.
    scriptOpening(f.server, me);
    f.signedIn();
    AppModel &m = f.make();
    return until([&] { return m.phase() == Phase::ready; });
}

// The request targets in the order given, as strings, so a whole sequence of requests can be
// compared with one QCOMPARE and a mismatch shows the path.
QStringList paths(const QList<RecordedRequest> &requests)
{
    QStringList list;
    for (const RecordedRequest &r : requests)
        list.append(QString::fromUtf8(r.target));
    return list;
}

} // namespace

// Qt Test runs the private slots in turn, a slot with a matching _data function once for each row.
// The class has no fields: each test builds its own Fixture, so scripted replies, stored settings
// and the model do not carry over from one test to the next.
class TestAppModelBusiness : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. Test mode moves the QStandardPaths locations away from the
    // user's real ones, which matters here because the sign-out test creates and deletes a folder
    // there.
    void initTestCase()
    {
        useMemoryDefaults();
        QStandardPaths::setTestModeEnabled(true);
    }

    void openingWithoutBusinessFails();
    void suggestionsFollowActivity_data();
    void suggestionsFollowActivity();
    void deviceTrust_data();
    void deviceTrust();
    void recentClientsAlign_data();
    void recentClientsAlign();
    void scratchCopies();
    void reloadKeepsWhatItCannotRead();
    void designImages_data();
    void designImages();
    void pendingSuggestionsAskOnceMore();

    void createBusiness_data();
    void createBusiness();
    void switchToOpenBusinessOnlyClosesMenu();
    void failedSwitch_data();
    void failedSwitch();
    void switchWithServerUnreachable_data();
    void switchWithServerUnreachable();
    void slowEditorDoesNotHoldSwitch();
    void leaving_data();
    void leaving();
    void reactivation();
    void signOutRemovesOwnFolderOnly();
    void signOutWithServerDown();
    void sampleSwitch();
    void sampleSwitchFailureRestores();
    void droppedLoadsEndWithTheStore();
};

// The business answer is valid JSON with status 200 but holds no business, which has to count as a
// failed opening and not as an empty business. The user's record, read earlier in the opening,
// survives it.
void TestAppModelBusiness::openingWithoutBusinessFails()
{
    // Declared before the fixture, so it is destroyed after everything that may still be using it.
    // It is not advanced here, so the wait the model enters stays pending and the starting phase
    // can be checked without a race.
    FakeClock clock;
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("GET", "/api/business", json(R"({"nothing":{}})"));
    f.signedIn();
    AppModel &m = f.make();
    QVERIFY(until([&] { return m.startWaiting(); }));
    QCOMPARE(m.phase(), Phase::starting);
    QVERIFY(m.me()); // kept from before the failure
    QVERIFY(!BusinessStore::of(m).business());
}

void TestAppModelBusiness::suggestionsFollowActivity_data()
{
    QTest::addColumn<QByteArray>("activity");
    QTest::addColumn<int>("reads");
    QTest::newRow("an activity") << QByteArray("עיצוב") << 1;
    // The doubled backslash puts a JSON newline escape in the body, so the parsed activity is a
    // space, a newline and a space. It is not empty, yet it has to count as no activity.
    QTest::newRow("blank") << QByteArray(" \\n ") << 0;
}

// Suggestions are requested during the opening only when the business has an activity with
// something in it. The row gives the number of reads expected.
void TestAppModelBusiness::suggestionsFollowActivity()
{
    QFETCH(QByteArray, activity);
    QFETCH(int, reads);
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("GET", "/api/business", json(businessJson("b1", R"("activity":")" + activity + "\"")));
    f.server.on("GET", "/api/catalog", json("{}").after(200)); // the suggestions start before
    f.signedIn();
    AppModel &m = f.make();
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    // Gives a late request time to arrive. Without it the blank row, which expects no reads, could
    // pass merely because the count was taken too early.
    settle();
    QCOMPARE(f.count("GET", "/api/business/suggestions"), reads);
    if (reads) {
        const auto all = f.server.requests();
        // The server numbers its requests as they come in, so comparing the two indexes gives
        // their order without measuring time.
        const int suggestionsAt = f.server.requestsTo("GET", "/api/business/suggestions").first().index;
        const int catalogAt = f.server.requestsTo("GET", "/api/catalog").first().index;
        QVERIFY(suggestionsAt > catalogAt); // asked before the catalogue's answer arrived
        QVERIFY(BusinessStore::of(m).suggestions());
    }
}

// The setting has three states: absent, on and off. An absent one counts as consent when the
// server offers trust, so row one expects one trust request; a stored false stops it even though
// the server offers.
void TestAppModelBusiness::deviceTrust_data()
{
    QTest::addColumn<bool>("trustable");
    QTest::addColumn<std::optional<bool>>("remember");
    QTest::addColumn<int>("trusts");
    QTest::newRow("offered, setting absent") << true << std::optional<bool>() << 1;
    QTest::newRow("offered, switched off here") << true << std::optional<bool>(false) << 0;
    QTest::newRow("not offered") << false << std::optional<bool>() << 0;
}

void TestAppModelBusiness::deviceTrust()
{
    QFETCH(bool, trustable);
    QFETCH(std::optional<bool>, remember);
    QFETCH(int, trusts);
    Fixture f;
    QVERIFY(f.start());
    // Written only when the row has a value, so that the absent case really is a missing key and
    // not a stored default. It must precede make(), since trust is decided during the opening.
    if (remember)
        f.prefs->setFlag(QStringLiteral("remember_device"), *remember);
    scriptOpening(f.server, meJson("b1", trustable ? R"("device":{"trustable":true})" : ""));
    f.server.on("POST", "/api/auth/trust", json("{}").setCookie("pelvo_trust=t1; Path=/"));
    f.signedIn();
    AppModel &m = f.make();
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    QCOMPARE(f.count("POST", "/api/auth/trust"), trusts);
    QCOMPARE(f.count("GET", "/api/me"), 1 + trusts); // read again after trusting, before ready
    if (trusts) {
        // The trust request carries no body; the answer's cookie is the result. Of that cookie
        // only the name and value are stored, with the Path attribute cut off.
        QVERIFY(f.server.requestsTo("POST", "/api/auth/trust").first().body.isEmpty());
        QCOMPARE(f.store->trustCookie(), std::optional<QString>(QStringLiteral("pelvo_trust=t1")));
    }
}

// Which list of recent clients wins when a business opens: the server's if it has one, otherwise
// this device's, which is then sent up.
void TestAppModelBusiness::recentClientsAlign_data()
{
    QTest::addColumn<QByteArray>("server");
    QTest::addColumn<QStringList>("local");
    QTest::addColumn<QStringList>("posted");
    QTest::addColumn<QStringList>("after");
    const QStringList abc{"a", "b", "c"};
    // With a, b, c on the device the posts go c, b, a, so the first of the list is the last one
    // the server hears of. The device's own list must come out unchanged.
    QTest::newRow("server empty: this device's list goes up, last first")
        << QByteArray(R"({"ids":[]})") << abc
        << QStringList{"/api/clients/c/recent", "/api/clients/b/recent", "/api/clients/a/recent"} << abc;
    // Eight ids arrive and the first six are stored, in the server's order. The local a, b, c are
    // replaced, not merged in, and nothing is posted.
    QTest::newRow("server's list wins, six kept")
        << QByteArray(R"({"ids":["1","2","3","4","5","6","7","8"]})") << abc << QStringList()
        << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("both empty") << QByteArray(R"({"ids":[]})") << QStringList() << QStringList() << QStringList();
}

void TestAppModelBusiness::recentClientsAlign()
{
    QFETCH(QByteArray, server);
    QFETCH(QStringList, local);
    QFETCH(QStringList, posted);
    QFETCH(QStringList, after);
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("GET", "/api/clients/recent", json(server));
    f.server.on("POST", "/api/clients/*", json("{}"));
    f.signedIn();
    // Stored before the model is made, so that the opening finds a local list to compare with the
    // server's.
    f.store->setRecentClients(local);
    AppModel &m = f.make();
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    // For rows that expect no posts this holds at once, so it proves nothing there; the settle()
    // after it is what would let an unwanted post show up. For the first row it waits for the
    // third post.
    QVERIFY(until([&] { return f.count("POST", "/api/clients/*") == posted.size(); }));
    settle();
    QCOMPARE(paths(f.server.requestsTo("POST", "/api/clients/*")), posted);
    QCOMPARE(f.store->recentClients(), after);
}

// Local copies of drafts, looked over when the business opens. d1 is a draft for which the server
// holds no draft state, so the copy is sent. d2 has a state on the server, so nothing is sent and
// the copy stays. d3 is issued, so its copy is dropped. d4 cannot be read, which proves nothing
// about it, so its copy stays. d5 and d6 are not JSON objects and cannot be sent, but are kept
// too.
void TestAppModelBusiness::scratchCopies()
{
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    const QByteArray draftWithout = R"({"document":{"id":"d1","status":"draft"}})";
    const QByteArray draftWith = R"({"document":{"id":"d2","status":"draft"},"draftState":{"x":1}})";
    const QByteArray issued = R"({"document":{"id":"d3","status":"issued"}})";
    f.server.on("GET", "/api/documents/d1", json(draftWithout));
    f.server.on("GET", "/api/documents/d2", json(draftWith));
    f.server.on("GET", "/api/documents/d3", json(issued));
    f.server.on("GET", "/api/documents/d4", refusal(500, "down"));
    f.server.on("PUT", "/api/documents/*", json("{}"));
    // The key names business, user and document together. That is what lets one device hold copies
    // of the same draft for several users without mixing them.
    const auto mine = [&f](const char *id) { return f.store->scratchKey("b1", "u1", QString::fromLatin1(id)); };
    for (const char *id : {"d1", "d2", "d3", "d4"})
        f.prefs->setText(mine(id), QStringLiteral(R"({"title":"t"})"));
    f.prefs->setText(mine("d5"), QStringLiteral("[1,2]"));
    f.prefs->setText(mine("d6"), QStringLiteral("not json"));
    // Copies of draft d1 that are not this business's and this user's, or of no
    // known owner (kept by its id alone): never sent; those of no owner dropped.
    const QString elsewhere = f.store->scratchKey("b2", "u1", "d1");
    const QString otherUser = f.store->scratchKey("b1", "u2", "d1");
    // Three of these share the id d1 with a copy that does get sent, so a lookup by document id
    // alone would send the wrong text or remove the wrong key. d7 has no owned copy at all, which
    // shows that an ownerless key is not used as a fallback.
    for (const QString &key : {elsewhere, otherUser, QStringLiteral("scratch:d1"), QStringLiteral("scratch:d7")})
        f.prefs->setText(key, QStringLiteral(R"({"title":"not this one"})"));
    f.signedIn();
    AppModel &m = f.make();
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    // One read for each of d1 to d4. The uploads and removals depend on those answers, so checks
    // made before this point would look at an unfinished pass.
    QVERIFY(until([&] { return f.count("GET", "/api/documents/*") == 4; }));
    settle();
    const auto puts = f.server.requestsTo("PUT", "/api/documents/*");
    // Exactly one upload, with the stored text passed on byte for byte. A second one would mean
    // that d2, whose state on the server is already there, had been overwritten.
    QCOMPARE(puts.size(), 1);
    QCOMPARE(puts.first().target, QByteArray("/api/documents/d1/draft-state"));
    QCOMPARE(puts.first().body, QByteArray(R"({"title":"t"})"));
    QCOMPARE(f.store->scratchIds("b1", "u1"), (QStringList{"d1", "d2", "d4", "d5", "d6"})); // d3 is no draft any more
    QCOMPARE(f.count("GET", "/api/documents/d5"), 0);
    QCOMPARE(f.count("GET", "/api/documents/d7"), 0);
    QVERIFY(!f.prefs->contains(QStringLiteral("scratch:d1")));
    QVERIFY(!f.prefs->contains(QStringLiteral("scratch:d7")));
    QVERIFY(f.prefs->contains(elsewhere) && f.prefs->contains(otherUser));
}

// A reload that gets nothing usable must not take away what is on screen. The two answers fail in
// different ways: the business answer is a success without a business in it, the user answer is a
// server error.
void TestAppModelBusiness::reloadKeepsWhatItCannotRead()
{
    Fixture f;
    QVERIFY(readyStore(f));
    AppModel &m = *f.model;
    // Copied by value, so the comparison after the reload is with the old contents and not with
    // the record the store may have replaced.
    const Business before = *BusinessStore::of(m).business();
    f.server.on("GET", "/api/business", json(R"({"other":1})"));
    f.server.on("GET", "/api/me", refusal(500, "down"));
    const ChangeLog changes(m);
    // An empty outcome means the task ended without an error: neither unusable answer is reported
    // as a failure of the reload.
    QCOMPARE(outcomeOf(BusinessStore::of(m).reloadBusiness()), QString());
    QCOMPARE(*BusinessStore::of(m).business(), before);
    QVERIFY(m.me());
    // Created after the opening, the log counts only what the reload announces. One notification
    // is expected in all, even though two reads were made.
    QCOMPARE(changes.everything(), 1);
}

// An empty design stands for a design read that fails. The logo column is what the server answers
// for the picture, whether or not the store should ask for it.
void TestAppModelBusiness::designImages_data()
{
    QTest::addColumn<QByteArray>("design");
    QTest::addColumn<ScriptedReply>("logo");
    QTest::addColumn<QString>("expected"); // "kept", "none", "new"
    QTest::newRow("no logo: cleared though the server has one")
        << QByteArray(R"({"design":{"hasLogo":false}})") << ScriptedReply::bytes(200, PNG, "image/png") << "none";
    // A failed picture read is not taken as proof that the logo is gone, so the one already loaded
    // stays while the design says there is one.
    QTest::newRow("logo missing on the server: kept")
        << QByteArray(R"({"design":{"hasLogo":true}})") << refusal(404, "not_found") << "kept";
    QTest::newRow("a new logo") << QByteArray(R"({"design":{"hasLogo":true}})")
                                << ScriptedReply::bytes(200, PNG + "2", "image/png") << "new";
    // Unlike the 404, this is a successful answer, so it replaces the old logo. Its bytes do not
    // begin as a PNG does, and what remains is no logo.
    QTest::newRow("not an image: cleared") << QByteArray(R"({"design":{"hasLogo":true}})")
                                           << ScriptedReply::bytes(200, "GIF89a", "image/gif") << "none";
    QTest::newRow("design read fails: all kept")
        << QByteArray() << ScriptedReply::bytes(200, PNG + "2", "image/png") << "kept";
}

// Loads a first design with a logo, then changes the server's answers and reloads, so each row has
// an earlier picture that can be kept, cleared or replaced.
void TestAppModelBusiness::designImages()
{
    QFETCH(QByteArray, design);
    QFETCH(ScriptedReply, logo);
    QFETCH(QString, expected);
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("GET", "/api/design", json(R"({"design":{"hasLogo":true,"accent":"#000000"}})"));
    f.server.on("GET", "/api/design/logo", ScriptedReply::bytes(200, PNG, "image/png"));
    f.signedIn();
    AppModel &m = f.make();
    // The ready phase does not promise that the picture has arrived, so both are awaited.
    // Otherwise the earlier logo could be null and the kept rows would compare null with null.
    QVERIFY(until([&] { return m.phase() == Phase::ready && BusinessStore::of(m).logo(); }));
    const auto previous = BusinessStore::of(m).logo();

    f.server.on("GET", "/api/design", design.isEmpty() ? refusal(500, "down") : json(design));
    f.server.on("GET", "/api/design/logo", logo);
    const QString failure = outcomeOf(BusinessStore::of(m).loadDesign());
    // Only a failed design read is reported. In the 404 row the loader still ends without an
    // error, since the picture is secondary to the design.
    QCOMPARE(failure, design.isEmpty() ? QStringLiteral("down") : QString());
    if (expected == QLatin1String("kept"))
        QCOMPARE(BusinessStore::of(m).logo(), previous);
    else if (expected == QLatin1String("none"))
        QCOMPARE(BusinessStore::of(m).logo(), nullptr);
    else
        QCOMPARE(BusinessStore::of(m).logo()->png(), PNG + "2");
    // The second answers carry no accent. The first accent is therefore still there exactly when
    // the design read failed, and one comparison covers both cases: replaced on success, untouched
    // on failure.
    QCOMPARE(BusinessStore::of(m).design().accent == QStringLiteral("#000000"), design.isEmpty());
}

// A pending answer is held back and asked for again after five seconds. The second answer is
// accepted even if it is still pending, which bounds the asking at two requests.
void TestAppModelBusiness::pendingSuggestionsAskOnceMore()
{
    FakeClock clock;
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("GET", "/api/business", json(businessJson("b1", R"("activity":"עיצוב")")));
    f.server.on("GET", "/api/business/suggestions", json(R"({"pending":true,"titles":["x"]})"));
    f.signedIn();
    AppModel &m = f.make();
    QVERIFY(until([&] { return m.phase() == Phase::ready && f.count("GET", "/api/business/suggestions") == 1; }));
    // Advancing a fake clock fires only the waits already registered on it. If it were advanced
    // before the store had set its five-second wait, the second request might not be made.
    QVERIFY(TestClock::waiting(clock, 5000ms)); // the pending answer read and the next look set
    QVERIFY(!BusinessStore::of(m).suggestions());
    clock.advance(5000ms);
    QVERIFY(until([&] { return BusinessStore::of(m).suggestions().has_value(); }));
    QVERIFY(BusinessStore::of(m).suggestions()->pending); // taken as it came, no third look
    // Twice the retry interval, so a third look scheduled after the second answer would have come
    // due.
    clock.advance(10000ms);
    settle();
    QCOMPARE(f.count("GET", "/api/business/suggestions"), 2);
}

// ---- Creating and switching ----

void TestAppModelBusiness::createBusiness_data()
{
    // An empty meAfter leaves the user's reply as the opening had it. The yours column is the id
    // and the name joined by a space, as the test builds it from the store.
    QTest::addColumn<ScriptedReply>("answer");
    QTest::addColumn<QByteArray>("meAfter"); // the user after a lost answer
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("yours");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("entered");
    QTest::newRow("created") << json(R"({"id":"b9"})") << QByteArray() << "" << "" << false << true;
    // The same 409 code has two meanings, told apart by the details: with a business id and name
    // the number belongs to a business of this user, without them to someone else's. Neither case
    // sets the general error text.
    QTest::newRow("number of a business of yours")
        << ScriptedReply::error(409, QStringLiteral("taxid_taken"), QStringLiteral("קיים"),
                                QJsonObject{{"businessId", "b2"}, {"businessName", QStringLiteral("שני")}})
        << QByteArray() << "" << "b2 שני" << false << false;
    QTest::newRow("number taken by another") << refusal(409, "taxid_taken") << QByteArray() << "" << "" << true << false;
    QTest::newRow("bad field") << refusal(422, "invalid", QStringLiteral("שם חסר")) << QByteArray() << "שם חסר" << ""
                               << false << false;
    // A 502 does not tell whether the business was made, so the user's record decides. If it now
    // names b9, the creation succeeded and b9 is entered; if it still names b1, the 502's message
    // is shown.
    QTest::newRow("answer lost, business made") << refusal(502, "bad_gateway") << meJson("b9") << "" << "" << false << true;
    QTest::newRow("answer lost, nothing made") << refusal(502, "bad_gateway", QStringLiteral("תקלה")) << meJson("b1")
                                               << "תקלה" << "" << false << false;
}

void TestAppModelBusiness::createBusiness()
{
    QFETCH(ScriptedReply, answer);
    QFETCH(QByteArray, meAfter);
    QFETCH(QString, error);
    QFETCH(QString, yours);
    QFETCH(bool, taken);
    QFETCH(bool, entered);
    Fixture f;
    QVERIFY(readyStore(f));
    AppModel &m = *f.model;
    // The delay keeps the first request open while the second call is made.
    f.server.on("POST", "/api/businesses", answer.after(50));
    if (!meAfter.isEmpty())
        f.server.on("GET", "/api/me", json(meAfter));
    if (entered)
        f.server.on("GET", "/api/business", json(businessJson("b9")));
    BusinessStore::of(m).createBusiness(QStringLiteral("חדש"), QString(), QStringLiteral("123456782"), QStringLiteral("osek_patur"));
    // A second press while the first is under way. It must be ignored: the request count below is
    // 1, and two requests could make two businesses.
    BusinessStore::of(m).createBusiness(QStringLiteral("חדש"), QString(), QStringLiteral("123456782"), QStringLiteral("osek_patur"));
    QVERIFY(BusinessStore::of(m).switchingBusiness());
    QVERIFY(until([&] { return !BusinessStore::of(m).switchingBusiness(); }));
    QCOMPARE(f.count("POST", "/api/businesses"), 1);
    // Compared as bytes, so the order of the keys counts as well. An empty trade name is sent as
    // an empty string and not left out.
    QCOMPARE(f.server.requestsTo("POST", "/api/businesses").first().body,
             QByteArray(R"({"legalName":"חדש","tradeName":"","taxId":"123456782","entityType":"osek_patur"})"));
    QCOMPARE(BusinessStore::of(m).newBusinessError().value_or(QString()), error);
    QCOMPARE(BusinessStore::of(m).taxIdYours() ? BusinessStore::of(m).taxIdYours()->id + u' ' + BusinessStore::of(m).taxIdYours()->name : QString(), yours);
    QCOMPARE(BusinessStore::of(m).taxIdTaken(), taken);
    if (entered) {
        // The business is tested before its id is read, because the store can be without one while
        // it moves from b1 to b9 and this condition is polled all through that time.
        QVERIFY(until([&] { return m.phase() == Phase::ready && BusinessStore::of(m).business() && BusinessStore::of(m).business()->id == QLatin1String("b9"); }));
        QVERIFY(until([&] { return m.toast().has_value(); }));
        QCOMPARE(toastText(m), QStringLiteral("העסק נפתח"));
    } else {
        QCOMPARE(m.phase(), Phase::ready);
        QCOMPARE(BusinessStore::of(m).business()->id, QStringLiteral("b1"));
    }
}

// Choosing the business that is already open asks nothing of the server. The menu closes within
// the call itself, so it is checked without waiting.
void TestAppModelBusiness::switchToOpenBusinessOnlyClosesMenu()
{
    Fixture f;
    QVERIFY(readyStore(f));
    AppModel &m = *f.model;
    AppModelTest::setBusinessMenuOpen(m, true);
    BusinessStore::of(m).switchBusiness(QStringLiteral("b1"));
    QVERIFY(!BusinessStore::of(m).businessMenuOpen());
    QVERIFY(!BusinessStore::of(m).switchingBusiness());
    settle();
    QCOMPARE(f.count("POST", "/api/session/business"), 0);
}

// Reads of the user's record show how each failure is judged. A 403 is a clear no, so there are 0.
// A 503 leaves the result open, so one read asks where the session is: if still b1, that is the
// only one; if b2, opening b2 reads it again, making 2.
void TestAppModelBusiness::failedSwitch_data()
{
    QTest::addColumn<ScriptedReply>("answer");
    QTest::addColumn<QByteArray>("meAfter");
    QTest::addColumn<QString>("toastText");
    QTest::addColumn<QString>("openAfter");
    QTest::addColumn<int>("meReads");
    QTest::newRow("refused") << refusal(403, "forbidden", QStringLiteral("אין גישה")) << QByteArray() << "אין גישה"
                             << "b1" << 0;
    QTest::newRow("lost, moved all the same") << refusal(503, "down") << meJson("b2") << "עברת לעסק שני בע״מ" << "b2" << 2;
    QTest::newRow("lost, still here") << refusal(503, "down", QStringLiteral("תקלה")) << meJson("b1") << "תקלה" << "b1"
                                      << 1;
}

void TestAppModelBusiness::failedSwitch()
{
    QFETCH(ScriptedReply, answer);
    QFETCH(QByteArray, meAfter);
    // This local hides the helper of the same name, which is why the call below is written
    // ModelTest::toastText.
    QFETCH(QString, toastText);
    QFETCH(QString, openAfter);
    QFETCH(int, meReads);
    Fixture f;
    QVERIFY(readyStore(f));
    AppModel &m = *f.model;
    // The opening has already read both, so the test measures increases from here and not totals.
    const int meBefore = f.count("GET", "/api/me");
    const int listsBefore = f.count("GET", "/api/businesses");
    f.server.on("POST", "/api/session/business", answer);
    if (!meAfter.isEmpty())
        f.server.on("GET", "/api/me", json(meAfter));
    if (openAfter == QLatin1String("b2"))
        f.server.on("GET", "/api/business", json(businessJson("b2")));
    BusinessStore::of(m).switchBusiness(QStringLiteral("b2"));
    QVERIFY(until([&] { return !BusinessStore::of(m).switchingBusiness(); }));
    QVERIFY(until([&] { return m.toast().has_value(); }));
    QCOMPARE(ModelTest::toastText(m), toastText);
    QCOMPARE(BusinessStore::of(m).business()->id, openAfter);
    QCOMPARE(m.phase(), Phase::ready);
    QCOMPARE(f.count("GET", "/api/me") - meBefore, meReads);
    if (openAfter == QLatin1String("b1")) // the list is read again after an error
        QVERIFY(until([&] { return f.count("GET", "/api/businesses") == listsBefore + 1; }));
}

// The server cannot be reached for the switch. A switch that never reached it
// leaves the user where they were, told why; one that may have reached it, while
// the server cannot say where the session went, shows the screen that says the
// server cannot be reached, whose retry finds the business once the server answers.
void TestAppModelBusiness::switchWithServerUnreachable_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("told"); // the toast, or the offline screen's text
    QTest::addColumn<bool>("stays");   // on b1, ready; else on the offline screen
    const QString noConnection = QStringLiteral("אין חיבור לשרת. בדקו את חיבור האינטרנט ונסו שוב.");
    // With nothing listening, the request cannot have taken effect, so the user stays on b1
    // without any check. In the other two rows the server was reached and the session may have
    // moved.
    QTest::newRow("server down") << "down" << noConnection << true;
    QTest::newRow("answer lost, the check refused") << "503" << QStringLiteral("בתחזוקה") << false;
    QTest::newRow("answer cut, and the check's too") << "cut" << noConnection << false;
}

void TestAppModelBusiness::switchWithServerUnreachable()
{
    QFETCH(QString, how);
    QFETCH(QString, told);
    QFETCH(bool, stays);
    // An error that escapes a task nobody awaits would show only as a logged warning and the test
    // would pass. This turns such a warning into a failure.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^A task running on its own failed")));
    Fixture f;
    QVERIFY(readyStore(f));
    AppModel &m = *f.model;
    // Remembered before the server stops, since it has to come back on the port the client already
    // talks to.
    const quint16 port = f.server.port();
    if (how == QLatin1String("down")) {
        f.server.stop();
    } else if (how == QLatin1String("503")) {
        f.server.on("POST", "/api/session/business", refusal(503, "down", QStringLiteral("בתחזוקה")));
        f.server.on("GET", "/api/me", refusal(503, "down", QStringLiteral("בתחזוקה")));
    } else {
        // The switch reaches the server and its connection is cut before the
        // answer; so is every read after it, as on a line that has gone.
        f.server.on("POST", "/api/session/business", ScriptedReply::closeConnection());
        f.server.on("GET", "/api/me", ScriptedReply::closeConnection());
    }
    // Taken before the switch so that the cut row can show the request arrived once and was not
    // sent again after its connection dropped.
    const int switches = f.count("POST", "/api/session/business");
    BusinessStore::of(m).switchBusiness(QStringLiteral("b2"));
    QVERIFY(until([&] { return !BusinessStore::of(m).switchingBusiness(); }));
    if (how == QLatin1String("cut"))
        QCOMPARE(f.count("POST", "/api/session/business"), switches + 1); // reached it, once
    if (stays) {
        QCOMPARE(toastText(m), told);
        QCOMPARE(m.phase(), Phase::ready);
        QCOMPARE(BusinessStore::of(m).business()->id, QStringLiteral("b1"));
    } else {
        // The phase carries its text, so this checks both the offline screen and the message on
        // it. The business is dropped as well, because showing b1 could be wrong if the session is
        // now in b2.
        QCOMPARE(m.phase(), Phase::offline(told));
        QVERIFY(!BusinessStore::of(m).business());
    }

    // Trying again while the server still cannot be reached is told where the
    // user is, as before.
    if (!stays && how == QLatin1String("cut")) {
        // The retry goes back to starting within the call, then ends on the same offline screen,
        // so a failed retry neither hangs nor loses the message.
        m.retryStart();
        QCOMPARE(m.phase(), Phase::starting);
        QVERIFY(until([&] { return m.phase().kind() == Phase::Kind::Offline; }));
        QCOMPARE(m.phase(), Phase::offline(told));
    }

    // The server answers again; the session moved there (a write that was made).
    if (!f.server.isListening())
        QVERIFY(f.server.start(port));
    f.server.on("POST", "/api/session/business", json("{}"));
    f.server.on("GET", "/api/me", json(meJson("b2")));
    f.server.on("GET", "/api/business", json(businessJson("b2")));
    // A user who stayed on b1 has to ask for the switch again. One on the offline screen only
    // retries the start, and the session the server reports leads to b2.
    if (stays)
        BusinessStore::of(m).switchBusiness(QStringLiteral("b2"));
    else
        m.retryStart();
    QVERIFY(until([&] { return m.phase() == Phase::ready && BusinessStore::of(m).business() && BusinessStore::of(m).business()->id == QLatin1String("b2"); }));
}

// A switch first lets open editors save, but waits for them at most five seconds. Here one editor
// saves at once and the other hangs, and the switch has to go ahead in spite of it.
void TestAppModelBusiness::slowEditorDoesNotHoldSwitch()
{
    FakeClock clock;
    Fixture f;
    QVERIFY(readyStore(f));
    AppModel &m = *f.model;
    f.server.on("POST", "/api/session/business", json("{}"));
    int firstSaved = 0;
    Deferred<void> never;
    // Only the addresses of these two matter: they identify the editors when a save is registered
    // and removed.
    int editor1 = 0;
    int editor2 = 0;
    m.setUnsaved(&editor1, [&firstSaved]() -> Task<void> {
        ++firstSaved;
        co_return;
    });
    // The lambda holds its own copy of the deferred, yet completing the original further down ends
    // this wait, so the copies share one state.
    m.setUnsaved(&editor2, [never]() -> Task<void> { co_await never.get(); });
    BusinessStore::of(m).switchBusiness(QStringLiteral("b2"));
    settle();
    // The first editor has been asked to save although the second one hangs, and the switch
    // request is still held back.
    QCOMPARE(firstSaved, 1);
    QCOMPARE(f.count("POST", "/api/session/business"), 0);
    // One millisecond short of the limit, then the last one: 4999 must not release the switch and
    // 5000 must.
    clock.advance(4999ms);
    settle();
    QCOMPARE(f.count("POST", "/api/session/business"), 0);
    clock.advance(1ms);
    QVERIFY(until([&] { return f.count("POST", "/api/session/business") == 1; }));
    never.complete(); // the hung save ends at last; nothing waits for it
    // The registered save refers to locals declared after the fixture, which are destroyed before
    // the model is. Removing the registrations keeps the model from calling into them later.
    m.removeUnsaved(&editor1);
    m.removeUnsaved(&editor2);
}

void TestAppModelBusiness::leaving_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("leave");
    QTest::addColumn<QString>("note");
    QTest::newRow("deactivated") << QByteArray("/api/business/deactivate") << false << "״סטודיו״ אינו פעיל עכשיו";
    QTest::newRow("left") << QByteArray("/api/members/leave") << true << "יצאת מסטודיו";
}

// Leaving and deactivating take the same path through the client: refused, nothing changes;
// accepted, the business closes and the picker opens with a note. Only the request and the note
// differ.
void TestAppModelBusiness::leaving()
{
    QFETCH(QByteArray, path);
    QFETCH(bool, leave);
    QFETCH(QString, note);
    Fixture f;
    QVERIFY(readyStore(f));
    AppModel &m = *f.model;
    // Refused first: the business stays open and the message shows.
    f.server.queue("POST", path, {refusal(403, "forbidden", QStringLiteral("אסור"))});
    f.server.on("POST", path, json("{}"));
    leave ? BusinessStore::of(m).leaveBusiness() : BusinessStore::of(m).deactivateBusiness();
    QVERIFY(until([&] { return m.toast().has_value(); }));
    QCOMPARE(toastText(m), QStringLiteral("אסור"));
    QVERIFY(BusinessStore::of(m).business());

    // The user's record now names no open business, which is what leads to the picker. It is
    // changed only after the refusal has been checked.
    f.server.on("GET", "/api/me", json(meJson("")));
    f.server.on("GET", "/api/invitations/mine", json(R"({"invitations":[]})"));
    leave ? BusinessStore::of(m).leaveBusiness() : BusinessStore::of(m).deactivateBusiness();
    QVERIFY(until([&] { return m.phase() == Phase::pickBusiness; }));
    QCOMPARE(m.pickNote(), std::optional<QString>(note));
    QVERIFY(!BusinessStore::of(m).business());
    // The request names no business in its body, in either variant.
    QVERIFY(f.server.requestsTo("POST", path).last().body.isEmpty());
}

// Activation hands back the server's message when refused and nullopt on success, so the caller
// can show the text where it asked.
void TestAppModelBusiness::reactivation()
{
    Fixture f;
    QVERIFY(readyStore(f));
    AppModel &m = *f.model;
    InactiveBusiness gone;
    gone.id = QStringLiteral("b7");
    InactiveBusiness other;
    other.id = QStringLiteral("b8");
    // The same business is listed twice on purpose. The refusal leaves all three entries, and
    // success has to remove both entries of b7, not just the first, and keep b8.
    AppModelTest::setInactiveBusinesses(m, {gone, other, gone});
    f.server.queue("POST", "/api/businesses/b7/activate", {refusal(403, "forbidden", QStringLiteral("לא ניתן"))});
    f.server.on("POST", "/api/businesses/b7/activate", json("{}"));
    QCOMPARE(Async::waitFor(BusinessStore::of(m).activateBusiness(QStringLiteral("b7"))), std::optional<QString>(QStringLiteral("לא ניתן")));
    QCOMPARE(m.inactiveBusinesses().size(), 3);
    QCOMPARE(Async::waitFor(BusinessStore::of(m).activateBusiness(QStringLiteral("b7"))), std::nullopt);
    QCOMPARE(m.inactiveBusinesses(), QList<InactiveBusiness>{other});
    QCOMPARE(toastText(m), QStringLiteral("העסק פעיל שוב ומופיע ברשימת העסקים"));
}

// Sign-out deletes the program's scan folder with what is in it, and must not reach anything
// outside it.
void TestAppModelBusiness::signOutRemovesOwnFolderOnly()
{
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    QFile keep(elsewhere.filePath(QStringLiteral("keep.txt")));
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.close();

    // The application name is part of the data path, so this gives the test a folder of its own.
    // The name applies to the whole process and stays set for the tests that run later.
    QCoreApplication::setApplicationName(QStringLiteral("PelvoModelTest"));
    const QString scan = AppModel::dataFolder(QStringLiteral("scan"));
    QVERIFY(!scan.isEmpty());
    // A guard before anything is deleted: if the path were not under the test's own name, the test
    // stops here, ahead of the logout that removes the folder.
    QVERIFY(scan.contains(QStringLiteral("PelvoModelTest")));
    QVERIFY(QDir().mkpath(scan));
    QFile page(QDir(scan).filePath(QStringLiteral("page.jpg")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();

    Fixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/auth/logout", json("{}"));
    AppModel &m = f.make();
    m.logout();
    // Checked straight after the call, with no waiting: the folder goes at once and does not
    // depend on the server's answer.
    QVERIFY(!QFileInfo::exists(scan));
    QVERIFY(until([&] { return f.count("POST", "/api/auth/logout") == 1; }));

    // A link in the program's place is removed as a link; what it points to stays.
    QVERIFY(QFile::link(elsewhere.path(), scan));
    m.logout();
    // Asks about the link itself. A plain exists() follows a link to its target, which is still
    // there, and so could not show whether the link was removed.
    QVERIFY(!QFileInfo(scan).isSymLink());
    QVERIFY(QFileInfo::exists(keep.fileName()));
    // A name that climbs out of the data folder gives an empty path, so it cannot be used to name
    // a folder elsewhere.
    QCOMPARE(AppModel::dataFolder(QStringLiteral("../scan")), QString());
}

// Signing out must work without the server. The logout request loses its connection, and the
// session cookie and the user are still removed on this device.
void TestAppModelBusiness::signOutWithServerDown()
{
    Fixture f;
    QVERIFY(readyStore(f));
    AppModel &m = *f.model;
    f.server.on("POST", "/api/auth/logout", ScriptedReply::closeConnection());
    m.logout();
    QVERIFY(until([&] { return m.phase() == Phase::signedOut; }));
    QVERIFY(!f.store->cookie());
    QVERIFY(!m.me());
}

// Hiding the sample data takes effect on screen before the server answers, and can be undone from
// the toast. The model is not signed in here; the business is put in directly.
void TestAppModelBusiness::sampleSwitch()
{
    Fixture f;
    QVERIFY(f.start());
    AppModel &m = f.make();
    AppModelTest::setSampleOff(m, true); // no business: nothing at all
    QCOMPARE(BusinessStore::of(m).sampleOffSeq(), 0);
    QVERIFY(!m.toast());

    Business b;
    b.id = QStringLiteral("b1");
    AppModelTest::setBusiness(m, b);
    // Switching off is answered after 300 ms and switching on immediately, so the answers arrive
    // in the opposite order to the requests. The late one says sampleOff is true and must not
    // override the undo.
    f.server.on("PUT", "/api/business/sample",
                [](const RecordedRequest &r) {
                    const bool off = r.json().value("off").toBool();
                    return ScriptedReply::json(200, QByteArray(R"({"business":{"id":"b1","sampleOff":)")
                                                        + (off ? "true" : "false") + "}}")
                        .after(off ? 300 : 0);
                });
    AppModelTest::setSampleOff(m, true);
    QVERIFY(BusinessStore::of(m).business()->sampleOff); // at once
    QCOMPARE(toastText(m), QStringLiteral("הדוגמה נמחקה"));
    QCOMPARE(m.toast()->action, std::optional<QString>(QStringLiteral("ביטול")));
    m.toastAction(); // undo: back on at once, and the first answer comes too late to count
    QVERIFY(!BusinessStore::of(m).business()->sampleOff);
    // Each of the two changes raised the sequence by one, while the earlier call without a
    // business left it at 0. An answer belonging to an older number can thus be recognised as
    // outdated.
    QCOMPARE(BusinessStore::of(m).sampleOffSeq(), 2);
    QVERIFY(until([&] { return f.count("PUT", "/api/business/sample") == 2; }));
    settle();
    QVERIFY(!BusinessStore::of(m).business()->sampleOff);
    QVERIFY(!m.toast()); // turning it back on says nothing
}

// The value is changed at once, so a refusal has to put back what was there before the request,
// and only in the business it was made for.
void TestAppModelBusiness::sampleSwitchFailureRestores()
{
    Fixture f;
    QVERIFY(f.start());
    AppModel &m = f.make();
    Business b;
    b.id = QStringLiteral("b1");
    // Starting from true separates restoring the earlier value from merely inverting the requested
    // one: a refused request for true must end at true, where inverting would give false.
    b.sampleOff = true;
    AppModelTest::setBusiness(m, b);
    f.server.on("PUT", "/api/business/sample", refusal(422, "refused", QStringLiteral("לא עכשיו")));
    // Asking for the value it already has: a failure leaves it as it was.
    AppModelTest::setSampleOff(m, true);
    QVERIFY(until([&] { return m.toast() && m.toast()->text == QStringLiteral("לא עכשיו"); }));
    QVERIFY(BusinessStore::of(m).business()->sampleOff);
    AppModelTest::setSampleOff(m, false);
    // False at once, then true again when the refusal arrives. Both are checked because the end
    // state alone would look the same if nothing had happened.
    QVERIFY(!BusinessStore::of(m).business()->sampleOff);
    QVERIFY(until([&] { return BusinessStore::of(m).business()->sampleOff; }));

    // Another business by the time the refusal comes: its record is left alone.
    f.server.on("PUT", "/api/business/sample", refusal(422, "refused", QStringLiteral("מאוחר")).after(200));
    // The refusal takes 200 ms, which leaves time to put b2 in place of b1 while the request is
    // open. The message still reaches the user, but b2 is compared as a whole to show that no old
    // value was written into it.
    AppModelTest::setSampleOff(m, false);
    Business other;
    other.id = QStringLiteral("b2");
    AppModelTest::setBusiness(m, other);
    QVERIFY(until([&] { return m.toast() && m.toast()->text == QStringLiteral("מאוחר"); }));
    QCOMPARE(*BusinessStore::of(m).business(), other);
}

// A loader replaced by a newer one, or dropped with the business's state, still
// runs until its request is answered; the store must not end before it, or it
// would resume into a transport that has gone.
void TestAppModelBusiness::droppedLoadsEndWithTheStore()
{
    Fixture f;
    QVERIFY(readyStore(f));
    AppModel &m = *f.model;
    // Slow enough for the request to be still open when the model is destroyed.
    f.server.on("GET", "/api/expenses/mailbox", json(R"({"waiting":0})").after(300));
    const QString path = QStringLiteral("/api/expenses/mailbox");
    AppStores::of(m).integrations().loadMailAlert();
    AppStores::of(m).integrations().loadMailAlert(); // the first load is replaced
    m.forgetIta();     // and the second dropped with the business's state
    // Confirms the situation the test depends on. If the request had already ended, the check
    // after the reset would pass without proving anything.
    QVERIFY(f.http->cache().isInflight(path));
    // Destroying the model has to wait for the loads it no longer tracks as current. The transport
    // belongs to the fixture and outlives the model here, so its cache can be asked afterwards
    // whether the request is finished.
    f.model.reset();
    QVERIFY(!f.http->cache().isInflight(path));
}

// The moc output included after this must stay below the class, as it refers to the full
// definition; a Q_OBJECT class declared in a source file needs that include to link.
PELVO_TEST_GUILESS_MAIN(TestAppModelBusiness)
#include "tst_appmodel_business.moc"
