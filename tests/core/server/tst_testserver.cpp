// The loopback test server itself: what reaches the wire, what gets recorded,
// and the faults it is asked to produce.
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"
#include "tests/server/TestServer.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTest>

#include <atomic>
#include <memory>
#include <utility>

namespace {

// A copy of everything the tests ask about one reply, taken before fetch() destroys the
// QNetworkReply itself. The defaults describe a reply that never got a status line: status stays
// 0, which is what the reset test expects of a dropped connection.
struct Fetched {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;
    qint64 elapsedMs = 0;
    // False when the wait ended before the reply did. The error is then still NoError, so a test
    // that must know the request really ended checks this as well.
    bool finished = false;

    // Header names are compared without regard to case, and the first match wins. An absent header
    // and one with an empty value both give an empty array, so this cannot tell them apart.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &pair : headers) {
            if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
                return pair.second;
        }
        return {};
    }
};

// One request through QNetworkAccessManager, waited for with an event loop.
Fetched fetch(QNetworkAccessManager &network, const QByteArray &method, const QUrl &url,
              const QByteArray &body = {}, const QList<QPair<QByteArray, QByteArray>> &headers = {},
              int transferTimeoutMs = 0)
{
    QNetworkRequest request(url);
    // Set in list order, since recordsTheRequestAsSent() checks that the headers arrive in the
    // order they were given.
    for (const auto &header : headers)
        request.setRawHeader(header.first, header.second);
    // Zero leaves the request without a transfer timeout. With a positive value Qt aborts a
    // stalled transfer itself, and the caller sees OperationCanceledError rather than a wait that
    // ran out.
    if (transferTimeoutMs > 0)
        request.setTransferTimeout(transferTimeoutMs);
    QElapsedTimer clock;
    clock.start();
    // The caller owns what sendCustomRequest() returns. The unique_ptr deletes it on every way
    // out, which also drops a request still under way. The method goes out as given, so one helper
    // serves GET, POST, PUT and the rest.
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, method, body));
    Fetched fetched;
    // The wait has to let events run, because QNetworkAccessManager makes progress only through
    // the event loop. When it gives up, the fields below are still filled with whatever the reply
    // holds by then.
    fetched.finished = TestServer::waitUntil([&] { return reply->isFinished(); });
    fetched.elapsedMs = clock.elapsed();
    fetched.error = reply->error();
    fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An aborted reply, such as one that hit its transfer timeout, is closed, and reading a closed
    // device only yields a Qt warning. The body then stays empty.
    if (reply->isOpen())
        fetched.body = reply->readAll();
    fetched.headers = reply->rawHeaderPairs();
    return fetched;
}

// A raw client: exact bytes out, exact bytes in.
class RawClient
{
public:
    // Connects with blocking calls and no event loop, so the server has to do its work outside
    // this thread. A connection that fails is not reported here: it shows later as an empty
    // answer, because readSome() refuses to wait on an unconnected socket.
    explicit RawClient(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        socket.waitForConnected(Hang::MS);
    }

    // Writing only fills the socket's buffer. With no event loop running in between, the wait is
    // what pushes the bytes out before the test goes on to look at the server.
    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.waitForBytesWritten(Hang::MS);
    }

    // One whole answer (head, then a body of its Content-Length), or what came
    // before the connection ended or the time ran out.
    QByteArray answer(int timeoutMs = Hang::MS)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            // The search starts from the front of the buffer in each round, so an answer that an
            // earlier read already brought in is found without touching the socket.
            const qsizetype headEnd = pending.indexOf("\r\n\r\n");
            if (headEnd >= 0) {
                // Stays 0 when no Content-Length line is found, so such an answer is taken to end
                // with its head.
                qsizetype length = 0;
                // Splitting at the line feed leaves a carriage return on the end of each line,
                // which trimmed() removes along with the space after the colon: "Content-Length:
                // 6\r" loses its 15 character name and gives 6.
                for (const QByteArray &line : pending.left(headEnd).split('\n')) {
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                }
                // These answers carry no body whatever their Content-Length says. Waiting for one
                // would hang until the timeout or swallow the start of the next answer. A "100
                // Continue" therefore comes back as an answer of its own, and the final answer
                // follows on the next call.
                const bool bodyless = pending.startsWith("HTTP/1.1 1") || pending.startsWith("HTTP/1.1 204")
                    || pending.startsWith("HTTP/1.1 304") || headOnly;
                // The 4 is the blank line's "\r\n\r\n". With headEnd at 60 and a Content-Length of
                // 6 the answer is 70 bytes long, or 64 if it has no body.
                const qsizetype total = headEnd + 4 + (bodyless ? 0 : length);
                if (pending.size() >= total) {
                    const QByteArray one = pending.left(total);
                    // Only this answer is taken out. Bytes of a following one stay in the buffer
                    // for the next call, which is what lets a test send two requests at once and
                    // read their answers one by one.
                    pending.remove(0, total);
                    return one;
                }
            }
            // One time budget covers the whole answer, not each read. On failure the partial bytes
            // are handed over and the buffer emptied, so they cannot turn up again at the front of
            // a later answer.
            if (!readSome(timeoutMs - clock.elapsed()))
                return std::exchange(pending, {});
        }
    }

    // Everything until the server ends the connection (or the time runs out).
    QByteArray untilClosed(int timeoutMs = Hang::MS)
    {
        QElapsedTimer clock;
        clock.start();
        // The reading is all in the condition. It stops at the first readSome() that brings
        // nothing, which means either a closed connection or no time left; a test that must tell
        // these apart asks closedByServer() afterwards.
        while (readSome(timeoutMs - clock.elapsed())) {
        }
        return std::exchange(pending, {});
    }

    // The first `count` bytes, once that many have come (or the time runs out).
    QByteArray first(qsizetype count, int timeoutMs = Hang::MS)
    {
        QElapsedTimer clock;
        clock.start();
        while (pending.size() < count && readSome(timeoutMs - clock.elapsed())) {
        }
        // The bytes are copied but not removed, so a later answer() or untilClosed() returns them
        // again. If time runs out first, the result is shorter than asked for.
        return pending.left(count);
    }

    // Tells the state this socket last learned of, without waiting for news. Ask after a read that
    // waited, such as untilClosed(), or a close still on its way goes unnoticed.
    bool closedByServer() const { return socket.state() == QAbstractSocket::UnconnectedState; }

    QTcpSocket socket;
    // Set by the test before reading the answer to a HEAD request. Nothing in the answer itself
    // shows that its Content-Length describes a body that is not coming.
    bool headOnly = false;

private:
    // Moves what the socket has into the buffer, waiting for it if need be, and returns false once
    // nothing more can be had. Bytes that already arrived are taken first, even from a closed
    // connection or with no time left, so the end of an answer sent just before a close is not
    // lost.
    bool readSome(qint64 remainingMs)
    {
        // The check for remaining time must come before the wait: callers pass their timeout minus
        // the time gone, which can be negative, and waitForReadyRead(-1) would wait without limit.
        if (socket.bytesAvailable() == 0
            && (socket.state() != QAbstractSocket::ConnectedState || remainingMs <= 0
                || !socket.waitForReadyRead(int(remainingMs))))
            return false;
        pending += socket.readAll();
        return true;
    }

    // Bytes received but not yet handed to the test. All three reading methods draw on it, so they
    // can be mixed on one connection.
    QByteArray pending;
};

// The answer must hold a complete head, as a successful answer() returns it. The 4 skips the blank
// line, so an answer without a body gives an empty array.
QByteArray bodyOf(const QByteArray &answer)
{
    return answer.mid(answer.indexOf("\r\n\r\n") + 4);
}

QByteArray statusLineOf(const QByteArray &answer)
{
    return answer.left(answer.indexOf("\r\n"));
}

// The target goes on the wire exactly as given, with no encoding. There is no Connection header,
// so under HTTP/1.1 the connection stays open for further requests.
QByteArray get(const QByteArray &target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

} // namespace

// Qt Test runs each private slot as a test, apart from init(), cleanup() and the slots ending in
// _data, which supply rows to the slot of the same name. init() and cleanup() run around every
// row, so rows cannot see each other's scripts or recorded requests.
class TestServerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void listensOnLoopbackOnAFreePort();
    void unscriptedRequestsGet404WithJsonError();
    void routesPickTheMostSpecificScript_data();
    void routesPickTheMostSpecificScript();
    void queuedAnswersComeOnceInOrderBeforeTheStandingOne();
    void handlersAndFallbackAnswerFromTheRequest();
    void scriptedAnswerReachesTheWireAsWritten();
    void setCookieLinesStaySeparate();
    void recordsTheRequestAsSent();
    void recordsAChunkedBodyUnframed();
    void answersExpectContinue();
    void delayedAnswerComesAfterTheRequestIsRecorded();
    void neverAnsweredRequestTimesOutAndCanBeAnsweredLater();
    void clientAbortEndsTheConnection();
    void resetIsANetworkErrorAndTheClientMayResendOnce();
    void answersCutShort();
    void rawBytesGoOutUnchanged();
    void keepsConnectionsAliveAndAnswersInOrder();
    void closesWhenTheClientAsks_data();
    void closesWhenTheClientAsks();
    void headAnswerHasNoBody();
    void malformedRequestGets400AndIsNotRecorded();
    void waitsTimeOut();
    void idleOnlyOnceWhatIsInHandIsDone();
    void everyLiveServerIdleAtOnce();
    void stopsAndRestartsOnTheSamePort();
    void keyedWritesAreMadeOnce_data();
    void keyedWritesAreMadeOnce();
    void demoSignsInAndOut();
    void demoKeepsLanguageAndFeedsWidget();

private:
    // Most tests share this pair. The client is declared last and so would also be destroyed
    // first, the same order cleanup() uses.
    std::unique_ptr<TestServer> server;
    std::unique_ptr<QNetworkAccessManager> network;
};

void TestServerTest::init()
{
    // A fresh server and client per test: no scripts, records or pooled
    // connections carry over.
    server = std::make_unique<TestServer>();
    // Starts without naming a port and takes whatever free one it gets. A failed check in init()
    // makes Qt Test skip the test function, so the tests may rely on a listening server.
    QVERIFY(server->start());
    network = std::make_unique<QNetworkAccessManager>();
}

void TestServerTest::cleanup()
{
    // The client goes first, so that its pooled connections and open replies end while the server
    // they talk to still exists.
    network.reset();
    server.reset();
}

void TestServerTest::listensOnLoopbackOnAFreePort()
{
    QVERIFY(server->isListening());
    QVERIFY(server->port() != 0);
    QCOMPARE(server->baseUrl(), QStringLiteral("http://127.0.0.1:%1").arg(server->port()));
    QCOMPARE(server->url("/api/me?x=1").toString(), server->baseUrl() + "/api/me?x=1");

    // With the first server still listening, a second one in the same process must find a port of
    // its own rather than fail or share.
    TestServer second;
    QVERIFY(second.start());
    QVERIFY(second.port() != server->port());

    // The checks above read only what the server says of itself. This one shows that a plain
    // socket really gets through to the port.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server->port());
    QVERIFY(socket.waitForConnected(Hang::MS));
}

// A request that no script matches is still answered and still counted. The error message names
// the method and path, which lets a failing test show what was asked for by mistake.
void TestServerTest::unscriptedRequestsGet404WithJsonError()
{
    const Fetched fetched = fetch(*network, "GET", server->url("/api/nothing?q=1"));
    QCOMPARE(fetched.status, 404);
    QCOMPARE(fetched.header("Content-Type"), "application/json; charset=utf-8");
    const QJsonObject error = QJsonDocument::fromJson(fetched.body).object().value("error").toObject();
    QCOMPARE(error.value("code").toString(), QStringLiteral("not_found"));
    QVERIFY(error.value("message").toString().contains("GET /api/nothing"));
    QCOMPARE(server->requestCount(), 1);
}

void TestServerTest::routesPickTheMostSpecificScript_data()
{
    // Scripts as "METHOD pattern=marker" separated by "|"; the marker comes back
    // as the body, "404" when nothing matches.
    QTest::addColumn<QString>("scripts");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("path matches any query") << "GET /api/docs=docs" << QByteArray("GET")
                                            << QByteArray("/api/docs?page=2") << QByteArray("docs");
    QTest::newRow("path matches no query") << "GET /api/docs=docs" << QByteArray("GET")
                                           << QByteArray("/api/docs") << QByteArray("docs");
    QTest::newRow("exact query beats path") << "GET /api/docs=any|GET /api/docs?page=2=two"
                                            << QByteArray("GET") << QByteArray("/api/docs?page=2")
                                            << QByteArray("two");
    QTest::newRow("other query falls to path") << "GET /api/docs?page=2=two|GET /api/docs=any"
                                               << QByteArray("GET") << QByteArray("/api/docs?page=3")
                                               << QByteArray("any");
    QTest::newRow("query must match exactly") << "GET /api/docs?page=2=two" << QByteArray("GET")
                                              << QByteArray("/api/docs?page=2&x=1") << QByteArray("404");
    QTest::newRow("prefix") << "GET /api/docs/*=pre" << QByteArray("GET")
                            << QByteArray("/api/docs/7/pdf") << QByteArray("pre");
    QTest::newRow("prefix needs its text") << "GET /api/docs/*=pre" << QByteArray("GET")
                                           << QByteArray("/api/docs") << QByteArray("404");
    QTest::newRow("exact path beats prefix") << "GET /api/docs/7=exact|GET /api/docs/*=pre"
                                             << QByteArray("GET") << QByteArray("/api/docs/7")
                                             << QByteArray("exact");
    QTest::newRow("longer prefix wins") << "GET /api/docs/7/*=long|GET /api/*=short"
                                        << QByteArray("GET") << QByteArray("/api/docs/7/pdf")
                                        << QByteArray("long");
    QTest::newRow("method must match") << "POST /api/docs=post" << QByteArray("GET")
                                       << QByteArray("/api/docs") << QByteArray("404");
    QTest::newRow("any method") << "* /api/docs=any" << QByteArray("DELETE") << QByteArray("/api/docs")
                                << QByteArray("any");
    QTest::newRow("named method beats any") << "PUT /api/docs=put|* /api/docs=any" << QByteArray("PUT")
                                            << QByteArray("/api/docs") << QByteArray("put");
    // The one case where order counts: the same method and pattern scripted twice keeps the later
    // answer.
    QTest::newRow("scripting again replaces") << "GET /api/me=old|GET /api/me=new" << QByteArray("GET")
                                              << QByteArray("/api/me") << QByteArray("new");
    QTest::newRow("double slash is another path") << "GET /api/me=me" << QByteArray("GET")
                                                  << QByteArray("//api/me") << QByteArray("404");
    // The pattern with a real space is the trap here. It would match only if the server decoded
    // "%20" before choosing, and the body would then be "decoded".
    QTest::newRow("target is not decoded") << "GET /api/a b=decoded|GET /api/a%20b=raw"
                                           << QByteArray("GET") << QByteArray("/api/a%20b")
                                           << QByteArray("raw");
}

void TestServerTest::routesPickTheMostSpecificScript()
{
    QFETCH(QString, scripts);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, expected);

    for (const QString &script : scripts.split('|')) {
        // The first space ends the method and the last equals sign starts the marker, so the
        // pattern between may hold either. For "GET /api/docs?page=2=two" they are at 3 and 20,
        // and the 16 characters from 4 on give "/api/docs?page=2" with the marker "two".
        const qsizetype space = script.indexOf(' ');
        const qsizetype equals = script.lastIndexOf('=');
        server->on(script.left(space).toUtf8(), script.mid(space + 1, equals - space - 1).toUtf8(),
                   ScriptedReply::bytes(200, script.mid(equals + 1).toUtf8(), "text/plain"));
    }
    // A raw client, because a QUrl might tidy targets such as "//api/me", and these rows need them
    // to arrive untouched.
    RawClient client(server->port());
    client.send(method + ' ' + target + " HTTP/1.1\r\nHost: x\r\n\r\n");
    const QByteArray answer = client.answer();
    // Here "404" stands for the status and not for a body, since the server's own answer to an
    // unmatched request carries a JSON error.
    if (expected == "404")
        QVERIFY2(statusLineOf(answer) == "HTTP/1.1 404 Not Found", answer.constData());
    else
        QCOMPARE(bodyOf(answer), expected);
    // The target is recorded as sent whether or not a script matched it.
    QCOMPARE(server->lastRequest().target, target);
}

void TestServerTest::queuedAnswersComeOnceInOrderBeforeTheStandingOne()
{
    // The standing answer is scripted before the queued ones to show that a queue goes ahead of it
    // regardless. Each queue() call below adds to the end of the route's queue instead of
    // replacing it.
    server->on("GET", "/api/x", ScriptedReply::bytes(200, "standing", "text/plain"));
    server->queue("GET", "/api/x", {ScriptedReply::bytes(201, "first", "text/plain")});
    server->queue("GET", "/api/x", {ScriptedReply::bytes(202, "second", "text/plain")});
    server->queue("GET", "/api/once", {ScriptedReply::bytes(200, "only", "text/plain")});

    QList<QByteArray> bodies;
    QList<int> statuses;
    // Four requests against two queued answers: 201 "first", 202 "second", then the standing 200
    // twice, which shows that the standing answer is not used up.
    for (int i = 0; i < 4; ++i) {
        const Fetched fetched = fetch(*network, "GET", server->url("/api/x"));
        bodies << fetched.body;
        statuses << fetched.status;
    }
    QCOMPARE(bodies, (QList<QByteArray>{"first", "second", "standing", "standing"}));
    QCOMPARE(statuses, (QList<int>{201, 202, 200, 200}));

    QCOMPARE(fetch(*network, "GET", server->url("/api/once")).body, QByteArray("only"));
    // This route has a queue but no standing answer, so once its single entry is spent it behaves
    // like an unscripted one.
    QCOMPARE(fetch(*network, "GET", server->url("/api/once")).status, 404);
}

void TestServerTest::handlersAndFallbackAnswerFromTheRequest()
{
    // The handler builds its answer from the recorded request. The index counts requests from 0,
    // and this is the first one the server sees. The lower-case header name also checks that
    // lookup ignores case, as the client sends "X-Pelvo-Lang".
    server->on("POST", "/api/echo", [](const RecordedRequest &request) {
        return ScriptedReply::json(200, QJsonObject{{"got", request.json().value("name")},
                                                    {"index", request.index},
                                                    {"lang", QString::fromUtf8(request.header("x-pelvo-lang"))}});
    });
    // A handler can be queued like a fixed answer, and the delay it puts on its own reply is
    // honoured.
    server->queue("GET", "/api/slow", [](const RecordedRequest &) {
        return ScriptedReply::bytes(200, "later", "text/plain").after(50);
    });
    // Takes the place of the built-in 404 for requests that nothing else answers.
    server->setFallback([](const RecordedRequest &request) {
        return ScriptedReply::error(418, "fallback", QString::fromUtf8(request.target));
    });

    const Fetched echo = fetch(*network, "POST", server->url("/api/echo"), R"({"name":"שלום"})",
                               {{"Content-Type", "application/json"}, {"X-Pelvo-Lang", "he"}});
    QCOMPARE(echo.status, 200);
    const QJsonObject object = QJsonDocument::fromJson(echo.body).object();
    QCOMPARE(object.value("got").toString(), QStringLiteral("שלום"));
    QCOMPARE(object.value("index").toInt(), 0);
    QCOMPARE(object.value("lang").toString(), QStringLiteral("he"));

    QCOMPARE(fetch(*network, "GET", server->url("/api/slow")).body, QByteArray("later"));

    // The path would match the queued route whatever its query, but the fetch before this one used
    // up the only entry, so the request falls through to the fallback.
    const Fetched other = fetch(*network, "GET", server->url("/api/slow?again=1"));
    QCOMPARE(other.status, 418);
    QVERIFY(other.body.contains("/api/slow?again=1"));
}

void TestServerTest::scriptedAnswerReachesTheWireAsWritten()
{
    // The length is given because the content holds a zero byte, at which a plain C string would
    // end. The spaces around the "x-report-failed" value are deliberate: the expected head shows
    // two after the colon, one written by the server and one from the value.
    server->on("GET", "/api/file",
               ScriptedReply::bytes(200, QByteArray("%PDF\0\x01", 6), "application/pdf")
                   .header("Content-Disposition", "attachment; filename*=UTF-8''%D7%90.pdf")
                   .header("x-report-failed", " a, ,b ")
                   .reason("Fine"));
    // The number has 38 digits, more than a double can hold. Passing the JSON as bytes keeps them
    // all, where a trip through QJsonObject would round it.
    server->on("GET", "/api/odd", ScriptedReply::json(299, QByteArray(R"({"n":12345678901234567890123456789012345678})")));
    // The expected answer has exactly one Content-Length line, the scripted one, so the server
    // must not add its own to a 204.
    server->on("GET", "/api/length", ScriptedReply(204).header("Content-Length", "0"));

    RawClient client(server->port());
    client.send(get("/api/file"));
    QByteArray expected = "HTTP/1.1 200 Fine\r\n"
                          "Content-Type: application/pdf\r\n"
                          "Content-Disposition: attachment; filename*=UTF-8''%D7%90.pdf\r\n"
                          "x-report-failed:  a, ,b \r\n"
                          "Content-Length: 6\r\n"
                          "\r\n";
    // Appended apart from the head for the same reason, the zero byte inside.
    expected += QByteArray("%PDF\0\x01", 6);
    QCOMPARE(client.answer(), expected);
    client.send(get("/api/odd"));
    const QByteArray odd = client.answer();
    // A status for which no reason was scripted and the server has no standard phrase goes out
    // with the word "Status".
    QCOMPARE(statusLineOf(odd), QByteArray("HTTP/1.1 299 Status"));
    QCOMPARE(bodyOf(odd), QByteArray(R"({"n":12345678901234567890123456789012345678})"));
    client.send(get("/api/length"));
    QCOMPARE(client.answer(), QByteArray("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n"));
}

void TestServerTest::setCookieLinesStaySeparate()
{
    // The second cookie's date contains a comma. Joining the two lines with commas, as may be done
    // with other repeated headers, would leave no sure way to part them again.
    server->on("GET", "/api/auth",
               ScriptedReply::json(200, QByteArray("{}"))
                   .setCookie("sid=abc; Path=/; HttpOnly")
                   .setCookie("dev_trust=xyz; Expires=Wed, 21 Oct 2037 07:28:00 GMT; Path=/"));

    RawClient client(server->port());
    client.send(get("/api/auth"));
    const QByteArray answer = client.answer();
    QVERIFY2(answer.contains("\r\nSet-Cookie: sid=abc; Path=/; HttpOnly\r\n"
                             "Set-Cookie: dev_trust=xyz; Expires=Wed, 21 Oct 2037 07:28:00 GMT; Path=/\r\n"),
             answer.constData());

    // What a Qt client makes of them: one header whose value holds both lines,
    // joined by a line feed.
    const Fetched fetched = fetch(*network, "GET", server->url("/api/auth"));
    QCOMPARE(fetched.header("set-cookie"),
             QByteArray("sid=abc; Path=/; HttpOnly\n"
                        "dev_trust=xyz; Expires=Wed, 21 Oct 2037 07:28:00 GMT; Path=/"));
}

void TestServerTest::recordsTheRequestAsSent()
{
    // Mixes what a careless parser would even out: two cookie lines in different case, a header
    // with no space after its colon, and an escaped query. The body is 13 bytes, to match its
    // Content-Length.
    const QByteArray sent = "PUT /api/items/7?x=%D7%90&y=2 HTTP/1.1\r\n"
                            "Host: 127.0.0.1\r\n"
                            "cookie: a=1\r\n"
                            "X-Pelvo-Lang:he\r\n"
                            "Cookie: b=2\r\n"
                            "Content-Type: application/json; charset=utf-8\r\n"
                            "Content-Length: 13\r\n"
                            "\r\n"
                            "{\"price\":1.5}";
    RawClient client(server->port());
    client.send(sent);
    // The request must be known to be recorded before request(0) is read. The answer is then read
    // off the connection, though its content does not matter here.
    QVERIFY(server->waitForRequests(1));
    client.answer();

    const RecordedRequest request = server->request(0);
    QCOMPARE(request.index, 0);
    QCOMPARE(request.method, QByteArray("PUT"));
    QCOMPARE(request.target, QByteArray("/api/items/7?x=%D7%90&y=2"));
    QCOMPARE(request.path(), QByteArray("/api/items/7"));
    QCOMPARE(request.query(), QByteArray("x=%D7%90&y=2"));
    QCOMPARE(request.queryItem("x"), QStringLiteral("א"));
    QCOMPARE(request.version, QByteArray("HTTP/1.1"));
    const QList<QPair<QByteArray, QByteArray>> headers{
        {"Host", "127.0.0.1"},
        {"cookie", "a=1"},
        {"X-Pelvo-Lang", "he"},
        {"Cookie", "b=2"},
        {"Content-Type", "application/json; charset=utf-8"},
        {"Content-Length", "13"},
    };
    QCOMPARE(request.headers, headers);
    // header() gives the first match and headerValues() all of them, both without regard to case.
    QCOMPARE(request.header("COOKIE"), QByteArray("a=1"));
    QCOMPARE(request.headerValues("Cookie"), (QList<QByteArray>{"a=1", "b=2"}));
    QVERIFY(!request.hasHeader("Accept"));
    QCOMPARE(request.body, QByteArray("{\"price\":1.5}"));
    QCOMPARE(request.json().value("price").toDouble(), 1.5);
    QCOMPARE(request.raw, sent);

    // And through a Qt client: the headers it was given arrive, in order among
    // themselves.
    fetch(*network, "POST", server->url("/api/clients"), "{}",
          {{"Accept", "application/json"}, {"X-Pelvo-Theme", "light"}, {"Content-Type", "application/json"}});
    const RecordedRequest posted = server->request(1);
    QCOMPARE(posted.method, QByteArray("POST"));
    QCOMPARE(posted.body, QByteArray("{}"));
    const QList<QByteArray> names = posted.headerNames();
    QVERIFY(names.indexOf("Accept") >= 0);
    // Only the relative order is checked, since Qt adds headers of its own among or around these.
    QVERIFY(names.indexOf("Accept") < names.indexOf("X-Pelvo-Theme"));
    QCOMPARE(server->requestsTo("POST", "/api/*").size(), 1);
    QCOMPARE(server->requestsTo("*", "/api/items/7").size(), 1);
    QCOMPARE(server->requestsTo("GET", "/api/items/7").size(), 0);
}

void TestServerTest::recordsAChunkedBodyUnframed()
{
    // Two chunks of 5 and 7 bytes make the 12 bytes of "hello, world". The extension after the
    // first size and the trailer after the last chunk belong to the framing: they must be missing
    // from the body but present in the raw bytes.
    const QByteArray sent = "POST /api/upload HTTP/1.1\r\n"
                            "Host: x\r\n"
                            "Transfer-Encoding: chunked\r\n"
                            "\r\n"
                            "5;name=value\r\nhello\r\n"
                            "7\r\n, world\r\n"
                            "0\r\nX-Trailer: t\r\n\r\n";
    RawClient client(server->port());
    // In two pieces, split inside a chunk.
    client.send(sent.left(60));
    // A request that has only partly arrived does not keep the server busy, or this wait would
    // time out, and it is not recorded until its end is in.
    QVERIFY(server->waitForIdle());
    QCOMPARE(server->requestCount(), 0);
    client.send(sent.mid(60));
    QVERIFY(server->waitForRequests(1));
    QCOMPARE(server->request(0).body, QByteArray("hello, world"));
    QCOMPARE(server->request(0).raw, sent);
    QCOMPARE(statusLineOf(client.answer()), QByteArray("HTTP/1.1 404 Not Found"));
}

void TestServerTest::answersExpectContinue()
{
    server->on("POST", "/api/big", ScriptedReply(201));
    RawClient client(server->port());
    // The client holds its 4 bytes of body back until the server invites them. If the server
    // waited for the body first, both sides would wait for each other.
    client.send("POST /api/big HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n");
    QCOMPARE(client.answer(), QByteArray("HTTP/1.1 100 Continue\r\n\r\n"));
    client.send("data");
    QCOMPARE(statusLineOf(client.answer()), QByteArray("HTTP/1.1 201 Created"));
    // Both sends form one request, so the body is found at index 0.
    QCOMPARE(server->request(0).body, QByteArray("data"));
}

void TestServerTest::delayedAnswerComesAfterTheRequestIsRecorded()
{
    server->on("GET", "/api/slow", ScriptedReply::json(200, QByteArray("{}")).after(300));
    QNetworkRequest request(server->url("/api/slow"));
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QNetworkReply> reply(network->get(request));
    // Returns once the request has been read, long before its answer is due. The 300 ms leave room
    // for the next check to see the reply still unfinished.
    QVERIFY(server->waitForRequests(1));
    QVERIFY(!reply->isFinished());
    QVERIFY(TestServer::waitUntil([&] { return reply->isFinished(); }));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    // Timers may fire a little early; the answer must not come anywhere near at once.
    QVERIFY2(clock.elapsed() >= 250, QByteArray::number(clock.elapsed()).constData());
}

void TestServerTest::neverAnsweredRequestTimesOutAndCanBeAnsweredLater()
{
    server->on("GET", "/api/hang", ScriptedReply::never());
    // The 200 ms limit is the client's own. The reply does finish, by being cancelled, which is
    // why finished is true along with an error.
    const Fetched timedOut = fetch(*network, "GET", server->url("/api/hang"), {}, {}, 200);
    QVERIFY(timedOut.finished);
    QCOMPARE(timedOut.error, QNetworkReply::OperationCanceledError);
    QCOMPARE(server->requestCount(), 1);
    // Needed before the check below: until the server has noticed that the client left, it might
    // still accept an answer for the old request.
    QVERIFY(server->waitForDisconnect(0));
    QVERIFY(!server->respond(0, ScriptedReply(200))); // its connection is gone

    // Sent without a timeout, so that this time the connection is still there when the answer is
    // given by hand.
    std::unique_ptr<QNetworkReply> reply(network->get(QNetworkRequest(server->url("/api/hang"))));
    QVERIFY(server->waitForRequests(2));
    // A held request does not count as work in hand, so the wait succeeds while the reply stays
    // unfinished.
    QVERIFY(server->waitForIdle());
    QVERIFY(!reply->isFinished());
    QVERIFY(server->isConnectionOpen(server->request(1).connection));
    // Answers the request at index 1. Each held request can be answered once, so the second call
    // below must be refused.
    QVERIFY(server->respond(1, ScriptedReply::bytes(200, "at last", "text/plain")));
    QVERIFY(!server->respond(1, ScriptedReply(200))); // answered already
    QVERIFY(TestServer::waitUntil([&] { return reply->isFinished(); }));
    QCOMPARE(reply->readAll(), QByteArray("at last"));
}

void TestServerTest::clientAbortEndsTheConnection()
{
    server->on("GET", "/api/hang", ScriptedReply::never());
    std::unique_ptr<QNetworkReply> reply(network->get(QNetworkRequest(server->url("/api/hang"))));
    QVERIFY(server->waitForRequests(1));
    // Shows that the connection was open before the abort, so that the disconnect waited for below
    // is the abort's doing.
    QVERIFY(server->isConnectionOpen(server->request(0).connection));
    reply->abort();
    QVERIFY(server->waitForDisconnect(0));
}

void TestServerTest::resetIsANetworkErrorAndTheClientMayResendOnce()
{
    server->on("GET", "/api/drop", ScriptedReply::closeConnection());
    server->on("GET", "/api/ok", ScriptedReply(200));

    RawClient raw(server->port());
    // The raw client shows what the server does, apart from any retry by Qt: the connection ends
    // without a single byte of answer.
    raw.send(get("/api/drop"));
    QCOMPARE(raw.untilClosed(), QByteArray());
    QVERIFY(raw.closedByServer());

    // On a connection it opened for the purpose, a Qt client reports the reset.
    const Fetched fresh = fetch(*network, "GET", server->url("/api/drop"));
    QCOMPARE(fresh.status, 0);
    QCOMPARE(fresh.error, QNetworkReply::RemoteHostClosedError);

    // On a kept-alive connection it sends the request once more before giving
    // up: a test that queues one reset sees the resend get the next answer.
    QCOMPARE(fetch(*network, "GET", server->url("/api/ok")).status, 200);
    // One fetch leads to two recorded requests. The first goes out on the connection kept from
    // "/api/ok" and is dropped, and Qt repeats it on a new one. The standing script drops that
    // too, and only then is the error reported.
    const int before = server->requestCount();
    const Fetched reused = fetch(*network, "GET", server->url("/api/drop"));
    QCOMPARE(reused.error, QNetworkReply::RemoteHostClosedError);
    QCOMPARE(server->requestCount() - before, 2);

    // One queued reset ahead of a good standing answer: the first attempt takes the reset and the
    // resend gets "second try", so the caller never sees an error.
    server->queue("GET", "/api/flaky", {ScriptedReply::closeConnection()});
    server->on("GET", "/api/flaky", ScriptedReply::bytes(200, "second try", "text/plain"));
    // The resets above ended the earlier connections. This request leaves a fresh one in the pool,
    // without which the next fetch would fail outright instead of being repeated.
    QCOMPARE(fetch(*network, "GET", server->url("/api/ok")).status, 200);
    QCOMPARE(fetch(*network, "GET", server->url("/api/flaky")).body, QByteArray("second try"));
}

void TestServerTest::answersCutShort()
{
    const ScriptedReply full = ScriptedReply::bytes(200, "0123456789", "text/plain");
    // The whole answer less its body of 10 bytes gives the size of the head. Cutting 4 bytes past
    // it lets "0123" through, so the client has a valid head and a body shorter than promised.
    const qsizetype headSize = full.wire(false, false).size() - 10;
    // Both scripts are made from copies, so the full answer stays whole for the comparisons below.
    server->on("GET", "/api/cut", ScriptedReply(full).closeAfter(headSize + 4));
    server->on("GET", "/api/stall", ScriptedReply(full).stallAfter(headSize + 4));

    RawClient cut(server->port());
    cut.send(get("/api/cut"));
    const QByteArray cutBytes = cut.untilClosed();
    QCOMPARE(cutBytes, full.wire(false, false).left(headSize + 4));
    QCOMPARE(fetch(*network, "GET", server->url("/api/cut")).error, QNetworkReply::RemoteHostClosedError);

    RawClient stalled(server->port());
    stalled.send(get("/api/stall"));
    QCOMPARE(stalled.first(headSize + 4), full.wire(false, false).left(headSize + 4));
    // The difference between the two faults: a stalled answer sends as much as a cut one but
    // leaves the connection open, so a client gets away only by its own timeout, as the fetch
    // below does.
    QVERIFY(!stalled.closedByServer());
    QCOMPARE(fetch(*network, "GET", server->url("/api/stall"), {}, {}, 200).error,
             QNetworkReply::OperationCanceledError);
}

void TestServerTest::rawBytesGoOutUnchanged()
{
    // Goes out with no status line or headers put around it, and the server then closes the
    // connection, which is the only way a client could tell where such bytes end.
    server->on("GET", "/api/garbage", ScriptedReply::raw("SSH-2.0-nonsense\r\n"));
    RawClient client(server->port());
    client.send(get("/api/garbage"));
    QCOMPARE(client.untilClosed(), QByteArray("SSH-2.0-nonsense\r\n"));
    QVERIFY(client.closedByServer());
}

void TestServerTest::keepsConnectionsAliveAndAnswersInOrder()
{
    // The delay makes the order visible: if the two requests sent together were handled
    // independently, "fast" would overtake "slow".
    server->on("GET", "/api/slow", ScriptedReply::bytes(200, "slow", "text/plain").after(100));
    server->on("GET", "/api/fast", ScriptedReply::bytes(200, "fast", "text/plain"));

    RawClient client(server->port());
    client.send(get("/api/fast"));
    QCOMPARE(bodyOf(client.answer()), QByteArray("fast"));
    // Two requests sent at once: the second waits for the first to be answered.
    client.send(get("/api/slow") + get("/api/fast"));
    QCOMPARE(bodyOf(client.answer()), QByteArray("slow"));
    QCOMPARE(bodyOf(client.answer()), QByteArray("fast"));
    QVERIFY(!client.closedByServer());

    QCOMPARE(server->requestCount(), 3);
    // All three requests came over the same connection, the first the server accepted, which has
    // number 0.
    for (const RecordedRequest &request : server->requests())
        QCOMPARE(request.connection, 0);
    QCOMPARE(server->connectionCount(), 1);
    QVERIFY(server->isConnectionOpen(0));
}

// Covers the default of each HTTP version and the header that overrides it: 1.1 keeps the
// connection unless asked to close, 1.0 closes unless asked to keep. The "Keep-Alive" row has
// capitals, so the value must be compared without regard to case.
void TestServerTest::closesWhenTheClientAsks_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("closes");
    QTest::newRow("1.1 default") << QByteArray("GET /a HTTP/1.1\r\nHost: x\r\n\r\n") << false;
    QTest::newRow("1.1 close") << QByteArray("GET /a HTTP/1.1\r\nConnection: close\r\n\r\n") << true;
    QTest::newRow("1.0 default") << QByteArray("GET /a HTTP/1.0\r\n\r\n") << true;
    QTest::newRow("1.0 keep-alive") << QByteArray("GET /a HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n")
                                    << false;
}

void TestServerTest::closesWhenTheClientAsks()
{
    QFETCH(QByteArray, request);
    QFETCH(bool, closes);
    server->on("GET", "/a", ScriptedReply(200));
    RawClient client(server->port());
    client.send(request);
    const QByteArray answer = client.answer();
    // The server announces the close in its answer only when it is going to do it. The line break
    // in front makes sure that a whole header line is matched.
    QCOMPARE(answer.contains("\r\nConnection: close\r\n"), closes);
    if (closes) {
        QVERIFY(server->waitForDisconnect(0));
    } else {
        // Lets the server finish with the answer first, so that the check is not made while it is
        // still busy with this connection.
        QVERIFY(server->waitForIdle());
        QVERIFY(server->isConnectionOpen(server->request(0).connection));
    }
}

void TestServerTest::headAnswerHasNoBody()
{
    server->on("HEAD", "/api/file", ScriptedReply::bytes(200, "12345", "text/plain"));
    RawClient client(server->port());
    // The two answers arrive back to back, so the reader must be told which one has no body. If
    // the server did send "12345" after the head, those bytes would stand before the next status
    // line and the last check would fail.
    client.headOnly = true;
    client.send("HEAD /api/file HTTP/1.1\r\nHost: x\r\n\r\n" + get("/api/file"));
    const QByteArray head = client.answer();
    QVERIFY(head.endsWith("Content-Length: 5\r\n\r\n"));
    client.headOnly = false;
    // Only HEAD was scripted, and a GET does not borrow its answer.
    QCOMPARE(statusLineOf(client.answer()), QByteArray("HTTP/1.1 404 Not Found"));
}

void TestServerTest::malformedRequestGets400AndIsNotRecorded()
{
    RawClient client(server->port());
    client.send("this is not http\r\n\r\n");
    // Reading until the close shows that the server also ends the connection after the 400, since
    // it cannot know where a next request would begin.
    const QByteArray answer = client.untilClosed();
    QCOMPARE(statusLineOf(answer), QByteArray("HTTP/1.1 400 Bad Request"));
    QCOMPARE(server->requestCount(), 0);
}

void TestServerTest::waitsTimeOut()
{
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!server->waitForRequests(1, 100));
    // A little less than the 100 ms asked for, because timers may fire slightly early.
    QVERIFY(clock.elapsed() >= 90);
    QVERIFY(!TestServer::waitUntil([] { return false; }, 50));
    // Even with no time at all the condition is tested once, so something already true succeeds.
    QVERIFY(TestServer::waitUntil([] { return true; }, 0));
}

// Idle only once what is in hand is done: a request nobody waits for is read and
// its delayed answer written first; a request held without an answer waits for the
// test and leaves the server idle.
void TestServerTest::idleOnlyOnceWhatIsInHandIsDone()
{
    server->on("GET", "/api/slow", ScriptedReply(200).after(150));
    server->on("GET", "/api/hang", ScriptedReply::never());
    RawClient slow(server->port());
    QElapsedTimer clock;
    clock.start();
    slow.send("GET /api/slow HTTP/1.1\r\nHost: x\r\n\r\n");
    QVERIFY(server->waitForIdle());
    // The answer is due after 150 ms and the wait may not end before it, less a small allowance
    // for timers. Without the delayed answer counting as work, the wait could return at once.
    QVERIFY(clock.elapsed() >= 140);
    QCOMPARE(server->requestCount(), 1);
    QCOMPARE(statusLineOf(slow.answer()), QByteArray("HTTP/1.1 200 OK"));

    RawClient held(server->port());
    held.send("GET /api/hang HTTP/1.1\r\nHost: x\r\n\r\n");
    QVERIFY(server->waitForIdle());
    QCOMPARE(server->requestCount(), 2);
    // Index 1, as the slow request was 0. That the answer still arrives shows that the idle server
    // had kept the held connection open.
    QVERIFY(server->respond(1, ScriptedReply(204)));
    QCOMPARE(statusLineOf(held.answer()), QByteArray("HTTP/1.1 204 No Content"));
}

// The wait over every server in the process holds while any of them has work in
// hand, counts the requests of all, and forgets a server once it is gone.
void TestServerTest::everyLiveServerIdleAtOnce()
{
    // A starting value to count from, so that the checks do not depend on what other live servers
    // have recorded.
    const qsizetype before = TestServer::allRequestCount();
    auto other = std::make_unique<TestServer>();
    QVERIFY(other->start());
    other->on("GET", "/api/slow", ScriptedReply(200).after(150));
    server->on("GET", "/api/hang", ScriptedReply::never());

    RawClient held(server->port());
    // Sent before the slow request, so one server is holding a request while the other has an
    // answer pending. The common wait must ignore the first and wait for the second.
    held.send(get("/api/hang"));
    RawClient slow(other->port());
    QElapsedTimer clock;
    clock.start();
    slow.send(get("/api/slow"));
    QVERIFY(TestServer::waitAllIdle());
    // The held request leaves its server idle; the slow one's answer was written.
    QVERIFY(clock.elapsed() >= 140);
    QCOMPARE(statusLineOf(slow.answer()), QByteArray("HTTP/1.1 200 OK"));
    QCOMPARE(TestServer::allRequestCount(), before + 2);

    other.reset();
    // The destroyed server takes its one request out of the total, while the one held by the other
    // server still counts.
    QCOMPARE(TestServer::allRequestCount(), before + 1);
    QVERIFY(TestServer::waitAllIdle());
    QVERIFY(server->respond(0, ScriptedReply(204)));
    QCOMPARE(statusLineOf(held.answer()), QByteArray("HTTP/1.1 204 No Content"));
}

void TestServerTest::stopsAndRestartsOnTheSamePort()
{
    server->on("GET", "/api/me", ScriptedReply(200));
    QCOMPARE(fetch(*network, "GET", server->url("/api/me")).status, 200);
    const quint16 port = server->port();
    // Kept from before the stop, so that the same address is tried while the server is down and
    // again after the restart.
    const QUrl url = server->url("/api/me");

    server->stop();
    QVERIFY(!server->isListening());
    // A new client has no pooled connections from before the stop, so each attempt has to connect
    // afresh and can be refused.
    network = std::make_unique<QNetworkAccessManager>();
    QCOMPARE(fetch(*network, "GET", url).error, QNetworkReply::ConnectionRefusedError);
    // Held for the restart: no other socket of the machine can have the port,
    // not a connection's own end nor another server asking for any port.
    QTcpSocket other;
    QVERIFY(!other.bind(QHostAddress::LocalHost, port, QAbstractSocket::DontShareAddress));

    QVERIFY(server->start(port));
    QCOMPARE(server->port(), port);
    QCOMPARE(fetch(*network, "GET", url).status, 200);
    // The requests before and after the restart. The refused one in between never reached the
    // server and so is not counted.
    QCOMPARE(server->requestCount(), 2); // records survive a restart
}

// A request with an "Idempotency-Key" is answered as a payment service answers
// it: the first of a key reaches its handler, the same method, target and body
// again get the first answer without reaching it (a restart between changes
// nothing), and the key with another method, target or body is refused (422)
// rather than answered with what the first made. A key whose first request was
// refused, or whose answer a test broke, is bound to nothing.
void TestServerTest::keyedWritesAreMadeOnce_data()
{
    // The first request is the same in every row, a POST to "/api/cases/c1/time" with 2 hours, and
    // this column says how it is answered. The next three columns describe the second request,
    // which carries the same key.
    QTest::addColumn<QByteArray>("firstAnswer"); // made, refused, broken
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("restart");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("handled"); // how often the route's own handler ran
    QTest::newRow("the same again") << QByteArray("made") << QByteArray("POST") << QByteArray("/api/cases/c1/time")
                                    << QByteArray(R"({"hours":"2"})") << false << 201 << 1;
    QTest::newRow("the same after a restart") << QByteArray("made") << QByteArray("POST")
                                              << QByteArray("/api/cases/c1/time") << QByteArray(R"({"hours":"2"})")
                                              << true << 201 << 1;
    QTest::newRow("another body") << QByteArray("made") << QByteArray("POST") << QByteArray("/api/cases/c1/time")
                                  << QByteArray(R"({"hours":"3"})") << false << 422 << 1;
    QTest::newRow("another case's path") << QByteArray("made") << QByteArray("POST")
                                         << QByteArray("/api/cases/c2/time") << QByteArray(R"({"hours":"2"})") << false
                                         << 422 << 1;
    QTest::newRow("another query") << QByteArray("made") << QByteArray("POST")
                                   << QByteArray("/api/cases/c1/time?copy=1") << QByteArray(R"({"hours":"2"})")
                                   << false << 422 << 1;
    QTest::newRow("another method") << QByteArray("made") << QByteArray("PUT") << QByteArray("/api/cases/c1/time")
                                    << QByteArray(R"({"hours":"2"})") << false << 422 << 1;
    // The handler count is 1 here for another reason than in the rows above: the first request got
    // the queued refusal, and it is the second that reaches the handler.
    QTest::newRow("refused first, then taken") << QByteArray("refused") << QByteArray("POST")
                                               << QByteArray("/api/cases/c1/time") << QByteArray(R"({"hours":"2"})")
                                               << false << 201 << 1;
    QTest::newRow("broken first, then taken") << QByteArray("broken") << QByteArray("POST")
                                              << QByteArray("/api/cases/c1/time") << QByteArray(R"({"hours":"2"})")
                                              << false << 201 << 1;
}

void TestServerTest::keyedWritesAreMadeOnce()
{
    QFETCH(QByteArray, firstAnswer);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    QFETCH(bool, restart);
    QFETCH(int, status);
    QFETCH(int, handled);
    // Atomic because the handler runs on the server's side while the test reads the count from its
    // own thread.
    std::atomic<int> handlers{0};
    // The route holds a reference to the local counter, so no request may reach it once this
    // function has returned.
    const auto answering = [&handlers](const RecordedRequest &) {
        ++handlers;
        return ScriptedReply::json(201, R"({"id":"t1"})");
    };
    // Queued answers go ahead of the standing route, so these are spent on the first request
    // without running the handler. The "broken" body stops in the middle of its JSON although its
    // status is 200, so success cannot be judged by status alone.
    if (firstAnswer == "refused")
        server->queue("POST", "/api/cases/c1/time", {ScriptedReply::error(409, "busy", "x")});
    else if (firstAnswer == "broken")
        server->queue("POST", "/api/cases/c1/time", {ScriptedReply::bytes(200, R"({"id":)", "application/json")});
    // Any method and any case path lead to the same handler. A second request that differs in
    // either would therefore be made if the key did not stop it.
    server->on("*", "/api/cases/*", answering);
    const QList<QPair<QByteArray, QByteArray>> key{{"Idempotency-Key", "k-1"}};
    const Fetched first = fetch(*network, "POST", server->url("/api/cases/c1/time"), R"({"hours":"2"})", key);
    QVERIFY(first.finished);
    if (restart) {
        const quint16 port = server->port();
        server->stop();
        // The old client's connections ended with the stop. A new one keeps a leftover of them
        // from disturbing the second request.
        network = std::make_unique<QNetworkAccessManager>();
        QVERIFY(server->start(port));
    }
    const Fetched again = fetch(*network, method, server->url(target), body, key);
    QCOMPARE(again.status, status);
    // A replayed answer must carry the same body as the first, while a refusal must name its
    // cause, so that a 422 from elsewhere does not pass.
    if (status == 201)
        QCOMPARE(again.body, QByteArray(R"({"id":"t1"})"));
    else
        QCOMPARE(QJsonDocument::fromJson(again.body).object().value("error").toObject().value("code").toString(),
                 QStringLiteral("key_reused"));
    QCOMPARE(handlers.load(), handled); // the standing answer's handler: made once
    // Set when the key itself decided the answer, which covers the 422 refusals as well as the
    // replay. After a refused or broken first answer the key is unbound, and the second request is
    // handled as new.
    QCOMPARE(server->lastRequest().byKey, firstAnswer == "made");
    // Without a key, the same request reaches its handler every time.
    const int before = handlers.load();
    // By now any queued answer is spent, so the standing handler replies, and running once more is
    // the expected result even though the content is the same as before.
    QCOMPARE(fetch(*network, "POST", server->url("/api/cases/c1/time"), R"({"hours":"2"})").status, 201);
    QCOMPARE(handlers.load(), before + 1);
}

void TestServerTest::demoSignsInAndOut()
{
    // Declared before its server so that it is destroyed after it, as the server may still be
    // calling into the service until it is gone.
    DemoService demo;
    TestServer demoServer;
    demo.install(demoServer);
    QVERIFY(demoServer.start());

    const Fetched signedOut = fetch(*network, "GET", demoServer.url("/api/me"));
    QCOMPARE(signedOut.status, 401);
    const QJsonObject error = QJsonDocument::fromJson(signedOut.body).object().value("error").toObject();
    QCOMPARE(error.value("code").toString(), QStringLiteral("unauthenticated"));
    QVERIFY(!error.value("message").toString().isEmpty());

    // An empty password is refused as a bad request, and no session cookie may come with the
    // refusal.
    const Fetched refused = fetch(*network, "POST", demoServer.url("/api/auth/login"),
                                  R"({"email":"a@b.c","password":""})");
    QCOMPARE(refused.status, 400);
    QVERIFY(refused.header("Set-Cookie").isEmpty());

    const Fetched login = fetch(*network, "POST", demoServer.url("/api/auth/login"),
                                R"({"email":"dana@example.com","password":"pw","oneStep":true})");
    QCOMPARE(login.status, 200);
    // The default of true makes the check fail if the field is missing, where a default of false
    // would let that pass.
    QCOMPARE(QJsonDocument::fromJson(login.body).object().value("mfaRequired").toBool(true), false);
    const QByteArray setCookie = login.header("Set-Cookie");
    QVERIFY2(setCookie.startsWith("pelvo_session="), setCookie.constData());
    // Keeps the name and value up to the first semicolon. The attributes after it are for the
    // client and are not sent back.
    const QByteArray cookie = setCookie.left(setCookie.indexOf(';'));
    QVERIFY(cookie.size() > QByteArray("pelvo_session=").size() + 16);

    // The cookie goes by hand, as the application's transport sends it.
    RawClient client(demoServer.port());
    // Another cookie stands in front, so the service must pick its own out of the list and not
    // just read the start of the header.
    client.send("GET /api/me HTTP/1.1\r\nCookie: other=1; " + cookie + "\r\n\r\n");
    const QByteArray me = client.answer();
    QCOMPARE(statusLineOf(me), QByteArray("HTTP/1.1 200 OK"));
    QCOMPARE(QJsonDocument::fromJson(bodyOf(me)).object().value("email").toString(),
             QStringLiteral("dana@example.com"));

    client.send("POST /api/auth/logout HTTP/1.1\r\nCookie: " + cookie + "\r\n\r\n");
    QVERIFY(client.answer().contains("\r\nSet-Cookie: pelvo_session=; Path=/; Max-Age=0"));
    // The client sends the old cookie in spite of having been told to drop it. The 401 shows that
    // the session ended in the service and not only in the client.
    client.send("GET /api/me HTTP/1.1\r\nCookie: " + cookie + "\r\n\r\n");
    QCOMPARE(statusLineOf(client.answer()), QByteArray("HTTP/1.1 401 Unauthorized"));

    const Fetched demoLogin = fetch(*network, "POST", demoServer.url("/api/auth/demo"));
    QCOMPARE(demoLogin.status, 200);
    QVERIFY(demoLogin.header("Set-Cookie").startsWith("pelvo_session="));
    QVERIFY(!demoLogin.header("Set-Cookie").startsWith(QByteArray(cookie + ';'))); // a new session each time
}

// Two sessions of one account show that the language belongs to the account and not to the
// session. Before any choice the service must answer with an explicit null: a missing key would be
// undefined in Qt's JSON, for which isNull() is false.
void TestServerTest::demoKeepsLanguageAndFeedsWidget()
{
    DemoService demo;
    TestServer demoServer;
    demo.install(demoServer);
    QVERIFY(demoServer.start());
    // Each call makes a new login and returns the "name=value" part of its cookie, ready to go
    // into a request head.
    const auto signIn = [&] {
        const Fetched login = fetch(*network, "POST", demoServer.url("/api/auth/login"),
                                    R"({"email":"dana@example.com","password":"pw","oneStep":true})");
        const QByteArray setCookie = login.header("Set-Cookie");
        return setCookie.left(setCookie.indexOf(';'));
    };
    // Takes the client from outside, so all the requests in this test that need a cookie can share
    // one open connection. Each answer has to be read before the next request is sent, or the
    // answers would be mixed up.
    const auto meOf = [&](RawClient &client, const QByteArray &cookie) {
        client.send("GET /api/me HTTP/1.1\r\nCookie: " + cookie + "\r\n\r\n");
        return QJsonDocument::fromJson(bodyOf(client.answer())).object();
    };

    const QByteArray first = signIn();
    RawClient client(demoServer.port());
    // Never chosen: the account has no language, so the device keeps its own.
    QVERIFY(meOf(client, first).value("lang").isNull());
    // Its length goes into the head below, and has to match: with a larger number the service
    // would wait for bytes that never come.
    const QByteArray body = R"({"lang":"en"})";
    client.send("PUT /api/me/lang HTTP/1.1\r\nCookie: " + first
                + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
                + "\r\n\r\n" + body);
    QCOMPARE(statusLineOf(client.answer()), QByteArray("HTTP/1.1 200 OK"));

    // A new session of the same account (the program started again) keeps it.
    const QByteArray second = signIn();
    QVERIFY(second != first);
    QCOMPARE(meOf(client, second).value("lang").toString(), QStringLiteral("en"));

    // The desktop widget's feed answers with the keys the widget reads.
    client.send("GET /api/widget HTTP/1.1\r\nCookie: " + second + "\r\n\r\n");
    const QByteArray widget = client.answer();
    QCOMPARE(statusLineOf(widget), QByteArray("HTTP/1.1 200 OK"));
    const QJsonObject feed = QJsonDocument::fromJson(bodyOf(widget)).object();
    // Only the presence of each key is required, so a null value passes. The key is also the
    // message of a failed check, which names the one that is missing.
    for (const char *key : {"businessId", "month", "open", "openCount", "lateCount", "income", "oldest"})
        QVERIFY2(feed.contains(QLatin1String(key)), key);
}

PELVO_TEST_GUILESS_MAIN(TestServerTest)
#include "tst_testserver.moc"
