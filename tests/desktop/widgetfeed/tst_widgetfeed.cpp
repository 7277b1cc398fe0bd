// The widget data file: where it lives and with what modes, the two envelopes,
// the server's numbers kept exactly, the throttle, one fetch at a time, failures
// that leave the old file and are tried again, the widget's links, and the
// widget program's own reader taking back what was written.

#include "desktop/DesktopTest.h"
#include "Core/ui/AppChanges.h"
#include "Desktop/Background/Background.h"
#include "Desktop/WidgetFeed/WidgetFeedFile.h"
#include "WidgetSource.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace ModelTest;

namespace {

// The values are picked so that a trip through a JSON parser would show: as doubles, 1234.50 comes
// back as 1234.5, 1e3 as 1000 and 0.10 as 0.1, and the twenty-digit integer is above the signed
// 64-bit maximum of 9223372036854775807.
const QByteArray WIDGET = R"({"open":1234.50,"month":1e3,"unpaid":[{"name":"דנה","amount":0.10}],"big":12345678901234567890})";

// Asks for the path on each call, so it follows the desktop file name in force. A missing file and
// an empty one both give empty bytes; a test that cares about absence asks QFileInfo::exists
// instead.
QByteArray fileBytes()
{
    QFile f(WidgetFeedFile::url());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// For the shape of the envelope: keys, flags and texts. A missing or malformed file gives an empty
// object, so a check that a key is absent needs another beside it that one is present. The
// spelling of numbers is lost here; compare fileBytes() for that.
QJsonObject fileJson()
{
    return QJsonDocument::fromJson(fileBytes()).object();
}

} // namespace

// One object runs all the slots, with a new Fixture and feed made by init() for each. What is not
// remade there, the directory's path and the clock's value, carries over from one test to the
// next.
class TestWidgetFeed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void placeAndModes();
    void signedInKeepsServerNumbers();
    void signedOutWrittenOnce();
    void otherPhasesLeaveTheFile();
    void throttle();
    void oneFetchAtATime();
    void failedFetchLeavesFileAndRetries();
    void failedWriteIsTriedAgain();
    void followsChangesAtOnce();
    void followsTheLanguage();
    void lateAnswerWritesNothing_data();
    void lateAnswerWritesNothing();
    void developmentBuildName();
    void widgetReadsWhatIsWritten();
    void links_data();
    void links();

private:
    // Lives as long as the test object, since XDG_DATA_HOME points at it throughout; init()
    // empties it between tests.
    QTemporaryDir home;
    std::unique_ptr<Fixture> f;
    // Made from the model inside f, so it is declared after f and let go before it.
    std::unique_ptr<WidgetFeedFile> feed;
    // The feed's time in milliseconds, moved by hand so that no test waits for the throttle. It is
    // not set back between tests, so compare with lastWrite() or now, not with this first value.
    qint64 now = 1'800'000'000'000;
};

void TestWidgetFeed::initTestCase()
{
    QVERIFY(home.isValid());
    // Puts url() and folder() below the temporary directory, which placeAndModes checks; without
    // it the feed would write outside the directory that init() empties.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    useMemoryDefaults();
    // The desktop file name picks the data file's name: this one gives widget.json, and
    // developmentBuildName shows the other.
    QGuiApplication::setDesktopFileName(QStringLiteral("co.pelvo.app"));
}

void TestWidgetFeed::init()
{
    // This deletes the directory itself too, so it is made again on the next line. Every test then
    // starts with no data file and no folder, also after the one that puts a plain file in the
    // folder's place.
    QDir(home.path()).removeRecursively();
    QDir().mkpath(home.path());
    f = std::make_unique<Fixture>();
    QVERIFY(f->start());
    f->server.on("GET", "/api/widget", json(WIDGET));
    // The model comes out of this signed out, and tests that need a business call
    // DesktopTest::ready() themselves. That is why a first tick without it writes the signed-out
    // envelope.
    AppModel &m = DesktopTest::settledStore(*f);
    feed = std::make_unique<WidgetFeedFile>(m);
    // Reads the member at each call, so a test that assigns now changes the time seen by the very
    // next tick.
    feed->clock = [this] { return now; };
}

void TestWidgetFeed::cleanup()
{
    // The feed was built on the fixture's model, so it goes first; the other order would leave it
    // with a model already destroyed.
    feed.reset();
    f.reset();
}

void TestWidgetFeed::placeAndModes()
{
    QCOMPARE(WidgetFeedFile::url(), home.path() + QStringLiteral("/Pelvo/Widget/widget.json"));
    feed->tick(false); // signed out
    QVERIFY(QFileInfo::exists(WidgetFeedFile::url()));
    const auto dirMode = QFileInfo(WidgetFeedFile::folder()).permissions();
    QCOMPARE(dirMode & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther
                        | QFileDevice::WriteGroup | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    // Without the execute bit the owner could not reach the file inside the folder, whatever the
    // file's own mode.
    QVERIFY(dirMode & QFileDevice::ExeOwner);
    const auto fileMode = QFileInfo(WidgetFeedFile::url()).permissions();
    // For a file of the user who runs the test, Qt reports the same mode bits twice, as Owner and
    // as User, so both pairs are masked out. Anything left over, such as a group bit or an execute
    // bit, fails.
    QCOMPARE(fileMode & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadOwner | QFileDevice::WriteOwner),
             QFileDevice::Permissions());
    // Nothing but the file is left in the folder (no temporary of the replacement).
    QCOMPARE(QDir(WidgetFeedFile::folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("widget.json")});
}

void TestWidgetFeed::signedInKeepsServerNumbers()
{
    DesktopTest::ready(*f->model);
    int written = 0;
    feed->written = [&written] { ++written; };
    feed->tick(true);
    // tick() starts the read and returns; the answer is handled later, while until() waits.
    // Reading the file at this point would be too early.
    QVERIFY(feed->busy());
    QVERIFY(until([this] { return !feed->busy(); }));
    QCOMPARE(written, 1);
    const QByteArray bytes = fileBytes();
    // The numbers exactly as the server wrote them.
    QVERIFY2(bytes.contains(R"("open":1234.50)"), bytes.constData());
    QVERIFY(bytes.contains(R"("month":1e3)"));
    QVERIFY(bytes.contains(R"("amount":0.10)"));
    QVERIFY(bytes.contains("12345678901234567890"));
    // The envelope is written as one line.
    QVERIFY(!bytes.contains('\n'));
    const QJsonObject o = fileJson();
    QCOMPARE(o.value(QStringLiteral("lang")).toString(), I18n::lang());
    QVERIFY(o.value(QStringLiteral("data")).isObject());
    QVERIFY(!o.contains(QStringLiteral("signedOut")));
    // A successful write records the number of the latest change it covers. As long as the two are
    // equal, an unforced tick has only the age of the file to go by.
    QCOMPARE(feed->lastChanges(), feed->changesSeen());
    QCOMPARE(feed->lastWrite(), now);
}

void TestWidgetFeed::signedOutWrittenOnce()
{
    int written = 0;
    feed->written = [&written] { ++written; };
    feed->tick(false);
    QCOMPARE(written, 1);
    // SIGNED_OUT takes the place of a change number here, and marks that the signed-out envelope
    // is already on disk.
    QCOMPARE(feed->lastChanges(), WidgetFeedFile::SIGNED_OUT);
    const QJsonObject o = fileJson();
    QCOMPARE(o.value(QStringLiteral("signedOut")), QJsonValue(true));
    QCOMPARE(o.value(QStringLiteral("lang")).toString(), I18n::lang());
    QVERIFY(!o.contains(QStringLiteral("data")));
    // With the file gone, any second write would bring it back. Neither tick does so, not even the
    // forced one: what counts is what the feed remembers having written, not what is on disk.
    QFile::remove(WidgetFeedFile::url());
    feed->tick(false);
    feed->tick(true);
    QCOMPARE(written, 1);
    QVERIFY(!QFileInfo::exists(WidgetFeedFile::url()));

    // Ready, then signed out again: the signed-out file replaces the summary.
    DesktopTest::ready(*f->model);
    feed->tick(true);
    QVERIFY(until([this] { return !feed->busy(); }));
    QVERIFY(fileJson().contains(QStringLiteral("data")));
    AppModelTest::setPhase(*f->model, Phase::signedOut);
    feed->tick(false);
    QCOMPARE(fileJson().value(QStringLiteral("signedOut")), QJsonValue(true));
    // One signed-out file, one summary, one signed-out file again: writing the summary cleared the
    // mark, so the second sign-out is written anew.
    QCOMPARE(written, 3);
}

void TestWidgetFeed::otherPhasesLeaveTheFile()
{
    feed->tick(false);
    const QByteArray before = fileBytes();
    // Phases between signed out and ready. The ticks are forced, so it is the phase and not the
    // throttle that holds the read back, and the signed-out envelope from the first tick stays as
    // it was.
    for (const Phase &phase : {Phase::pickBusiness, Phase::mfa, Phase::starting, Phase::entering}) {
        AppModelTest::setPhase(*f->model, phase);
        feed->tick(true);
        QVERIFY(!feed->busy());
    }
    QCOMPARE(fileBytes(), before);
    QCOMPARE(f->count("GET", "/api/widget"), 0);
}

void TestWidgetFeed::throttle()
{
    DesktopTest::ready(*f->model);
    feed->tick(false); // the first tick in ready always fetches
    QVERIFY(until([this] { return !feed->busy(); }));
    QCOMPARE(f->count("GET", "/api/widget"), 1);

    // Ten minutes is still inside the throttle, and no change was announced, so nothing is read.
    now += 10 * 60 * 1000;
    feed->tick(false);
    QVERIFY(!feed->busy());
    // The exact limit: an age equal to THROTTLE_MS does not fetch, and one millisecond more, tried
    // further down, does.
    now = feed->lastWrite() + WidgetFeedFile::THROTTLE_MS; // not yet strictly past
    feed->tick(false);
    QVERIFY(!feed->busy());

    // The refresh command announces a change of everything: fetched at once.
    AppChanges::of(*f->model).announce(ApiChange::everything());
    feed->tick(false);
    QVERIFY(feed->busy());
    QVERIFY(until([this] { return !feed->busy(); }));
    QCOMPARE(feed->lastChanges(), feed->changesSeen());

    now = feed->lastWrite() + WidgetFeedFile::THROTTLE_MS + 1;
    feed->tick(false);
    QVERIFY(feed->busy());
    QVERIFY(until([this] { return !feed->busy(); }));

    // Forced ticks fetch whenever none is running.
    feed->tick(true);
    QVERIFY(until([this] { return !feed->busy(); }));
    // The first tick, the announced change, the throttle run out and the forced tick make four.
    // The announcement and the unforced tick right after it must share one read, or this would be
    // five.
    QVERIFY(until([this] { return f->count("GET", "/api/widget") == 4; }));
}

void TestWidgetFeed::oneFetchAtATime()
{
    f->server.clearScripts();
    f->server.queue("GET", "/api/widget", [](const RecordedRequest &) {
        // Holds the answer for 300 ms, so that both ticks below arrive while the first read is
        // still running.
        QThread::msleep(300);
        return ScriptedReply::json(200, WIDGET);
    });
    DesktopTest::ready(*f->model);
    feed->tick(true);
    QVERIFY(feed->busy());
    feed->tick(true);
    feed->tick(false);
    QVERIFY(until([this] { return !feed->busy(); }));
    // Gives a second request, had one been left waiting behind the first, the time to reach the
    // server before the count is taken.
    settle();
    QCOMPARE(f->count("GET", "/api/widget"), 1);
}

void TestWidgetFeed::failedFetchLeavesFileAndRetries()
{
    DesktopTest::ready(*f->model);
    feed->tick(true);
    QVERIFY(until([this] { return !feed->busy(); }));
    // A failed read must leave three things alone: the bytes, the time of the last write and the
    // change number it covered.
    const QByteArray before = fileBytes();
    const qint64 lastWrite = feed->lastWrite();
    const qint64 lastSeen = feed->lastChanges();

    f->server.clearScripts();
    f->server.on("GET", "/api/widget", ScriptedReply::json(500, R"({"error":"boom","message":"תקלה"})"));
    AppChanges::of(*f->model).announce(ApiChange::on({ApiRoot::DOCUMENTS}));
    feed->tick(false);
    QVERIFY(until([this] { return !feed->busy(); }));
    QCOMPARE(fileBytes(), before);
    QCOMPARE(feed->lastWrite(), lastWrite);
    // Since the number stays behind changesSeen(), the change still counts as unwritten. The clock
    // has not moved since the last write, so that difference alone lets the unforced tick below
    // read again.
    QCOMPARE(feed->lastChanges(), lastSeen);

    f->server.clearScripts();
    f->server.on("GET", "/api/widget", json(R"({"open":7})"));
    feed->tick(false); // the change is still not written: tried again
    QVERIFY(until([this] { return !feed->busy(); }));
    QVERIFY(fileBytes().contains(R"("open":7)"));
    QCOMPARE(feed->lastChanges(), feed->changesSeen());
}

void TestWidgetFeed::failedWriteIsTriedAgain()
{
    // A plain file where the folder should be: nothing can be written under it.
    QDir().mkpath(home.path() + QStringLiteral("/Pelvo"));
    {
        // Opening the file for writing creates it, and the inner block closes it again before the
        // feed tries to make a folder of the same name.
        QFile blocker(WidgetFeedFile::folder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    int written = 0;
    feed->written = [&written] { ++written; };
    feed->tick(false);
    QCOMPARE(written, 0);
    QVERIFY(feed->lastChanges() != WidgetFeedFile::SIGNED_OUT);

    DesktopTest::ready(*f->model);
    feed->tick(true);
    QVERIFY(until([this] { return !feed->busy(); }));
    QCOMPARE(written, 0);
    // -1 stands for nothing written yet. The read itself was answered, but the number moves only
    // with a write that succeeds.
    QCOMPARE(feed->lastChanges(), -1);

    QVERIFY(QFile::remove(WidgetFeedFile::folder()));
    feed->tick(false); // still never written: not throttled
    QVERIFY(until([this] { return !feed->busy(); }));
    QCOMPARE(written, 1);
    QVERIFY(fileJson().contains(QStringLiteral("data")));

    AppModelTest::setPhase(*f->model, Phase::signedOut);
    feed->tick(false);
    QCOMPARE(written, 2);
}

// A credit note, a receipt or a client's change reaches the widget with its
// announcement, not at the agent's next tick; one announced while the read is on
// the wire is read again after it.
void TestWidgetFeed::followsChangesAtOnce()
{
    DesktopTest::ready(*f->model);
    feed->tick(true);
    QVERIFY(until([this] { return !feed->busy(); }));
    f->server.clearScripts();
    f->server.on("GET", "/api/widget", json(R"({"open":7906})"));
    int written = 0;
    feed->written = [&written] { ++written; };
    // No tick is called from here on: the announcement alone starts the read.
    AppChanges::of(*f->model).announce(ApiChange::on({ApiRoot::DOCUMENTS}));
    QVERIFY(until([&written] { return written == 1; }));
    QVERIFY(fileBytes().contains(R"("open":7906)"));

    f->server.clearScripts();
    // The queued answer serves the first request and the standing one those after it, so the value
    // in the file tells which read was written last.
    f->server.queue("GET", "/api/widget", {json(R"({"open":1})")});
    f->server.on("GET", "/api/widget", json(R"({"open":2})"));
    AppChanges::of(*f->model).announce(ApiChange::on({ApiRoot::CLIENTS}));
    QVERIFY(feed->busy());
    AppChanges::of(*f->model).announce(ApiChange::on({ApiRoot::DOCUMENTS}));
    // One write came from the first announcement, one carries open 1 and the last carries open 2.
    // A change announced during a read is not folded into that read, whose answer may predate it.
    QVERIFY(until([&written] { return written == 3; }));
    QVERIFY(until([this] { return !feed->busy(); }));
    QVERIFY(fileBytes().contains(R"("open":2)"));
    QCOMPARE(feed->lastChanges(), feed->changesSeen());
}

// The file's language is the program's as soon as it changes, signed in or out,
// and the widget reads it from there.
void TestWidgetFeed::followsTheLanguage()
{
    f->server.on("PUT", "/api/me/lang", json(R"({"ok":true})"));
    AppModel &m = *f->model;
    // Fixes the starting language, so that the switch to English below is a real change whatever
    // the default is.
    m.chooseLang(QStringLiteral("he"));
    DesktopTest::ready(m);
    feed->tick(true);
    QVERIFY(until([this] { return !feed->busy(); }));
    QCOMPARE(WidgetSource::load().lang, QStringLiteral("he"));
    m.chooseLang(QStringLiteral("en"));
    QVERIFY(until([] { return WidgetSource::load().lang == QLatin1String("en"); }));
    QCOMPARE(WidgetSource::load().state, WidgetState::ok);

    AppModelTest::setPhase(m, Phase::signedOut);
    feed->tick(false);
    QCOMPARE(WidgetSource::load().state, WidgetState::signedOut);
    // Read straight after, without until(): the signed-out envelope needs nothing from the server,
    // so it is rewritten within the call. The signed-in case above has to wait.
    m.chooseLang(QStringLiteral("he"));
    const PelvoEntry out = WidgetSource::load();
    QCOMPARE(out.state, WidgetState::signedOut);
    QCOMPARE(out.lang, QStringLiteral("he"));
}

// A summary read for a business no longer shown writes nothing when its answer
// comes: not after a sign-out (the read a language change started), not after
// another business was opened; the file ends with what is shown now.
void TestWidgetFeed::lateAnswerWritesNothing_data()
{
    QTest::addColumn<bool>("signOut"); // else another business opens
    QTest::newRow("signed out") << true;
    QTest::newRow("another business") << false;
}

void TestWidgetFeed::lateAnswerWritesNothing()
{
    QFETCH(bool, signOut);
    f->server.on("PUT", "/api/me/lang", json(R"({"ok":true})"));
    AppModel &m = *f->model;
    DesktopTest::ready(m);
    feed->tick(true);
    QVERIFY(until([this] { return !feed->busy(); }));
    // Clearing drops the language script as well, so it is set again. Then the next summary
    // request is held without an answer, and later ones get open 2.
    f->server.clearScripts();
    f->server.on("PUT", "/api/me/lang", json(R"({"ok":true})"));
    f->server.queue("GET", "/api/widget", {ScriptedReply::never()});
    f->server.on("GET", "/api/widget", json(R"({"open":2})"));
    // Picks whichever language is not in use, since choosing the current one would be no change
    // and start no read.
    m.chooseLang(I18n::lang() == u"en" ? QStringLiteral("he") : QStringLiteral("en")); // its read is held on the wire
    QVERIFY(until([this] { return f->count("GET", "/api/widget") == 2; }));
    QVERIFY(feed->busy());
    if (signOut) {
        AppModelTest::setPhase(m, Phase::signedOut);
        feed->tick(false);
        QCOMPARE(fileJson().value(QStringLiteral("signedOut")), QJsonValue(true));
    } else {
        AppModelTest::setBusiness(m, DesktopTest::business(QStringLiteral("b2")));
        feed->tick(true); // the owner's tick of a new business reads at once
        QVERIFY(until([this] { return f->count("GET", "/api/widget") == 3; }));
        QVERIFY(until([this] { return !feed->busy(); }));
        QVERIFY(fileBytes().contains(R"("open":2)"));
    }
    const QByteArray before = fileBytes();
    // Answered, unless the feed let go of the request already.
    f->server.respond(f->server.requestsTo("GET", "/api/widget").at(1).index, json(R"({"open":1})"));
    QVERIFY(f->server.waitForIdle());
    settle();
    QCOMPARE(fileBytes(), before);
    // An unforced tick after the late answer finds nothing pending either: that answer left
    // neither a write nor a reason for one.
    feed->tick(false);
    settle();
    QCOMPARE(fileBytes(), before);
}

void TestWidgetFeed::developmentBuildName()
{
    QGuiApplication::setDesktopFileName(QStringLiteral("co.pelvo.app.dev"));
    feed->tick(false);
    // Set back before the comparison, because a failing QCOMPARE returns from the test and would
    // leave the development name to the tests after it.
    QGuiApplication::setDesktopFileName(QStringLiteral("co.pelvo.app"));
    QCOMPARE(QDir(home.path() + QStringLiteral("/Pelvo/Widget")).entryList(QDir::Files),
             QStringList{QStringLiteral("widget-dev.json")});
}

// What the feed writes is what the widget program reads, through its own reader:
// the server's summary with its numbers as sent (texts among them), then the
// signed-out file, in both builds' names.
void TestWidgetFeed::widgetReadsWhatIsWritten()
{
    // The total comes as the text "12480.50" and the row's amount as the plain number 3510; the
    // reader must take both. The id holds a space and an ampersand, which must arrive unescaped.
    f->server.on("GET", "/api/widget",
                 json(R"({"businessId":"b-7","month":"2026-03","open":"12480.50","openCount":2,"lateCount":1,)"
                      R"("income":38650,"oldest":[{"id":"d 1&2","name":"כרמל עיצובים","dueDate":"2026-02-28",)"
                      R"("open":3510,"daysLate":15}]})"));
    DesktopTest::ready(*f->model);
    feed->tick(true);
    QVERIFY(until([this] { return !feed->busy(); }));
    // The writer and the reader each work out the path on their own, so they are held together
    // here, and their file names for both builds at the end.
    QCOMPARE(WidgetSource::path(), WidgetFeedFile::url());
    PelvoEntry e = WidgetSource::load();
    QCOMPARE(e.state, WidgetState::ok);
    QCOMPARE(e.lang, I18n::lang());
    QVERIFY(e.data);
    // Filled by position: in the row the amount comes before the due date, unlike in the JSON
    // above. The text "12480.50" is expected as 12480.5.
    const WidgetData expected{"b-7", "2026-03", 12480.5, 2, 1, 38650,
                              {WidgetRow{"d 1&2", "כרמל עיצובים", 3510, "2026-02-28", 15}}};
    QVERIFY(*e.data == expected);

    AppModelTest::setPhase(*f->model, Phase::signedOut);
    feed->tick(false);
    e = WidgetSource::load();
    QCOMPARE(e.state, WidgetState::signedOut);
    QVERIFY(!e.data);

    QCOMPARE(WidgetSource::fileName(true), WidgetFeedFile::fileName(true));
    QCOMPARE(WidgetSource::fileName(false), WidgetFeedFile::fileName(false));
}

void TestWidgetFeed::links_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("signedIn");
    // The places the navigator is sent to, in order; "switched" tells whether a request to change
    // the business is expected.
    QTest::addColumn<QStringList>("went");
    QTest::addColumn<bool>("switched");
    const QStringList none;
    QTest::newRow("due") << "mirul://widget/due" << true << QStringList{"due"} << false;
    QTest::newRow("home") << "mirul://widget/home" << true << QStringList{"home"} << false;
    QTest::newRow("home by its first name") << "mirul://widget/lobby" << true << QStringList{"home"} << false;
    QTest::newRow("unknown") << "mirul://widget/whatever" << true << QStringList{"home"} << false;
    QTest::newRow("empty path") << "mirul://widget" << true << QStringList{"home"} << false;
    QTest::newRow("camera") << "mirul://widget/camera" << true << QStringList{"newPhoto"} << false;
    QTest::newRow("doc here") << "mirul://widget/doc?d=d7&b=b1" << true << QStringList{"docs", "doc:d7"} << false;
    QTest::newRow("doc no business") << "mirul://widget/doc?d=d7" << true << QStringList{"docs", "doc:d7"} << false;
    QTest::newRow("doc empty business") << "mirul://widget/doc?d=d7&b=" << true << QStringList{"docs", "doc:d7"} << false;
    // The ready business is b1, so b2 asks the server for a switch first, and no place is opened
    // within the call.
    QTest::newRow("doc other business") << "mirul://widget/doc?d=d7&b=b2" << true << none << true;
    QTest::newRow("doc without d") << "mirul://widget/doc?b=b1" << true << none << false;
    // The missing document decides before the business does: b2 is named here, yet no switch is
    // asked for.
    QTest::newRow("doc empty d") << "mirul://widget/doc?d=&b=b2" << true << none << false;
    QTest::newRow("signed out") << "mirul://widget/due" << false << none << false;
}

void TestWidgetFeed::links()
{
    QFETCH(QString, link);
    QFETCH(bool, signedIn);
    QFETCH(QStringList, went);
    QFETCH(bool, switched);
    AppModel &m = *f->model;
    if (signedIn)
        DesktopTest::ready(m);
    Background background(m, *feed, false);
    QStringList log;
    int windows = 0;
    background.openWindow = [&windows] { ++windows; };
    background.navigator = [&log](WindowPlace place, const QString &id) {
        // Indexed by the number of the WindowPlace value, so the names must stay in the enum's
        // order. A place with an id is logged as "doc:d7", one without as "docs".
        static const QStringList names{"home", "due", "docs", "doc", "wclient", "expenses",
                                       "newExpense", "newPhoto", "received", "folder"};
        log.append(names.at(int(place)) + (id.isEmpty() ? QString() : u':' + id));
    };
    f->server.on("POST", "/api/session/business", json(R"({"ok":true})"));
    background.openWidgetLink(QUrl(link));
    // Holds for every row, also the signed-out one and the links that lead nowhere: the window
    // opens whatever becomes of the link.
    QCOMPARE(windows, 1); // no window shown: a new one is opened
    QCOMPARE(log, went);
    if (switched) {
        QVERIFY(until([this] { return f->count("POST", "/api/session/business") == 1; }));
        QCOMPARE(f->server.requestsTo("POST", "/api/session/business").first().json().value("businessId").toString(),
                 QStringLiteral("b2"));
    } else {
        // Lets a request that should not have been sent arrive before it is counted as absent.
        settle();
        QCOMPARE(f->count("POST", "/api/session/business"), 0);
    }
}

PELVO_TEST_MAIN(TestWidgetFeed)
#include "tst_widgetfeed.moc"
