// The import store over the loopback server on the fake clock: the open run kept
// per business across a fresh model, the reading and committing loops with their
// waits and give-ups, the background poll with its step after a stall, the ranged
// upload's retries and resume, the automatic plan's loop, a declined step-up
// prompt (on a commit, and on each write of the history and the run, against a
// refusal of the same write), what a change of business and a sign-out leave,
// and the copies cleaned.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/FakeClock.h"
#include "Core/data/Multipart.h"
#include "Core/data/SessionStore.h"
#include "Core/ui/import/ImportModel.h"
#include "tests/AppModelTest.h"
#include "tests/HeldFifo.h"
#include "tests/TestClock.h"
#include "tests/TestMain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <functional>
#include <tuple>

using namespace ModelTest;

namespace {

QByteArray stateJson(const QByteArray &id, const QByteArray &status, const QByteArray &extra = {})
{
    return R"({"import":{"id":")" + id + R"(","source":"icount","status":")" + status
           + R"(","counts":{"client":3}},"sourceName":"iCount")" + (extra.isEmpty() ? QByteArray() : "," + extra)
           + "}";
}

// A model signed in to business b1 of user u1 over scripted answers.
struct Host
{
    Fixture f;
    AppModel *app = nullptr;
    QTemporaryDir copies;

    bool open()
    {
        useMemoryDefaults();
        if (!f.start())
            return false;
        scriptOpening(f.server);
        f.server.on("GET", "/api/import/sources",
                    json(R"({"sources":[{"source":"icount","name":"iCount","kind":"api","fields":[{"key":"apiKey","label":"מפתח","secret":true}]}]})"));
        f.server.on("GET", "/api/import", json(R"({"imports":[{"id":"old","source":"sheet","status":"done"}]})"));
        f.server.on("GET", "/api/import/backups", json(R"({"backups":[]})"));
        f.signedIn();
        return remake();
    }
    bool remake()
    {
        app = &f.make();
        m().setCopyFolder(copies.path());
        return until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).business(); });
    }
    ImportModel &m() const { return AppStores::of(*app).feature<ImportModel>(); }
    std::optional<QString> saved() const { return f.store->importId(QStringLiteral("b1")); }
    int posts(const QByteArray &path) const { return f.count("POST", path); }
};

// A file of size bytes (sparse), in dir.
QString sized(const QTemporaryDir &dir, const QString &name, qint64 size)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(size))
        return {};
    return path;
}

using ImportAct = std::function<void(ImportModel &)>;

} // namespace

Q_DECLARE_METATYPE(ImportAct)

class TestImportModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void savedRunAcrossAFreshModel();
    void savedRunRefusedOrUnreachable_data();
    void savedRunRefusedOrUnreachable();
    void loopsWaitAndGiveUp_data();
    void loopsWaitAndGiveUp();
    void backgroundPollStepsAfterAStall();
    void rangedUploadResumes();
    void rangedUploadGivesUp();
    void uploadPathsBySize_data();
    void uploadPathsBySize();
    void planFollowedToItsEnd();
    void planLoopStopsAfterNineFailures();
    void declinedPromptShowsNothing();
    void declinedOrRefusedWrites_data();
    void declinedOrRefusedWrites();
    void connectKeepsOrDropsTheSecrets();
    void switchAndSignOutForget();
    void leftoverCopiesGo();
    void refusedFilesLeaveThePageFree_data();
    void refusedFilesLeaveThePageFree();
    void filesGoAsTheyAreRead();
};

// A run read to "ready" is kept for the business; a fresh model finds it again;
// once done, the key goes and a fresh model holds nothing.
void TestImportModel::savedRunAcrossAFreshModel()
{
    FakeClock clock;
    Host h;
    QVERIFY(h.open());
    h.f.server.on("POST", "/api/import/connect", json(stateJson("r1", "reading")));
    h.f.server.on("POST", "/api/import/r1/step", json(stateJson("r1", "ready")));
    h.f.server.on("GET", "/api/import/r1", json(stateJson("r1", "ready")));
    ImportModel &m = h.m();
    m.start();
    QVERIFY(until([&] { return m.sources().has_value() && !m.history().isEmpty(); }));
    m.setValue(QStringLiteral("icount:apiKey"), QStringLiteral(" k-1 "));
    m.connect(m.sources()->first());
    QVERIFY(until([&] { return m.state() && m.state()->batch.status == u"ready" && !m.looping(); }));
    QCOMPARE(h.saved(), QStringLiteral("r1"));
    QVERIFY(!m.stopped());

    h.app = nullptr;
    QVERIFY(h.remake());
    ImportModel &again = h.m();
    QVERIFY(!again.state());
    again.start();
    QVERIFY(until([&] { return again.state().has_value(); }));
    QCOMPARE(again.state()->batch.id, QStringLiteral("r1"));
    QCOMPARE(h.f.count("GET", "/api/import/r1"), 1);

    // Committed to "done": the key goes.
    h.f.server.on("POST", "/api/import/r1/commit", json(stateJson("r1", "committing")));
    h.f.server.on("POST", "/api/import/r1/commit/step", json(stateJson("r1", "done")));
    again.commit(false, true);
    QVERIFY(until([&] { return again.state()->batch.status == u"done" && !again.looping(); }));
    QCOMPARE(h.saved(), std::nullopt);
    const QJsonObject body = h.f.server.requestsTo("POST", "/api/import/r1/commit").first().json();
    QCOMPARE(body.value("inReports").toBool(), false);
    QCOMPARE(body.value("useBusinessDetails").toBool(), true);
    QVERIFY(h.remake());
    h.m().start();
    QVERIFY(until([&] { return !h.m().history().isEmpty(); }));
    QVERIFY(!h.m().state());
}

void TestImportModel::savedRunRefusedOrUnreachable_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("the server no longer knows it") << true;
    QTest::newRow("the network is down") << false;
}

void TestImportModel::savedRunRefusedOrUnreachable()
{
    QFETCH(bool, refused);
    FakeClock clock;
    Host h;
    QVERIFY(h.open());
    h.f.store->setImportId(QStringLiteral("b1"), QStringLiteral("gone"));
    if (refused)
        h.f.server.on("GET", "/api/import/gone", ScriptedReply::error(404, "not_found", "אין כזה"));
    else
        h.f.server.on("GET", "/api/import/gone", ScriptedReply::closeConnection());
    ImportModel &m = h.m();
    m.start();
    if (refused) {
        QVERIFY(until([&] { return !m.history().isEmpty(); }));
        QCOMPARE(m.loadError(), std::nullopt);
        QCOMPARE(h.saved(), std::nullopt);
    } else {
        QVERIFY(until([&] { return m.loadError().has_value(); }));
        QVERIFY(m.history().isEmpty());
        QCOMPARE(h.saved(), QStringLiteral("gone"));
        m.start(); // the retry asks again
        QVERIFY(until([&] { return h.f.count("GET", "/api/import/gone") >= 2; }));
    }
    QVERIFY(!m.state());
}

void TestImportModel::loopsWaitAndGiveUp_data()
{
    QTest::addColumn<bool>("committing");
    QTest::addColumn<int>("failures");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("givesUp");
    QTest::newRow("reading: three network failures, then a success") << false << 3 << QByteArray("network") << 400 << false;
    QTest::newRow("reading: eight time-outs") << false << 8 << QByteArray("timeout") << 400 << true;
    QTest::newRow("reading: a 503 without a transient code") << false << 1 << QByteArray("busy") << 503 << false;
    QTest::newRow("reading: a 500 stops at once") << false << 1 << QByteArray("boom") << 500 << true;
    QTest::newRow("committing: eight failures") << true << 8 << QByteArray("import_retry") << 409 << true;
}

// Transient failures wait 2, 4, 6, 8, 10, 10, 10 s; the eighth in a row gives up.
void TestImportModel::loopsWaitAndGiveUp()
{
    QFETCH(bool, committing);
    QFETCH(int, failures);
    QFETCH(QByteArray, code);
    QFETCH(int, status);
    QFETCH(bool, givesUp);
    FakeClock clock;
    Host h;
    QVERIFY(h.open());
    const QByteArray step = committing ? "/api/import/r1/commit/step" : "/api/import/r1/step";
    QList<ScriptedReply> fails;
    for (int i = 0; i < failures; ++i)
        fails.append(ScriptedReply::error(status, QString::fromLatin1(code), QStringLiteral("השרת עסוק")));
    h.f.server.on("POST", "/api/import/connect", json(stateJson("r1", "reading")));
    if (committing) {
        h.f.server.on("POST", "/api/import/r1/step", json(stateJson("r1", "ready")));
        h.f.server.on("POST", "/api/import/r1/commit", json(stateJson("r1", "committing")));
    }
    h.f.server.queue("POST", step, fails);
    h.f.server.on("POST", step, json(stateJson("r1", committing ? "done" : "ready")));
    ImportModel &m = h.m();
    m.start();
    QVERIFY(until([&] { return m.sources().has_value(); }));
    m.setValue(QStringLiteral("icount:apiKey"), QStringLiteral("k"));
    m.connect(m.sources()->first());
    if (committing) {
        QVERIFY(until([&] { return m.state() && m.state()->batch.status == u"ready" && !m.busy(); }));
        m.commit(true, true);
    }
    const QList<int> waits{2, 4, 6, 8, 10, 10, 10};
    for (int i = 0; i < failures; ++i) {
        QVERIFY(until([&] { return h.posts(step) == i + 1; }));
        if (i == 7 || status == 500)
            break;
        if (!committing)
            QVERIFY(until([&] { return m.err() == QStringLiteral("השרת עסוק"); }));
        QVERIFY(TestClock::waiting(clock, std::chrono::seconds(waits[i])));
        clock.advance(std::chrono::milliseconds(waits[i] * 1000 - 100));
        settle();
        QCOMPARE(h.posts(step), i + 1); // not before its wait
        clock.advance(std::chrono::milliseconds(100));
    }
    if (givesUp) {
        // The loop's task ends just after it says it stopped.
        QVERIFY(until([&] { return m.stopped() && !m.looping(); }));
        if (committing) {
            QVERIFY(toastIs(*h.app, QStringLiteral("השרת עסוק")));
            QCOMPARE(m.err(), std::nullopt);
        } else {
            QCOMPARE(m.err(), QStringLiteral("השרת עסוק"));
        }
        settle();
        QCOMPARE(h.posts(step), std::min(failures, 8));
    } else {
        // The pass's answer draws the state; the loop clears the line when it resumes.
        QVERIFY(until([&] { return m.state()->batch.status == u"ready" && !m.err(); }));
        QVERIFY(!m.stopped());
    }
}

// While the server works alone the store polls every 2 s; after more than 45 s
// without change it asks for a step, and the count starts again.
void TestImportModel::backgroundPollStepsAfterAStall()
{
    FakeClock clock;
    Host h;
    QVERIFY(h.open());
    h.f.server.on("POST", "/api/import/connect", json(stateJson("r1", "reading", R"("background":true)")));
    h.f.server.on("GET", "/api/import/r1", json(stateJson("r1", "reading", R"("background":true)")));
    h.f.server.on("POST", "/api/import/r1/step", json(stateJson("r1", "reading", R"("background":true)")));
    ImportModel &m = h.m();
    m.start();
    QVERIFY(until([&] { return m.sources().has_value(); }));
    m.setValue(QStringLiteral("icount:apiKey"), QStringLiteral("k"));
    m.connect(m.sources()->first());
    QVERIFY(until([&] { return m.looping(); }));
    for (int i = 1; i <= 22; ++i) {
        QVERIFY(TestClock::advance(clock, std::chrono::seconds(2))); // once the answer is taken and the next wait begun
        QVERIFY(until([&] { return h.f.count("GET", "/api/import/r1") == i; }));
    }
    QCOMPARE(h.posts("/api/import/r1/step"), 0);
    QVERIFY(TestClock::advance(clock, std::chrono::seconds(2))); // 46 s: a step instead of a poll
    QVERIFY2(until([&] { return h.posts("/api/import/r1/step") == 1; }),
             qPrintable(QString::number(h.f.count("GET", "/api/import/r1")) + u' ' + QString::number(clock.now().count())));
    QCOMPARE(h.f.count("GET", "/api/import/r1"), 22);
    QVERIFY(TestClock::advance(clock, std::chrono::seconds(2)));
    QVERIFY(until([&] { return h.f.count("GET", "/api/import/r1") == 23; }));
    m.reset();
    QVERIFY(!m.looping());
    QCOMPARE(h.saved(), std::nullopt);
}

// A large backup goes by the ranged upload: a broken transfer waits, asks where the
// upload stands and goes on from there with a Content-Range; the copy goes after.
void TestImportModel::rangedUploadResumes()
{
    FakeClock clock;
    Host h;
    QVERIFY(h.open());
    QTemporaryDir dir;
    const QString file = sized(dir, QStringLiteral("big.zip"), ImportModel::LARGE + 1);
    QVERIFY(!file.isEmpty());
    const QByteArray bucket = h.f.server.baseUrl().toUtf8() + "/bucket/u1";
    h.f.server.on("POST", "/api/import/upload/start", json(R"({"import":{"id":"u1"},"uploadUrl":")" + bucket + "\"}"));
    h.f.server.queue("PUT", "/bucket/u1", {ScriptedReply::error(500, "storage", "x")});
    h.f.server.on("PUT", "/bucket/u1", ScriptedReply::bytes(200, QByteArray(), "text/plain"));
    h.f.server.on("POST", "/api/import/u1/upload/resume",
                  json(R"({"uploadUrl":")" + bucket + R"(","have":1000,"size":)" + QByteArray::number(ImportModel::LARGE + 1)
                       + R"(,"complete":false})"));
    h.f.server.on("POST", "/api/import/u1/upload/done", json(stateJson("u1", "ready")));
    ImportModel &m = h.m();
    m.sendBackup(file, QStringLiteral("morning-backup.zip"), false);
    QVERIFY(m.busy());
    QCOMPARE(m.sending(), 0.0);
    QVERIFY(until([&] { return h.f.count("PUT", "/bucket/u1") == 1; }));
    QVERIFY(TestClock::waiting(clock, std::chrono::seconds(2))); // the failure read and the pause begun
    QCOMPARE(h.posts("/api/import/u1/upload/resume"), 0);
    clock.advance(std::chrono::seconds(2));
    QVERIFY(until([&] { return m.state().has_value(); }));
    QCOMPARE(h.f.count("PUT", "/bucket/u1"), 2);
    const RecordedRequest second = h.f.server.requestsTo("PUT", "/bucket/u1").last();
    QCOMPARE(second.header("Content-Range"),
             "bytes 1000-" + QByteArray::number(ImportModel::LARGE) + "/" + QByteArray::number(ImportModel::LARGE + 1));
    QVERIFY(!second.hasHeader("Cookie"));
    QCOMPARE(m.sending(), std::nullopt);
    QVERIFY(!m.busy());
    QVERIFY(QFile::exists(file)); // not a copy of the store's: kept
    QCOMPARE(h.saved(), QStringLiteral("u1"));
}

// Transfers that keep failing: nine in all, then the cut-off message and the copy
// kept as unsent; a reset lets it go and deletes it.
void TestImportModel::rangedUploadGivesUp()
{
    FakeClock clock;
    Host h;
    QVERIFY(h.open());
    const QString copy = sized(h.copies, QStringLiteral("upload-1.zip"), ImportModel::LARGE + 10);
    const QByteArray bucket = h.f.server.baseUrl().toUtf8() + "/bucket/u2";
    h.f.server.on("POST", "/api/import/upload/start", json(R"({"import":{"id":"u2"},"uploadUrl":")" + bucket + "\"}"));
    h.f.server.on("PUT", "/bucket/u2", ScriptedReply::error(503, "storage", "x"));
    h.f.server.on("POST", "/api/import/u2/upload/resume", ScriptedReply::error(500, "boom", "x"));
    ImportModel &m = h.m();
    m.sendBackup(copy, QStringLiteral("morning-backup.zip"), true);
    const QList<int> waits{2, 4, 6, 8, 10, 12, 14, 15};
    for (int i = 0; i < 8; ++i) {
        QVERIFY(until([&] { return h.f.count("PUT", "/bucket/u2") == i + 1; }));
        QVERIFY(TestClock::advance(clock, std::chrono::seconds(waits[i])));
    }
    QVERIFY(until([&] { return !m.busy(); }));
    QCOMPARE(h.f.count("PUT", "/bucket/u2"), 9);
    QCOMPARE(h.posts("/api/import/u2/upload/resume"), 8);
    QCOMPARE(m.err(), QStringLiteral("החיבור נקטע בזמן ההעלאה. בודקים את האינטרנט ומנסים שוב."));
    QCOMPARE(m.unsent(), copy);
    QVERIFY(QFile::exists(copy));
    m.reset();
    QCOMPARE(m.unsent(), std::nullopt);
    QVERIFY(!QFile::exists(copy));
}

void TestImportModel::uploadPathsBySize_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("ranged");
    QTest::newRow("a uniform-structure ZIP at the threshold: one request")
        << "openformat" << "export.zip" << ImportModel::LARGE << false;
    QTest::newRow("one byte more, the suffix in capitals: copied and ranged")
        << "openformat" << "EXPORT.ZIP" << ImportModel::LARGE + 1 << true;
    QTest::newRow("a large spreadsheet: one request all the same") << "sheet" << "big.csv" << ImportModel::LARGE + 1
                                                                    << false;
}

void TestImportModel::uploadPathsBySize()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(bool, ranged);
    FakeClock clock;
    Host h;
    QVERIFY(h.open());
    QTemporaryDir dir;
    const QString file = sized(dir, name, size);
    const QByteArray bucket = h.f.server.baseUrl().toUtf8() + "/bucket/u3";
    h.f.server.on("POST", "/api/import/upload", json(stateJson("s1", "ready")));
    h.f.server.on("POST", "/api/import/upload/start", json(R"({"import":{"id":"u3"},"uploadUrl":")" + bucket + "\"}"));
    h.f.server.on("PUT", "/bucket/u3", ScriptedReply::bytes(201, QByteArray(), "text/plain"));
    h.f.server.on("POST", "/api/import/u3/upload/done", json(stateJson("u3", "ready")));
    ImportModel &m = h.m();
    m.upload(source, QString(), {Picked{QUrl::fromLocalFile(file), name}});
    QVERIFY(until([&] { return m.state().has_value() && !m.busy(); }));
    QCOMPARE(h.f.count("PUT", "/bucket/u3"), ranged ? 1 : 0);
    const auto forms = h.f.server.requestsTo("POST", "/api/import/upload");
    QCOMPARE(forms.size(), ranged ? 0 : 1);
    if (!ranged)
        QCOMPARE(forms.first().target, "/api/import/upload?source=" + source.toUtf8()); // no kind when blank
    QCOMPARE(QDir(h.copies.path()).entryList(QDir::Files), QStringList()); // the copy went
    QVERIFY(QFile::exists(file));
}

// A plan answered by an upload is saved for the user, followed to its end with a
// step after each answer of a server not working alone, then marked finished and
// told; the businesses are read again.
void TestImportModel::planFollowedToItsEnd()
{
    FakeClock clock;
    Host h;
    QVERIFY(h.open());
    h.f.server.on("POST", "/api/import/upload",
                  json(R"({"auto":{"items":[{"business":"b1","name":"א","import":"i1","status":"reading"},{"business":"b9","name":"ב","created":true,"import":"i2","status":"reading"}],"notes":["שכר"],"source":"sumit"}})"));
    h.f.server.queue("POST", "/api/import/auto",
                     {json(R"({"items":[{"state":{"status":"reading","counts":{"client":2}}},{"state":{"status":"committing"}}],"background":false})"),
                      json(R"({"items":[{"state":{"status":"done"}},{"state":{"status":"failed"},"upload":{"held":true,"error":"חסר"}}],"background":false})")});
    QTemporaryDir dir;
    const QString file = sized(dir, QStringLiteral("sumit.zip"), 100);
    ImportModel &m = h.m();
    const int reads = h.f.count("GET", "/api/businesses");
    m.upload(QStringLiteral("openformat"), QString(), {Picked{QUrl::fromLocalFile(file), QStringLiteral("sumit.zip")}});
    QVERIFY(until([&] { return m.autoPlan() && m.autoPlan()->finished; }));
    QCOMPARE(h.posts("/api/import/auto"), 2);
    const QJsonObject second = h.f.server.requestsTo("POST", "/api/import/auto").last().json();
    QCOMPARE(second.value("step").toBool(), true);
    QVERIFY(!m.state());
    QVERIFY(m.autoPlan()->items[1].held);
    QVERIFY(toastIs(*h.app, QStringLiteral("הגיבוי מ-SUMIT יובא")));
    h.app->toastAction();
    QVERIFY(m.openAsk());
    QVERIFY(until([&] { return h.f.count("GET", "/api/businesses") >= reads + 2; }));
    const std::optional<QString> stored = h.f.store->importAuto(QStringLiteral("account:u1"));
    QVERIFY(stored && stored->contains(u"\"finished\":true"));
    m.finishAuto();
    QCOMPARE(m.autoPlan(), std::nullopt);
    QCOMPARE(h.f.store->importAuto(QStringLiteral("account:u1")), std::nullopt);
}

// Nine failed requests in a row stop the loop with nothing shown; the plan stays.
void TestImportModel::planLoopStopsAfterNineFailures()
{
    FakeClock clock;
    Host h;
    QVERIFY(h.open());
    h.f.store->setImportAuto(QStringLiteral("account:u1"),
                             QStringLiteral(R"({"items":[{"business":"b1","import":"i1","status":"reading"}],"source":"ezcount"})"));
    h.f.server.on("POST", "/api/import/auto", ScriptedReply::error(500, "boom", "נפל"));
    ImportModel &m = h.m();
    m.start();
    QVERIFY(until([&] { return m.autoLooping(); }));
    for (int i = 1; i <= 9; ++i) {
        QVERIFY(until([&] { return h.posts("/api/import/auto") == i; }));
        if (i == 9)
            break; // the ninth refusal ends the loop with no wait
        QVERIFY(TestClock::advance(clock, std::chrono::seconds(2))); // once the refusal is taken and the wait begun
    }
    QVERIFY(until([&] { return !m.autoLooping(); }));
    settle();
    QCOMPARE(h.posts("/api/import/auto"), 9);
    QVERIFY(m.autoPlan() && !m.autoPlan()->finished);
    QCOMPARE(toastText(*h.app), QStringLiteral("<none>"));
}

// A password prompt declined during a commit: no toast, the run stays ready.
void TestImportModel::declinedPromptShowsNothing()
{
    FakeClock clock;
    Host h;
    QVERIFY(h.open());
    h.f.store->setImportId(QStringLiteral("b1"), QStringLiteral("r1"));
    h.f.server.on("GET", "/api/import/r1", json(stateJson("r1", "ready")));
    h.f.server.on("POST", "/api/import/r1/commit", ScriptedReply::error(403, "password_step_required", "סיסמה"));
    ImportModel &m = h.m();
    m.start();
    QVERIFY(until([&] { return m.state().has_value(); }));
    m.commit(false, true);
    QVERIFY(until([&] { return h.app->pwAsk() != nullptr; }));
    h.app->pwAsk()->result.complete(false);
    AppModelTest::setPwAsk(*h.app, nullptr);
    QVERIFY(until([&] { return !m.busy(); }));
    QCOMPARE(toastText(*h.app), QStringLiteral("<none>"));
    QCOMPARE(m.state()->batch.status, QStringLiteral("ready"));
    QCOMPARE(h.posts("/api/import/r1/commit"), 1);
}

void TestImportModel::declinedOrRefusedWrites_data()
{
    QTest::addColumn<ImportAct>("act");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("declined"); // else refused in the server's words
    QTest::addColumn<bool>("withRun");  // else the page shows the history

    const QList<std::tuple<const char *, ImportAct, QByteArray, QByteArray, bool>> writes{
        {"undo", [](ImportModel &m) { m.undo(QStringLiteral("old")); }, "POST", "/api/import/old/undo", false},
        {"import again", [](ImportModel &m) { m.importAgain(QStringLiteral("bk1")); }, "POST",
         "/api/import/backups/bk1/import", false},
        {"drop a backup", [](ImportModel &m) { m.dropBackup(QStringLiteral("bk1")); }, "DELETE",
         "/api/import/backups/bk1", false},
        {"cancel the run", [](ImportModel &m) { m.cancel(); }, "POST", "/api/import/r1/cancel", true},
    };
    for (const auto &[name, act, method, path, withRun] : writes) {
        QTest::addRow("%s, declined", name) << act << method << path << true << withRun;
        QTest::addRow("%s, refused", name) << act << method << path << false << withRun;
    }
}

// A declined step-up prompt says nothing, a refusal says the server's words; after
// either the history is read again, and a run asked to be cancelled is dropped
// here whether the server was asked or not.
void TestImportModel::declinedOrRefusedWrites()
{
    QFETCH(ImportAct, act);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(bool, declined);
    QFETCH(bool, withRun);

    FakeClock clock;
    Host h;
    QVERIFY(h.open());
    if (withRun) {
        h.f.store->setImportId(QStringLiteral("b1"), QStringLiteral("r1"));
        h.f.server.on("GET", "/api/import/r1", json(stateJson("r1", "ready")));
    }
    h.f.server.on(method, path,
                  declined ? ScriptedReply::error(403, "password_step_required", "סיסמה")
                           : ScriptedReply::error(409, "import_busy", "ייבוא אחר רץ עכשיו"));
    ImportModel &m = h.m();
    m.start();
    QVERIFY(until([&] { return withRun ? m.state().has_value() : !m.history().isEmpty(); }));
    QVERIFY(settle());
    const int historyReads = h.f.count("GET", "/api/import");
    act(m);
    if (declined) {
        QVERIFY(until([&] { return h.app->pwAsk() != nullptr; }));
        h.app->pwAsk()->result.complete(false);
        AppModelTest::setPwAsk(*h.app, nullptr);
    }
    QVERIFY(until([&] { return h.f.count("GET", "/api/import") > historyReads; }));
    QVERIFY(settle());
    QCOMPARE(toastText(*h.app), declined ? QStringLiteral("<none>") : QStringLiteral("ייבוא אחר רץ עכשיו"));
    QCOMPARE(h.f.count(method, path), 1);
    QVERIFY(!m.busy());
    QVERIFY(!m.state());
}

// A refused connection keeps the typed values and shows the message on the
// error line; a blank value sends nothing; a success drops the source's values.
void TestImportModel::connectKeepsOrDropsTheSecrets()
{
    FakeClock clock;
    Host h;
    QVERIFY(h.open());
    h.f.server.queue("POST", "/api/import/connect", {ScriptedReply::error(422, "import_auth", "המפתח לא התקבל")});
    h.f.server.on("POST", "/api/import/connect", json(stateJson("r1", "ready")));
    ImportModel &m = h.m();
    m.start();
    QVERIFY(until([&] { return m.sources().has_value(); }));
    const ImportSource src = m.sources()->first();
    m.setValue(QStringLiteral("icount:apiKey"), QStringLiteral(" \n "));
    m.connect(src);
    QVERIFY(!m.busy());
    m.setValue(QStringLiteral("icount:apiKey"), QStringLiteral(" key "));
    m.setValue(QStringLiteral("other:x"), QStringLiteral("stays"));
    m.connect(src);
    QVERIFY(until([&] { return m.err().has_value() && !m.busy(); }));
    QCOMPARE(*m.err(), QStringLiteral("המפתח לא התקבל"));
    QCOMPARE(m.values().value(QStringLiteral("icount:apiKey")), QStringLiteral(" key "));
    m.connect(src);
    QVERIFY(until([&] { return m.state().has_value(); }));
    const QJsonObject body = h.f.server.requestsTo("POST", "/api/import/connect").last().json();
    QCOMPARE(body.value("credentials").toObject().value("apiKey").toString(), QStringLiteral("key"));
    QVERIFY(!m.values().contains(QStringLiteral("icount:apiKey")));
    QCOMPARE(m.values().value(QStringLiteral("other:x")), QStringLiteral("stays"));
}

// A change of business stops the loops and forgets the run, the typed secrets and
// the unsent copy (deleted); the plan is read again from the user's key. Signing
// out forgets all of it too.
void TestImportModel::switchAndSignOutForget()
{
    FakeClock clock;
    Host h;
    QVERIFY(h.open());
    h.f.store->setImportId(QStringLiteral("b1"), QStringLiteral("r1"));
    h.f.store->setImportAuto(QStringLiteral("account:u1"),
                             QStringLiteral(R"({"items":[{"business":"b1","import":"i1","status":"done"}],"finished":true})"));
    h.f.server.on("GET", "/api/import/r1", json(stateJson("r1", "reading", R"("background":true)")));
    ImportModel &m = h.m();
    m.start();
    QVERIFY(until([&] { return m.state().has_value() && m.looping() && m.autoPlan().has_value(); }));
    m.setValue(QStringLiteral("icount:apiKey"), QStringLiteral("secret"));
    const QString copy = sized(h.copies, QStringLiteral("upload-2.zip"), 10);
    h.f.server.on("POST", "/api/import/upload", ScriptedReply::error(500, "boom", "נכשל"));
    m.sendBackup(copy, QStringLiteral("morning-backup.zip"), true);
    QVERIFY(until([&] { return m.unsent().has_value(); }));

    h.app->forgetIta(); // what a change of business and a sign-out run
    QVERIFY(!m.state() && !m.looping() && !m.sources() && m.values().isEmpty() && !m.autoPlan() && !m.unsent());
    QVERIFY(!QFile::exists(copy));
    QCOMPARE(h.saved(), QStringLiteral("r1")); // the business's own key stays for its return
    QVERIFY(h.f.store->importAuto(QStringLiteral("account:u1")).has_value());
    m.start();
    QVERIFY(until([&] { return m.autoPlan().has_value(); }));
}

// Upload copies an earlier run left behind are deleted when the store is made.
void TestImportModel::leftoverCopiesGo()
{
    useMemoryDefaults();
    const QString folder = AppModel::dataFolder(QStringLiteral("import-upload"));
    QVERIFY(!folder.isEmpty());
    QVERIFY(QDir().mkpath(folder));
    const QString left = QDir(folder).filePath(QStringLiteral("upload-old.zip"));
    const QString other = QDir(folder).filePath(QStringLiteral("keep.txt"));
    for (const QString &path : {left, other}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    Fixture f;
    QVERIFY(f.start());
    f.make();
    QVERIFY(until([&] { return !QFile::exists(left); }));
    QVERIFY(QFile::exists(other));
    QFile::remove(other);
}

void TestImportModel::refusedFilesLeaveThePageFree_data()
{
    QTest::addColumn<QString>("source"); // empty: sent as a backup (sendBackup)
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // fifo, fifo link, device, or sized
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("afterAGoodFile");
    QTest::addColumn<QString>("err");
    const QString unread = QStringLiteral("לא הצלחנו לקרוא את הקובץ מהמכשיר. בחרו אותו שוב.");
    const QString backupUnread = QStringLiteral("לא הצלחנו לקרוא את קובץ הגיבוי מהמכשיר. מתחילים שוב.");
    const qint64 file = ImportModel::MAX_FILE_BYTES;
    const qint64 backup = ImportModel::MAX_BACKUP_BYTES;
    QTest::newRow("a FIFO as a spreadsheet") << "sheet" << "clients.csv" << "fifo" << qint64(0) << false << unread;
    QTest::newRow("a link to a FIFO") << "sheet" << "clients.csv" << "fifo link" << qint64(0) << false << unread;
    QTest::newRow("a device that never ends") << "sheet" << "zero" << "device" << qint64(0) << false << unread;
    QTest::newRow("a FIFO named as an archive") << "openformat" << "export.zip" << "fifo" << qint64(0) << false
                                                << unread;
    QTest::newRow("the second of two files a FIFO") << "openformat" << "BKMVDATA.TXT" << "fifo" << qint64(0) << true
                                                    << unread;
    QTest::newRow("a backup for its product a FIFO") << "ezcount-backup" << "ezcount.zip" << "fifo" << qint64(0)
                                                     << false << unread;
    QTest::newRow("a spreadsheet a byte over its limit")
        << "sheet" << "huge.csv" << "sized" << file + 1 << false << QStringLiteral("הקובץ huge.csv גדול מ-100MB");
    QTest::newRow("a second file over the limit") << "openformat" << "BKMVDATA.TXT" << "sized" << file + 1 << true
                                                  << QStringLiteral("הקובץ BKMVDATA.TXT גדול מ-100MB");
    QTest::newRow("an archive a byte over its limit")
        << "openformat" << "EXPORT.ZIP" << "sized" << backup + 1 << false << QStringLiteral("הקובץ EXPORT.ZIP גדול מ-2GB");
    QTest::newRow("a backup that is a FIFO") << "" << "morning-backup.zip" << "fifo" << qint64(0) << false
                                             << backupUnread;
    QTest::newRow("a backup a byte over its limit") << "" << "morning-backup.zip" << "sized" << backup + 1 << false
                                                    << QStringLiteral("הקובץ morning-backup.zip גדול מ-2GB");
}

// What is no regular file, or is over its limit, is refused from the pool at
// once and unread: the page is free again with the message, nothing is sent or
// copied, and nothing is left running that would keep the program from quitting.
void TestImportModel::refusedFilesLeaveThePageFree()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(qint64, size);
    QFETCH(bool, afterAGoodFile);
    QFETCH(QString, err);
    QTemporaryDir dir;
    TestFiles::HeldFifo fifo(dir.filePath(kind == u"fifo" ? name : QStringLiteral("pipe")));
    QVERIFY(fifo.made());
    FakeClock clock;
    Host h;
    QVERIFY(h.open());
    h.f.server.on("POST", "/api/import/upload", json(stateJson("s1", "ready")));
    QString path = dir.filePath(name);
    if (kind == u"fifo") {
        QCOMPARE(fifo.path(), path);
    } else if (kind == u"fifo link") {
        QVERIFY(QFile::link(fifo.path(), path));
    } else if (kind == u"device") {
        path = QStringLiteral("/dev/zero");
    } else {
        QVERIFY(!sized(dir, name, size).isEmpty()); // sparse: nothing to read
    }
    QList<Picked> picks;
    if (afterAGoodFile) {
        const QString ini = dir.filePath(QStringLiteral("INI.TXT"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("A000");
        picks.append(Picked{QUrl::fromLocalFile(ini), QStringLiteral("INI.TXT")});
    }
    picks.append(Picked{QUrl::fromLocalFile(path), name});
    ImportModel &m = h.m();
    if (source.isEmpty())
        m.sendBackup(path, name, false);
    else
        m.upload(source, QString(), picks);
    QVERIFY(m.busy());
    QVERIFY(!fifo.rescued()); // the call returned at once
    QVERIFY(until([&] { return !m.busy(); }));
    QCOMPARE(m.err(), err);
    QVERIFY(!fifo.rescued());
    QVERIFY(!m.state());
    QVERIFY(h.f.server.waitForIdle());
    QCOMPARE(h.posts("/api/import/upload"), 0);
    QCOMPARE(h.posts("/api/import/upload/start"), 0);
    QCOMPARE(QDir(h.copies.path()).entryList(QDir::Files), QStringList());
    // The program can quit: the store shuts down and no pool thread is left waiting.
    h.app = nullptr;
    h.f.model.reset();
    QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
    QVERIFY(!fifo.rescued());
}

// Picked files and a backup go as they are read from disk, in one form request
// byte for byte; a request sent again after a password prompt carries them whole
// once more.
void TestImportModel::filesGoAsTheyAreRead()
{
    FakeClock clock;
    Host h;
    QVERIFY(h.open());
    QTemporaryDir dir;
    const auto write = [&dir](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? f.fileName() : QString();
    };
    QByteArray data(3 * 1024 * 1024 + 7, Qt::Uninitialized); // several of the network layer's pieces
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char((i * 29 + i / 1021) & 0xFF);
    data.replace(5000, 13, "\r\n------mirul");
    const QString ini = write(QStringLiteral("INI.TXT"), "A000 header\r\n");
    const QString bkmv = write(QStringLiteral("BKMVDATA.TXT"), data);
    QVERIFY(!ini.isEmpty() && !bkmv.isEmpty());
    const auto sentAs = [](const RecordedRequest &r, const Http::Files &files) {
        const auto match = QRegularExpression("^multipart/form-data; boundary=(----mirul[0-9a-f]{32})$")
                               .match(QString::fromLatin1(r.header("Content-Type")));
        return match.hasMatch() && r.body == multipartBody(match.captured(1), "file", files);
    };

    h.f.server.queue("POST", "/api/import/upload", {ScriptedReply::error(403, "password_step_required", "סיסמה")});
    h.f.server.on("POST", "/api/import/upload", json(stateJson("s1", "ready")));
    ImportModel &m = h.m();
    m.upload(QStringLiteral("openformat"), QString(),
             {Picked{QUrl::fromLocalFile(ini), QStringLiteral("INI.TXT")},
              Picked{QUrl::fromLocalFile(bkmv), QStringLiteral("BKMVDATA.TXT")}});
    QVERIFY(until([&] { return h.app->pwAsk() != nullptr; }));
    h.app->pwAsk()->result.complete(true);
    AppModelTest::setPwAsk(*h.app, nullptr);
    QVERIFY(until([&] { return m.state().has_value() && !m.busy(); }));
    const QList<RecordedRequest> forms = h.f.server.requestsTo("POST", "/api/import/upload");
    QCOMPARE(forms.size(), 2);
    const Http::Files both{{QStringLiteral("INI.TXT"), "A000 header\r\n"}, {QStringLiteral("BKMVDATA.TXT"), data}};
    for (const RecordedRequest &r : forms)
        QVERIFY(sentAs(r, both));

    // A backup within the threshold: one request, from disk.
    const QString copy = write(QStringLiteral("backup.zip"), data);
    m.sendBackup(copy, QStringLiteral("morning-backup.zip"), false);
    QVERIFY(until([&] { return h.posts("/api/import/upload") == 3 && !m.busy(); }));
    const RecordedRequest backup = h.f.server.requestsTo("POST", "/api/import/upload").last();
    QCOMPARE(backup.target, QByteArray("/api/import/upload?source=openformat"));
    QVERIFY(sentAs(backup, {{QStringLiteral("morning-backup.zip"), data}}));
    QVERIFY(!m.err());
}

PELVO_TEST_MAIN(TestImportModel)
#include "tst_importmodel.moc"
