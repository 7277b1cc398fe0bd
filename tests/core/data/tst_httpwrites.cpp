// Writes: the refusal inside a peek, the busy count and its quiet paths.

#include "core/data/HttpTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/NotRecalled.h"
#include "Core/data/Peek.h"
#include "Core/data/Quiet.h"

#include <QSignalSpy>

using namespace std::chrono_literals;

class TestHttpWrites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quietPaths_data();
    void quietPaths();
    void countedWhileRunning();
    void failedWriteGivesTheCountBack();
    void quietCallsAreNotCounted();
    void writesRefuseInsidePeek();
    void notifiesOnlyOnChange();
    void requestsOutliveTheirTransport();
};

void TestHttpWrites::quietPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("quiet");
    QTest::newRow("measure") << "/api/measure?x=1" << true;
    QTest::newRow("recent") << "/api/clients/5/recent" << true;
    QTest::newRow("import auto") << "/api/import/auto" << true;
    QTest::newRow("alerts seen") << "/api/alerts/seen" << true;
    QTest::newRow("alerts opened") << "/api/alerts/opened?a=b" << true;
    QTest::newRow("shared") << "/api/documents/4/shared" << true;
    QTest::newRow("import step") << "/api/import/7/step" << true;
    QTest::newRow("import commit step") << "/api/import/7/commit/step" << true;
    QTest::newRow("import upload resume") << "/api/import/7/upload/resume" << true;
    QTest::newRow("import item step") << "/api/import/7/items/step" << false;
    QTest::newRow("import itself") << "/api/import/7" << false;
    QTest::newRow("step elsewhere") << "/api/setup/7/step" << false;
    QTest::newRow("recent in the query") << "/api/clients?x=/recent" << false;
    QTest::newRow("client") << "/api/clients/5" << false;
    QTest::newRow("recently") << "/api/clients/recently" << false;
}

void TestHttpWrites::quietPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, quiet);
    QCOMPARE(Http::busyQuiet(path), quiet);
}

void TestHttpWrites::countedWhileRunning()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("*", "/api/clients/*", ScriptedReply::never());
    f.server.on("*", "/api/measure", ScriptedReply::never());
    QCOMPARE(NetBusy::shared().count(), 0);

    Task<JObj> a = f.http->post("/api/clients/1", obj({{"a", 1}}));
    // Raised before the request goes out.
    QCOMPARE(NetBusy::shared().count(), 1);
    Task<JObj> b = f.http->put("/api/clients/2", obj({{"a", 1}}));
    Task<JObj> quiet = f.http->post("/api/measure", obj({{"e", "x"}}));
    QCOMPARE(NetBusy::shared().count(), 2);
    QVERIFY(f.server.waitForRequests(3));

    QVERIFY(f.server.respond(0, ScriptedReply::json(200, "{}")));
    Async::waitFor(std::move(a));
    QVERIFY(busyReturnsTo(1));
    QVERIFY(f.server.respond(1, ScriptedReply::json(200, "{}")));
    QVERIFY(f.server.respond(2, ScriptedReply::json(200, "{}")));
    Async::waitFor(std::move(b));
    Async::waitFor(std::move(quiet));
    QVERIFY(busyReturnsTo(0));
}

void TestHttpWrites::failedWriteGivesTheCountBack()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.http->setTransferTimeout(200ms);
    f.server.on("POST", "/api/a", ScriptedReply::error(422, "bad", "x"));
    f.server.on("POST", "/api/b", ScriptedReply::closeConnection());
    f.server.on("POST", "/api/c", ScriptedReply::never());
    f.server.on("POST", "/api/d", ScriptedReply::json(200, "{}").after(100));

    QVERIFY(apiError(f.http->post("/api/a")));
    QVERIFY(apiError(f.http->post("/api/b")));
    QVERIFY(apiError(f.http->post("/api/c")));
    Task<JObj> cancelled = f.http->post("/api/d");
    cancelled.cancel();
    QVERIFY(failsWith<CancelledError>(std::move(cancelled)));
    // A file download is counted the same way.
    f.server.on("POST", "/api/e", ScriptedReply::error(500, "x", "y"));
    QVERIFY(apiError(f.http->postFile("/api/e", obj({}))));
    QVERIFY(busyReturnsTo(0));
}

void TestHttpWrites::quietCallsAreNotCounted()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("*", "/api/documents/*", ScriptedReply::never());

    QSignalSpy changes(&NetBusy::shared(), &NetBusy::countChanged);
    auto write = Quiet::active.withValue(true, [&f] { return f.http->post("/api/documents/1/issue"); });
    auto file = Quiet::active.withValue(true, [&f] { return f.http->postFile("/api/documents/1/pdf", obj({})); });
    QVERIFY(f.server.waitForRequests(2));
    QCOMPARE(NetBusy::shared().count(), 0);
    f.server.respond(0, ScriptedReply::json(200, "{}"));
    f.server.respond(1, ScriptedReply::bytes(200, "%PDF", "application/pdf"));
    Async::waitFor(std::move(write));
    Async::waitFor(std::move(file));
    Async::drain();
    QVERIFY(f.server.waitForIdle());
    QCOMPARE(changes.count(), 0);

    // Reads, public reads and getFile are never counted.
    f.server.on("GET", "/api/x", ScriptedReply::json(200, "{}"));
    Task<JObj> read = f.http->get("/api/x");
    Task<JObj> pub = f.http->getPublic("/api/x");
    Task<std::optional<HttpFile>> got = f.http->getFile("/api/x");
    QCOMPARE(NetBusy::shared().count(), 0);
    Async::waitFor(std::move(read));
    Async::waitFor(std::move(pub));
    Async::waitFor(std::move(got));
    QCOMPARE(changes.count(), 0);
}

void TestHttpWrites::writesRefuseInsidePeek()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.setFallback([](const RecordedRequest &) { return ScriptedReply::json(200, "{}"); });
    Async::waitFor(f.http->get("/api/clients"));
    QSignalSpy changes(&NetBusy::shared(), &NetBusy::countChanged);

    auto inPeek = [](auto make) { return Peek::active.withValue(true, make); };
    QVERIFY(failsWith<NotRecalled>(inPeek([&f] { return f.http->post("/api/clients/1", obj({{"a", 1}})); })));
    QVERIFY(failsWith<NotRecalled>(inPeek([&f] { return f.http->put("/api/clients/1", obj({{"a", 1}})); })));
    QVERIFY(failsWith<NotRecalled>(inPeek([&f] { return f.http->del("/api/clients/1"); })));
    QVERIFY(failsWith<NotRecalled>(inPeek([&f] { return f.http->putBytes("/api/clients/1/logo", "image/png", "x"); })));
    QVERIFY(failsWith<NotRecalled>(inPeek([&f] { return f.http->postBytesRaw("/api/clients/1/x", "text/csv", "x"); })));
    QVERIFY(failsWith<NotRecalled>(inPeek([&f] { return f.http->postFiles("/api/clients/import", "file", {{"a.csv", "x"}}); })));
    QVERIFY(failsWith<NotRecalled>(inPeek([&f] { return f.http->postFile("/api/clients/1/pdf", obj({})); })));
    QVERIFY(failsWith<NotRecalled>(inPeek([&f] { return f.http->getFile("/api/clients/1/logo"); })));
    // A public read has no such check.
    QVERIFY(!failsWith<NotRecalled>(inPeek([&f] { return f.http->getPublic("/api/support"); })));

    QCOMPARE(f.server.requestCount(), 2);
    QCOMPARE(f.http->cache().paths(), QStringList{"/api/clients"}); // nothing forgotten
    QCOMPARE(changes.count(), 0);
}

void TestHttpWrites::notifiesOnlyOnChange()
{
    NetBusy &busy = NetBusy::shared();
    QSignalSpy changes(&busy, &NetBusy::countChanged);
    const qint64 start = busy.count();
    busy.setCount(start);
    QCOMPARE(changes.count(), 0);
    busy.setCount(start + 1);
    busy.setCount(start);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(0).at(0).toLongLong(), start + 1);
}

// A transport that goes while a write, a read and a read joined to it are out:
// each ends with an error and none touches the transport again (the sanitizer
// run sees any use of it), and the busy count comes back.
void TestHttpWrites::requestsOutliveTheirTransport()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("*", "/api/clients/*", ScriptedReply::never());
    f.server.on("GET", "/api/items", ScriptedReply::never());
    Task<JObj> write = f.http->post("/api/clients/1", obj({{"a", 1}}));
    Task<JObj> read = f.http->get("/api/items");
    Task<JObj> joined = f.http->get("/api/items");
    QVERIFY(f.server.waitForRequests(2));
    f.http.reset();
    for (Task<JObj> *task : {&write, &read, &joined}) {
        bool failed = false;
        try {
            Async::waitFor(std::move(*task));
        } catch (...) {
            failed = true;
        }
        QVERIFY(failed);
    }
    QVERIFY(busyReturnsTo(0));
}

PELVO_TEST_GUILESS_MAIN(TestHttpWrites)
#include "tst_httpwrites.moc"
