// Writes: the refusal inside a peek, the busy count and its quiet paths; a write
// whose answer is lost (through a relay that cuts the connection once the server
// has taken the write) is sent once and said to be of unknown outcome; a body
// holding a password reads as zeros once sent, whatever the answer.

#include "core/data/HttpTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/ApiChange.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/NotRecalled.h"
#include "Core/data/Peek.h"
#include "Core/data/Quiet.h"
#include "tests/server/CutRelay.h"

#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {

// The writes of the transport, each to "/api/clients/w".
enum class WriteCall { postJson, postBare, put, del, rawBytes, multipart };

Task<JObj> sendWriteCall(Http &http, WriteCall call)
{
    const QString path = QStringLiteral("/api/clients/w");
    switch (call) {
    case WriteCall::postJson:
        return http.post(TestWrite::post, path, obj({{"rent", "5800"}}));
    case WriteCall::postBare:
        return http.post(TestWrite::post, path);
    case WriteCall::put:
        return http.put(TestWrite::put, path, obj({{"rent", "5800"}}));
    case WriteCall::del:
        return http.del(TestWrite::del, path);
    case WriteCall::rawBytes:
        return http.postBytesRaw(TestWrite::post, path, QStringLiteral("text/csv"), "a,b\n1,2\n");
    case WriteCall::multipart:
        return http.postFiles(TestWrite::post, path, QStringLiteral("file"), {{QStringLiteral("a.csv"), "a,b"}});
    }
    return http.post(TestWrite::post, path);
}

QByteArray methodOf(WriteCall call)
{
    switch (call) {
    case WriteCall::put:
        return "PUT";
    case WriteCall::del:
        return "DELETE";
    default:
        return "POST";
    }
}

const QString OUTCOME_UNKNOWN_TEXT = QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…");

} // namespace

Q_DECLARE_METATYPE(WriteCall)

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
    void lostAnswerIsNotSentAgain_data();
    void lostAnswerIsNotSentAgain();
    void failuresOfAWrite_data();
    void failuresOfAWrite();
    void writesGoOnConnectionsOfTheirOwn();
    void secretBodyClearedOnceSent_data();
    void secretBodyClearedOnceSent();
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

    Task<JObj> a = f.http->post(TestWrite::post, "/api/clients/1", obj({{"a", 1}}));
    // Raised before the request goes out.
    QCOMPARE(NetBusy::shared().count(), 1);
    Task<JObj> b = f.http->put(TestWrite::put, "/api/clients/2", obj({{"a", 1}}));
    Task<JObj> quiet = f.http->post(TestWrite::post, "/api/measure", obj({{"e", "x"}}));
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

    QVERIFY(apiError(f.http->post(TestWrite::post, "/api/a")));
    QVERIFY(apiError(f.http->post(TestWrite::post, "/api/b")));
    QVERIFY(apiError(f.http->post(TestWrite::post, "/api/c")));
    Task<JObj> cancelled = f.http->post(TestWrite::post, "/api/d");
    cancelled.cancel();
    QVERIFY(failsWith<CancelledError>(std::move(cancelled)));
    // A file download is counted the same way.
    f.server.on("POST", "/api/e", ScriptedReply::error(500, "x", "y"));
    QVERIFY(apiError(f.http->postFile(TestWrite::file, "/api/e", obj({}))));
    QVERIFY(busyReturnsTo(0));
}

void TestHttpWrites::quietCallsAreNotCounted()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("*", "/api/documents/*", ScriptedReply::never());

    QSignalSpy changes(&NetBusy::shared(), &NetBusy::countChanged);
    auto write = Quiet::active.withValue(true,
                                         [&f] { return f.http->post(TestWrite::post, "/api/documents/1/issue"); });
    auto file = Quiet::active.withValue(
        true, [&f] { return f.http->postFile(TestWrite::file, "/api/documents/1/pdf", obj({})); });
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
    QVERIFY(failsWith<NotRecalled>(inPeek([&f] {
        return f.http->post(TestWrite::post, "/api/clients/1", obj({{"a", 1}}));
    })));
    QVERIFY(failsWith<NotRecalled>(inPeek([&f] {
        return f.http->put(TestWrite::put, "/api/clients/1", obj({{"a", 1}}));
    })));
    QVERIFY(failsWith<NotRecalled>(inPeek([&f] { return f.http->del(TestWrite::del, "/api/clients/1"); })));
    QVERIFY(failsWith<NotRecalled>(
        inPeek([&f] { return f.http->putBytes(TestWrite::put, "/api/clients/1/logo", "image/png", "x"); })));
    QVERIFY(failsWith<NotRecalled>(
        inPeek([&f] { return f.http->postBytesRaw(TestWrite::post, "/api/clients/1/x", "text/csv", "x"); })));
    QVERIFY(failsWith<NotRecalled>(inPeek([&f] {
        return f.http->postFiles(TestWrite::post, "/api/clients/import", "file", {{"a.csv", "x"}});
    })));
    QVERIFY(failsWith<NotRecalled>(
        inPeek([&f] { return f.http->postFile(TestWrite::file, "/api/clients/1/pdf", obj({})); })));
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
    Task<JObj> write = f.http->post(TestWrite::post, "/api/clients/1", obj({{"a", 1}}));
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

// The server takes the write, and the connection ends before its answer: on a
// connection of its own or on one a read kept alive, closed or reset. The network
// layer would send such a write again by itself; it reaches the server once, and
// the caller learns that it may have been made.
void TestHttpWrites::lostAnswerIsNotSentAgain_data()
{
    QTest::addColumn<WriteCall>("call");
    QTest::addColumn<CutRelay::Cut>("cut");
    QTest::addColumn<bool>("readFirst");

    QTest::newRow("post, closed") << WriteCall::postJson << CutRelay::Cut::close << false;
    QTest::newRow("post, reset") << WriteCall::postJson << CutRelay::Cut::reset << false;
    QTest::newRow("post after a read, closed") << WriteCall::postJson << CutRelay::Cut::close << true;
    QTest::newRow("post after a read, reset") << WriteCall::postJson << CutRelay::Cut::reset << true;
    QTest::newRow("post without a body") << WriteCall::postBare << CutRelay::Cut::close << true;
    QTest::newRow("put") << WriteCall::put << CutRelay::Cut::close << true;
    QTest::newRow("delete") << WriteCall::del << CutRelay::Cut::reset << true;
    QTest::newRow("raw bytes") << WriteCall::rawBytes << CutRelay::Cut::close << true;
    QTest::newRow("multipart") << WriteCall::multipart << CutRelay::Cut::reset << false;
}

void TestHttpWrites::lostAnswerIsNotSentAgain()
{
    QFETCH(WriteCall, call);
    QFETCH(CutRelay::Cut, cut);
    QFETCH(bool, readFirst);

    HttpFixture f;
    QVERIFY(f.start());
    CutRelay relay;
    QVERIFY(relay.start(f.server.port()));
    f.pointAt(relay.baseUrl());
    f.server.on("*", "/api/clients/w", ScriptedReply::json(200, R"({"ok":true})"));
    f.server.on("GET", "/api/clients", ScriptedReply::json(200, R"({"clients":[]})"));
    if (readFirst)
        Async::waitFor(f.http->get(QStringLiteral("/api/clients")));

    relay.cutNextWrite(cut);
    std::optional<ApiException> error;
    bool succeeded = false;
    try {
        Async::waitFor(sendWriteCall(*f.http, call));
        succeeded = true;
    } catch (const ApiException &e) {
        error = e;
    }
    Async::drain();
    QVERIFY(f.server.waitForIdle());
    QCOMPARE(relay.cuts(), 1);
    QCOMPARE(f.server.requestsTo(methodOf(call), "/api/clients/w").size(), 1);
    QVERIFY(!succeeded);
    QVERIFY(error);
    QCOMPARE(error->status, 0);
    QCOMPARE(error->code, ErrorCode::OUTCOME_UNKNOWN);
    QCOMPARE(error->message, OUTCOME_UNKNOWN_TEXT);
    QVERIFY(busyReturnsTo(0));
}

// A write that went out and got no whole answer, or that a gateway answered with
// 502 or 504 in the server's place, may have been made: it says so, and its change
// is announced to every listener, its own writer's too, so that what shows it is
// read again. One that never left, or that the server refused (a 502 in its own
// words, a 503, a 422), is no change.
void TestHttpWrites::failuresOfAWrite_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("withBody");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("announced");

    const QString unknown = ErrorCode::OUTCOME_UNKNOWN;
    for (const bool withBody : {false, true}) {
        const char *kind = withBody ? ", with a body" : "";
        const auto row = [kind](const char *name) { return QByteArray(name).append(kind); };
        QTest::newRow(row("cut once taken")) << "cut" << withBody << unknown << OUTCOME_UNKNOWN_TEXT << true;
        QTest::newRow(row("no answer in time")) << "never" << withBody << unknown << OUTCOME_UNKNOWN_TEXT << true;
        QTest::newRow(row("answer cut in its body"))
            << "cut body" << withBody << unknown << OUTCOME_UNKNOWN_TEXT << true;
        QTest::newRow(row("a gateway's 502 once taken"))
            << "502" << withBody << unknown << OUTCOME_UNKNOWN_TEXT << true;
        QTest::newRow(row("a gateway's 504 once taken"))
            << "504" << withBody << unknown << OUTCOME_UNKNOWN_TEXT << true;
        QTest::newRow(row("502 in the server's words"))
            << "server 502" << withBody << QStringLiteral("upstream") << QStringLiteral("השירות לא זמין") << false;
        QTest::newRow(row("503 of the server")) << "503" << withBody << QStringLiteral("http_503") << serverErrorText(503)
                                                << false;
        QTest::newRow(row("nothing listening")) << "refused" << withBody << ErrorCode::NETWORK << NO_CONNECTION << false;
        QTest::newRow(row("refused by the server"))
            << "422" << withBody << QStringLiteral("bad") << QStringLiteral("לא תקין") << false;
    }
}

void TestHttpWrites::failuresOfAWrite()
{
    QFETCH(QString, how);
    QFETCH(bool, withBody);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(bool, announced);

    HttpFixture f;
    QVERIFY(f.start());
    // Only the write that is never answered waits for the time-out: the others' cut,
    // refusal or error must read as themselves however slowly they come.
    if (how == u"never")
        f.http->setTransferTimeout(300ms);
    CutRelay relay;
    QVERIFY(relay.start(f.server.port()));
    f.pointAt(relay.baseUrl());
    QList<ApiChange> changes;
    f.http->setOnChange([&changes](const ApiChange &c) { changes.append(c); });
    const QByteArray path = "/api/clients/7/archive";
    TestServer closed;
    if (how == u"cut") {
        f.server.on("POST", path, ScriptedReply::json(200, "{}"));
        relay.cutNextWrite();
    } else if (how == u"never") {
        f.server.on("POST", path, ScriptedReply::never());
    } else if (how == u"502" || how == u"504") {
        f.server.on("POST", path, ScriptedReply::json(200, "{}"));
        relay.cutNextWrite(how == u"502" ? CutRelay::Cut::badGateway : CutRelay::Cut::gatewayTimeout);
    } else if (how == u"server 502") {
        f.server.on("POST", path, ScriptedReply::error(502, "upstream", "השירות לא זמין"));
    } else if (how == u"503") {
        f.server.on("POST", path, ScriptedReply::bytes(503, "<html>busy</html>", "text/html"));
    } else if (how == u"cut body") {
        f.server.on("POST", path, ScriptedReply::json(200, R"({"a":"0123456789"})").closeAfter(60));
    } else if (how == u"refused") {
        // A stopped test server keeps its port bound and not listening: the port
        // refuses the connection, and no other server on the machine can be given
        // it meanwhile and answer (as a port merely closed can).
        QVERIFY(closed.start());
        closed.stop();
        f.pointAt(closed.baseUrl());
    } else {
        f.server.on("POST", path, ScriptedReply::error(422, "bad", "לא תקין"));
    }

    int writer = 0;
    const std::optional<JObj> body = withBody ? std::optional<JObj>(obj({{"reason", "x"}})) : std::nullopt;
    const auto error = apiError(
        ApiChange::writtenBy(&writer, [&f, &path, &body] { return f.http->post(TestWrite::post, path, body); }));
    QVERIFY(error);
    QCOMPARE(error->code, code);
    QCOMPARE(error->message, message);
    QCOMPARE(changes.size(), announced ? 1 : 0);
    if (announced) {
        QCOMPARE(changes.first(), ApiChange::of(u"/api/clients/7/archive"));
        QCOMPARE(changes.first().writer(), nullptr); // its own writer reads again too
    }
    Async::drain();
    QVERIFY(f.server.waitForIdle());
    QVERIFY(f.server.requestsTo("POST", path).size() <= 1);
}

// A write never goes on a connection kept alive from an earlier request, which
// the server may have closed meanwhile: each opens its own and ends it.
void TestHttpWrites::secretBodyClearedOnceSent_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("taken") << "ok";
    QTest::newRow("refused") << "refused";
    QTest::newRow("answer lost") << "cut";
}

// The server gets the body whole; afterwards the bytes, every copy sharing their
// buffer (here the test's own), hold no password. A plain write's body is left
// as it was.
void TestHttpWrites::secretBodyClearedOnceSent()
{
    QFETCH(QString, answer);
    HttpFixture f;
    QVERIFY(f.start());
    CutRelay relay;
    QVERIFY(relay.start(f.server.port()));
    f.pointAt(relay.baseUrl());
    f.server.on("POST", "/api/auth/login",
                answer == u"refused" ? ScriptedReply::error(401, QStringLiteral("bad_password"), QStringLiteral("x"))
                                     : ScriptedReply::json(200, "{}"));
    if (answer == u"cut")
        relay.cutNextWrite(CutRelay::Cut::close);
    const QByteArray sent = R"({"email":"a@b.c","password":"hunter2-ש","oneStep":true})";
    QByteArray body(sent.constData(), sent.size()); // a buffer of its own
    const QByteArray copy = body;                   // shares it
    try {
        Async::waitFor(f.http->postSecret(TestWrite::post, QStringLiteral("/api/auth/login"), std::move(body)));
    } catch (const ApiException &) {
    }
    QVERIFY(f.server.waitForIdle());
    QCOMPARE(f.server.requestsTo("POST", "/api/auth/login").first().body, sent);
    QVERIFY(TestServer::waitUntil([&] { return copy == QByteArray(sent.size(), '\0'); }));

    QByteArray plain(sent.constData(), sent.size());
    const QByteArray kept = plain;
    f.server.on("POST", "/api/clients/w", ScriptedReply::json(200, "{}"));
    Async::waitFor(f.http->postBytesRaw(TestWrite::post, QStringLiteral("/api/clients/w"),
                                        QStringLiteral("application/json"), plain));
    Async::drain();
    QCOMPARE(kept, sent);
}

void TestHttpWrites::writesGoOnConnectionsOfTheirOwn()
{
    HttpFixture f;
    QVERIFY(f.start());
    CutRelay relay;
    QVERIFY(relay.start(f.server.port()));
    f.pointAt(relay.baseUrl());
    f.server.on("GET", "/api/clients", ScriptedReply::json(200, R"({"clients":[]})"));
    f.server.on("GET", "/api/items", ScriptedReply::json(200, R"({"items":[]})"));
    f.server.on("*", "/api/clients/*", ScriptedReply::json(200, "{}"));

    Async::waitFor(f.http->get(QStringLiteral("/api/clients")));
    Async::waitFor(f.http->post(TestWrite::post, QStringLiteral("/api/clients/1/archive")));
    Async::waitFor(f.http->put(TestWrite::put, QStringLiteral("/api/clients/2"), obj({{"a", 1}})));
    Async::waitFor(f.http->get(QStringLiteral("/api/items")));
    Async::drain();
    QVERIFY(f.server.waitForIdle());

    const QList<QByteArray> lines = relay.requestLines();
    const QList<int> on = relay.requestConnections();
    QCOMPARE(lines, (QList<QByteArray>{"GET /api/clients", "POST /api/clients/1/archive", "PUT /api/clients/2",
                                       "GET /api/items"}));
    // The two reads share a kept-alive connection; each write has one alone.
    QCOMPARE(on.at(0), on.at(3));
    QCOMPARE(on.count(on.at(1)), 1);
    QCOMPARE(on.count(on.at(2)), 1);
    QVERIFY(on.at(1) != on.at(0) && on.at(2) != on.at(0) && on.at(1) != on.at(2));
    for (const RecordedRequest &r : f.server.requests()) {
        if (r.method != "GET")
            QCOMPARE(r.header("Connection").toLower(), QByteArray("close"));
    }
}

PELVO_TEST_GUILESS_MAIN(TestHttpWrites)
#include "tst_httpwrites.moc"
