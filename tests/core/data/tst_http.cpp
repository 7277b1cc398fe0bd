// The request path: headers, the joining of address and path, what an answer
// becomes, every error mapping and the session-loss handlers.

#include "core/data/HttpTestSupport.h"
#include "tests/TestMain.h"
#include "tests/core/data/GzipFixture.h"

#include "Core/Deferred.h"
#include "Core/data/ContentCoding.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/I18n.h"

#include <QJsonObject>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>

using namespace std::chrono_literals;

// Each test makes its own HttpFixture with a scripted server, a store and the client, so cookies,
// cached answers and request counts do not carry over. Replies are scripted before the request
// goes out. Async::waitFor gives the answer of a task, while apiError and failsWith take the
// failure of one that should not succeed. NetBusy::shared() is not part of the fixture, so the
// tests that look at it expect it back at 0.
class TestHttp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendsNothingWhenMade();
    void headersInOrder();
    void writeHeadersAndBodies();
    void pathJoinedAsText();
    void successBodies_data();
    void successBodies();
    void successPageThatIsNotJsonIsBadServer_data();
    void successPageThatIsNotJsonIsBadServer();
    void largeAnswerParsed();
    void answersKeepNoRoomPastTheirEnd_data();
    void answersKeepNoRoomPastTheirEnd();
    void serverErrors_data();
    void serverErrors();
    void redirectIsNotFollowed();
    void transportFailures_data();
    void transportFailures();
    void refusedConnection();
    void badServerAddress_data();
    void badServerAddress();
    void cancelledBeforeSending();
    void cancelledReads_data();
    void cancelledReads();
    void readsCancelledAsTheirRequestFails_data();
    void readsCancelledAsTheirRequestFails();
    void readsAfterALineFailure_data();
    void readsAfterALineFailure();
    void cancelledWriteStillTakesCookies();
    void transportFailureWhileCancelledIsReported();
    void unauthenticatedClearsFirstThenCallsHandler();
    void otherLossesCallTheirHandler_data();
    void otherLossesCallTheirHandler();
    void lossesWithoutHandlerOnlyFail();
    void unauthenticatedNeedsTheExactCode();
};

// Queued work is run and the server left to go idle before counting; counting at once could miss a
// request still on its way. No connection may be opened ahead of the first request either.
void TestHttp::sendsNothingWhenMade()
{
    HttpFixture f;
    QVERIFY(f.start());
    Async::drain();
    QVERIFY(f.server.waitForIdle());
    QCOMPARE(f.server.requestCount(), 0);
    QCOMPARE(f.server.connectionCount(), 0);
}

void TestHttp::headersInOrder()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.store->setCookie(QStringLiteral("sid=abc"));
    f.store->setTrustCookie(QStringLiteral("dev_trust=xyz"));
    f.server.on("GET", "/api/me", ScriptedReply::json(200, R"({"userId":"u1"})"));

    const JObj me = Async::waitFor(f.http->get(QStringLiteral("/api/me")));
    QCOMPARE(me.text("userId"), QStringLiteral("u1"));

    const RecordedRequest r = f.server.request(0);
    QCOMPARE(r.method, QByteArray("GET"));
    QCOMPARE(r.target, QByteArray("/api/me"));
    QCOMPARE(r.header("Accept"), QByteArray("application/json"));
    QCOMPARE(r.header("User-Agent"), QByteArray("PelvoTest/1.0 (Linux)"));
    QCOMPARE(r.header("X-Pelvo-Theme"), QByteArray("light"));
    // The expected language is asked of I18n, so the test does not depend on which one is set
    // where it runs.
    QCOMPARE(r.header("X-Pelvo-Lang"), I18n::lang().toUtf8());
    // Both cookies share one header, the session first and the device trust after it.
    QCOMPARE(r.header("Cookie"), QByteArray("sid=abc; dev_trust=xyz"));
    // A header sent twice could look right through header(), so the number of its values is
    // checked too.
    QCOMPARE(r.headerValues("Cookie").size(), 1);
    QCOMPARE(r.headerValues("User-Agent").size(), 1);
    QVERIFY(!r.hasHeader("Content-Type"));
    QVERIFY(r.body.isEmpty());

    // The program's own headers keep their order among whatever the network layer adds.
    QList<QByteArray> names;
    // Header names do not depend on case, so they are compared in lower case.
    for (const QByteArray &name : r.headerNames())
        names.append(name.toLower());
    const QList<QByteArray> ours{"accept", "user-agent", "x-pelvo-theme", "x-pelvo-lang", "cookie"};
    // indexOf gives -1 for a missing name, and last starts at -1, so "greater than last" fails for
    // an absent header as well as for one out of order.
    qsizetype last = -1;
    for (const QByteArray &name : ours) {
        const qsizetype at = names.indexOf(name);
        QVERIFY2(at > last, name.constData());
        last = at;
    }
}

// Goes through the kinds of write one after another on one server: without a body, with one, with
// a query, and a delete both ways. Content-Type must be there just when a body is.
void TestHttp::writeHeadersAndBodies()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("*", "/api/clients/*", ScriptedReply::json(200, R"({"ok":true})"));

    // No cookies at all: no "Cookie" header.
    Async::waitFor(f.http->post(TestWrite::post, QStringLiteral("/api/clients/1/archive")));
    RecordedRequest r = f.server.lastRequest();
    QCOMPARE(r.method, QByteArray("POST"));
    QVERIFY(!r.hasHeader("Cookie"));
    QVERIFY(!r.hasHeader("Content-Type"));
    QVERIFY(r.body.isEmpty());

    // Set only now, so the request above went without cookies and the ones from here on carry one.
    f.store->setCookie(QStringLiteral("sid=1"));
    Async::waitFor(f.http->put(TestWrite::put, QStringLiteral("/api/clients/1"),
                               obj({{"name", QStringLiteral("שלום")}, {"n", 1}})));
    r = f.server.lastRequest();
    QCOMPARE(r.method, QByteArray("PUT"));
    QCOMPARE(r.body, QStringLiteral(R"({"name":"שלום","n":1})").toUtf8());
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    const QList<QByteArray> names = r.headerNames();
    // Together with the next line this fixes the order X-Pelvo-Lang, Cookie, Content-Type.
    QVERIFY(names.indexOf("Cookie") < names.indexOf("Content-Type"));
    QVERIFY(names.indexOf("X-Pelvo-Lang") < names.indexOf("Cookie"));

    Async::waitFor(f.http->del(TestWrite::del, QStringLiteral("/api/clients/1"), obj({{"reason", "x"}})));
    r = f.server.lastRequest();
    QCOMPARE(r.method, QByteArray("DELETE"));
    // A DELETE may carry a body, and then gets the same Content-Type as the other writes.
    QCOMPARE(r.body, QByteArray(R"({"reason":"x"})"));
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json; charset=utf-8"));

    // A query stays on a write without a body.
    Async::waitFor(f.http->post(TestWrite::post, QStringLiteral("/api/clients/3/send?copy=1&to=a%40b.c")));
    // The %40 must stay escaped, just as the caller wrote it.
    QCOMPARE(f.server.lastRequest().target, QByteArray("/api/clients/3/send?copy=1&to=a%40b.c"));

    Async::waitFor(f.http->del(TestWrite::del, QStringLiteral("/api/clients/2")));
    r = f.server.lastRequest();
    QCOMPARE(r.method, QByteArray("DELETE"));
    QVERIFY(r.body.isEmpty());
    QVERIFY(!r.hasHeader("Content-Type"));
}

void TestHttp::pathJoinedAsText()
{
    HttpFixture f;
    QVERIFY(f.start());
    // Answers whatever target arrives, so the test can look at the request line instead of
    // matching on it.
    f.server.setFallback([](const RecordedRequest &) { return ScriptedReply::json(200, "{}"); });

    // Escapes and the query go out exactly as written.
    Async::waitFor(f.http->get(QStringLiteral("/api/clients/a%2Fb%3F?q=%D7%90+b&x=1")));
    // Decoding would change the meaning: %2F would split the path in two, %3F would begin the
    // query, and a re-escaped + would no longer be the same query text.
    QCOMPARE(f.server.lastRequest().target, QByteArray("/api/clients/a%2Fb%3F?q=%D7%90+b&x=1"));

    // An address ending in "/" and a path beginning with one are joined as they
    // are; the network layer then writes the request line with its empty and dot
    // segments resolved, so "//" goes out as "/".
    f.pointAt(f.server.baseUrl() + u'/');
    Async::waitFor(f.http->get(QStringLiteral("/api/me")));
    QCOMPARE(f.server.lastRequest().target, QByteArray("/api/me"));

    // An address with a path of its own keeps it.
    f.pointAt(f.server.baseUrl() + u"/v2");
    Async::waitFor(f.http->get(QStringLiteral("/api/me")));
    QCOMPARE(f.server.lastRequest().target, QByteArray("/v2/api/me"));
}

// Successful answers and the object each becomes. A body that is blank, or valid JSON of another
// kind than an object, gives an empty object; text that is not JSON is a failure and stands in the
// next table.
void TestHttp::successBodies_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("object") << ScriptedReply::json(200, R"({"a":[1,2],"b":"ש"})") << QByteArray(R"({"a":[1,2],"b":"ש"})");
    QTest::newRow("created") << ScriptedReply::json(201, R"({"id":"c1"})") << QByteArray(R"({"id":"c1"})");
    QTest::newRow("empty body") << ScriptedReply::bytes(200, "", "application/json") << QByteArray("{}");
    QTest::newRow("no content") << ScriptedReply(204) << QByteArray("{}");
    QTest::newRow("white space") << ScriptedReply::bytes(200, " \r\n", "text/plain") << QByteArray("{}");
    QTest::newRow("array") << ScriptedReply::json(200, "[1,2]") << QByteArray("{}");
    QTest::newRow("string") << ScriptedReply::json(200, R"("ok")") << QByteArray("{}");
    QTest::newRow("null") << ScriptedReply::json(200, "null") << QByteArray("{}");
    QTest::newRow("byte order mark") << ScriptedReply::bytes(200, "\xEF\xBB\xBF{\"a\":1}", "application/json")
                                     << QByteArray(R"({"a":1})");
    // qCompress writes a four-byte length before the zlib stream. mid(4) drops it, because
    // "deflate" in HTTP means the bare zlib stream.
    QTest::newRow("compressed") << ScriptedReply::bytes(200, qCompress(R"({"a":1})").mid(4), "application/json")
                                       .header("Content-Encoding", "deflate")
                                << QByteArray(R"({"a":1})");
    // Broken UTF-8 inside a string is replaced, not refused.
    QTest::newRow("broken utf-8") << ScriptedReply::bytes(200, "{\"a\":\"x\xFFy\"}", "application/json")
                                  << QStringLiteral(R"({"a":"x�y"})").toUtf8();
}

void TestHttp::successBodies()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QByteArray, expected);
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/x", reply);
    const JObj answer = Async::waitFor(f.http->get(QStringLiteral("/api/x")));
    // description() writes the object back as compact JSON, so one comparison covers members,
    // order and text.
    QCOMPARE(answer.description(), expected);
}

void TestHttp::successPageThatIsNotJsonIsBadServer_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::newRow("portal page") << ScriptedReply::bytes(200, "<html><body>Sign in to Wi-Fi</body></html>", "text/html");
    QTest::newRow("cut json") << ScriptedReply::bytes(200, R"({"a":)", "application/json");
    // 202 is a success too, so its body has to be JSON like that of a 200.
    QTest::newRow("plain text 202") << ScriptedReply::bytes(202, "accepted", "text/plain");
    // A compressed answer that does not decompress is no answer, never an empty one.
    QTest::newRow("gzip that is not") << ScriptedReply::bytes(200, "\x1f\x8b\x08 not gzip at all", "application/json")
                                             .header("Content-Encoding", "gzip");
    QTest::newRow("deflate that is not") << ScriptedReply::bytes(200, "not deflate at all", "application/json")
                                                .header("Content-Encoding", "deflate");
    // The last four bytes of a zlib stream are its checksum. Here the data is complete and just
    // that check is missing, and the answer must still be refused.
    QTest::newRow("deflate cut short") << ScriptedReply::bytes(200, qCompress(R"({"a":1})").mid(4).chopped(4), "application/json")
                                           .header("Content-Encoding", "deflate");
}

void TestHttp::successPageThatIsNotJsonIsBadServer()
{
    QFETCH(ScriptedReply, reply);
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("*", "/api/x", reply);
    const auto error = apiError(f.http->get(QStringLiteral("/api/x")));
    QVERIFY(error);
    // The error keeps the status the server sent, so a bad_server error can carry 200 here, where
    // a bad address gives 0.
    QCOMPARE(error->status, reply.status());
    QCOMPARE(error->code, QStringLiteral("bad_server"));
    QCOMPARE(error->message, serverErrorText(reply.status()));
    // An answer that could not be read must not be left in the cache for later reads.
    QVERIFY(f.http->cache().paths().isEmpty());

    // A write fails the same way.
    const auto write = apiError(f.http->post(TestWrite::post, QStringLiteral("/api/x"), obj({{"a", 1}})));
    QVERIFY(write);
    QCOMPARE(write->code, QStringLiteral("bad_server"));
}

// Sends one large body plain, gzipped and deflated, and for each form checks that a good answer
// comes whole and a damaged one is refused with bad_server. The plain and deflated forms are also
// sent as a 500.
void TestHttp::largeAnswerParsed()
{
    // Large enough to be parsed away from the event loop.
    QByteArray big = "{\"rows\":[";
    // The 20000 rows make a little over 600,000 bytes, about twice the size asked for below.
    for (int i = 0; i < 20000; ++i) {
        if (i)
            big += ',';
        // The amount is written 12.50 on purpose: the answer is later compared with these bytes,
        // and a number turned into a double and back would come out as 12.5.
        big += "{\"id\":\"r" + QByteArray::number(i) + "\",\"amount\":12.50}";
    }
    big += "],\"total\":20000}";
    QVERIFY(big.size() > 300 * 1024);

    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/rows", ScriptedReply::json(200, big));
    // Without its last brace the text is broken at the very end, so the fault shows only after the
    // whole body has been read.
    f.server.on("GET", "/api/broken", ScriptedReply::bytes(200, big.chopped(1), "application/json"));
    f.server.on("GET", "/api/failed", ScriptedReply::json(500, big));
    // Gzipped, as servers send lists: read while it inflates, or refused as a
    // whole inflating refuses it when its trailer lies about its size.
    const auto gzipped = [](const QByteArray &body) {
        return ScriptedReply::bytes(200, body, "application/json").header("Content-Encoding", "gzip");
    };
    f.server.on("GET", "/api/gzip", gzipped(GzipFixture::gzipOf(big)));
    // The size given to the fixture is one byte less than the true one, while the compressed data
    // itself is unchanged.
    f.server.on("GET", "/api/gzip-lies", gzipped(GzipFixture::gzipOf(big, 0, big.size() - 1)));

    const JObj rows = Async::waitFor(f.http->get(QStringLiteral("/api/rows")));
    QCOMPARE(rows.arr("rows").size(), 20000);
    QCOMPARE(rows.description(), big);

    const auto broken = apiError(f.http->get(QStringLiteral("/api/broken")));
    QVERIFY(broken);
    QCOMPARE(broken->code, QStringLiteral("bad_server"));

    const auto failed = apiError(f.http->get(QStringLiteral("/api/failed")));
    QVERIFY(failed);
    // The large body has no error object, so the code falls back to the status.
    QCOMPARE(failed->code, QStringLiteral("http_500"));

    const JObj coded = Async::waitFor(f.http->get(QStringLiteral("/api/gzip")));
    QCOMPARE(coded.description(), big);
    const auto lies = apiError(f.http->get(QStringLiteral("/api/gzip-lies")));
    QVERIFY(lies);
    QCOMPARE(lies->code, QStringLiteral("bad_server"));

    // Compressed, as the server may send it: large enough to be inflated away
    // from the event loop too, and given whole and in order, or refused whole.
    const QByteArray deflated = qCompress(big).mid(4);
    // Rows this alike compress very well, so the coded size has to be checked as well. Below this
    // limit the test would no longer reach the path it is meant for.
    QVERIFY(deflated.size() >= ContentCoding::POOL_CODED_BYTES);
    f.server.on("GET", "/api/deflated", ScriptedReply::bytes(200, deflated, "application/json").header("Content-Encoding", "deflate"));
    f.server.on("GET", "/api/deflated-cut",
                ScriptedReply::bytes(200, deflated.chopped(64), "application/json").header("Content-Encoding", "deflate"));
    // A compressed error body has to be inflated like any other, and the outcome is still
    // http_500, not bad_server.
    f.server.on("GET", "/api/deflated-failed",
                ScriptedReply::bytes(500, deflated, "application/json").header("Content-Encoding", "deflate"));
    const JObj inflated = Async::waitFor(f.http->get(QStringLiteral("/api/deflated")));
    QCOMPARE(inflated.description(), big);
    const auto cut = apiError(f.http->get(QStringLiteral("/api/deflated-cut")));
    QVERIFY(cut);
    QCOMPARE(cut->code, QStringLiteral("bad_server"));
    const auto inflatedFailure = apiError(f.http->get(QStringLiteral("/api/deflated-failed")));
    QVERIFY(inflatedFailure);
    QCOMPARE(inflatedFailure->code, QStringLiteral("http_500"));
}

void TestHttp::answersKeepNoRoomPastTheirEnd_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("deflated");
    QByteArray page = "{\"rows\":[";
    // Each row ends in a comma, and the empty object added after the loop keeps the list valid
    // JSON.
    for (int i = 0; i < 3000; ++i)
        page += "{\"id\":\"r" + QByteArray::number(i) + "\"},";
    page += "{}]}";
    QTest::newRow("small") << QByteArray(R"({"id":"c1"})") << false;
    QTest::newRow("a page") << page << false;
    QTest::newRow("a page, deflated") << page << true;
}

// An answer's bytes are kept as long as its parsed tree (the recent answers'
// cache keeps dozens of trees): what they hold is the answer and nothing more.
void TestHttp::answersKeepNoRoomPastTheirEnd()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, deflated);
    HttpFixture f;
    QVERIFY(f.start());
    ScriptedReply reply = deflated ? ScriptedReply::bytes(200, qCompress(body).mid(4), "application/json")
                                         .header("Content-Encoding", "deflate")
                                   : ScriptedReply::json(200, body);
    f.server.on("GET", "/api/x", reply);
    // getFile hands over the bytes themselves, which lets the test look at the capacity of the
    // array and not just at its content.
    const std::optional<HttpFile> file = Async::waitFor(f.http->getFile(QStringLiteral("/api/x")));
    QVERIFY(file);
    QCOMPARE(file->bytes, body);
    // A QByteArray that grows as data arrives can keep spare room at its end. Equal capacity and
    // size show that this room was given back, both for a plain body and for an inflated one.
    QCOMPARE(file->bytes.capacity(), file->bytes.size());
}

// Each row is an answer and the error it must become. The code and message come from the error
// object when they are there as text; otherwise the code is "http_" with the status, and the
// message is the one for that status.
void TestHttp::serverErrors_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("data"); // businessId, businessName, id, field, title, line, button

    // Seven empty texts, one for each member named in the comment on the data column.
    const QStringList none(7);
    QTest::newRow("html 500") << ScriptedReply::bytes(500, "<html>Internal</html>", "text/html") << 500
                              << "http_500" << SERVER_ERROR_500 << none;
    QTest::newRow("empty 503") << ScriptedReply(503) << 503 << "http_503" << serverErrorText(503) << none;
    QTest::newRow("error object") << ScriptedReply::error(422, "vat_invalid", u"מספר לא תקין"_qs,
                                                          QJsonObject{{"businessId", "b1"},
                                                                      {"businessName", u"עסק"_qs},
                                                                      {"id", "d7"},
                                                                      {"field", "taxId"},
                                                                      {"title", "T"},
                                                                      {"line", "3"},
                                                                      {"button", "B"}})
                                  << 422 << "vat_invalid" << u"מספר לא תקין"_qs
                                  << QStringList{"b1", u"עסק"_qs, "d7", "taxId", "T", "3", "B"};
    QTest::newRow("code without message")
        << ScriptedReply::json(409, R"({"error":{"code":"locked"}})") << 409 << "locked" << serverErrorText(409) << none;
    QTest::newRow("message without code")
        << ScriptedReply::json(400, R"({"error":{"message":"לא"}})") << 400 << "http_400" << u"לא"_qs << none;
    // A code that is a number is dropped, while the message beside it is still used: each member
    // is judged by itself.
    QTest::newRow("code that is a number")
        << ScriptedReply::json(400, R"({"error":{"code":17,"message":"m"}})") << 400 << "http_400" << "m" << none;
    // The number and the null become empty texts, and the title next to them still comes through.
    QTest::newRow("data members of other kinds")
        << ScriptedReply::json(400, R"({"error":{"code":"c","data":{"id":42,"field":null,"title":"t"}}})") << 400
        << "c" << serverErrorText(400) << QStringList{"", "", "", "", "t", "", ""};
    QTest::newRow("data not an object")
        << ScriptedReply::json(400, R"({"error":{"code":"c","data":"x"}})") << 400 << "c" << serverErrorText(400) << none;
    QTest::newRow("error not an object")
        << ScriptedReply::json(400, R"({"error":"bad"})") << 400 << "http_400" << serverErrorText(400) << none;
    // An error object inside an array is not looked for, so this reads as a body without one.
    QTest::newRow("array body") << ScriptedReply::json(500, R"([{"error":{"code":"c"}}])") << 500 << "http_500"
                                << SERVER_ERROR_500 << none;
    // Statuses the network layer treats specially still reach the program as they are.
    QTest::newRow("401 other code") << ScriptedReply::error(401, "bad_password", "סיסמה שגויה") << 401
                                    << "bad_password" << u"סיסמה שגויה"_qs << none;
    // Qt's network layer handles this header itself, by asking for a user name and password. The
    // answer must reach the caller with its own code all the same.
    QTest::newRow("401 with challenge")
        << ScriptedReply::error(401, "x", "y").header("WWW-Authenticate", "Basic realm=\"a\"") << 401 << "x" << "y"
        << none;
    QTest::newRow("407") << ScriptedReply::error(407, "proxy", "p") << 407 << "proxy" << "p" << none;
    QTest::newRow("unscripted 404") << ScriptedReply(404) << 404 << "http_404" << serverErrorText(404) << none;
    QTest::newRow("418") << ScriptedReply::bytes(418, "teapot", "text/plain") << 418 << "http_418"
                         << serverErrorText(418) << none;
}

void TestHttp::serverErrors()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QStringList, data);

    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("*", "/api/x", reply);
    // The first round reads and the second writes; both must give the same error for the same
    // answer.
    for (int i = 0; i < 2; ++i) {
        const auto error = i == 0 ? apiError(f.http->get(QStringLiteral("/api/x")))
                                  : apiError(f.http->post(TestWrite::post, QStringLiteral("/api/x"), obj({{"a", 1}})));
        QVERIFY(error);
        QCOMPARE(error->status, status);
        QCOMPARE(error->code, code);
        QCOMPARE(error->message, message);
        QCOMPARE(error->description(), message);
        // what() gives bytes, so the message, Hebrew included, has to survive as UTF-8.
        QCOMPARE(QString::fromUtf8(error->what()), message);
        // Must stay in the order of the data column, since the two lists are compared place by
        // place.
        const QStringList got{error->dataBusinessId, error->dataBusinessName, error->dataId, error->dataField,
                              error->dataTitle,      error->dataLine,         error->dataButton};
        QCOMPARE(got, data);
    }
    QCOMPARE(f.server.requestCount(), 2); // never retried
}

// Qt 6 follows redirects unless told not to, so this fails if that setting is lost. A redirect is
// reported as an error with its own status, and its error object, if it has one, is read as usual.
void TestHttp::redirectIsNotFollowed()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/old", ScriptedReply(302).header("Location", "/api/new"));
    f.server.on("GET", "/api/moved", ScriptedReply::error(301, "moved", "עבר").header("Location", "/api/new"));
    f.server.on("GET", "/api/new", ScriptedReply::json(200, R"({"new":true})"));

    const auto found = apiError(f.http->get(QStringLiteral("/api/old")));
    QVERIFY(found);
    QCOMPARE(found->status, 302);
    QCOMPARE(found->code, QStringLiteral("http_302"));
    QCOMPARE(found->message, serverErrorText(302));

    const auto moved = apiError(f.http->get(QStringLiteral("/api/moved")));
    QVERIFY(moved);
    QCOMPARE(moved->code, QStringLiteral("moved"));
    // The target is scripted to succeed, so following the redirect would show up here as a
    // request.
    QVERIFY(f.server.requestsTo("GET", "/api/new").isEmpty());
}

void TestHttp::transportFailures_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("never answers") << ScriptedReply::never() << "timeout" << TIMED_OUT;
    // The answer has begun but does not end, so the time-out has to hold while a body is arriving
    // as well as before the first byte.
    QTest::newRow("stalls in the body") << ScriptedReply::json(200, R"({"a":"0123456789"})").stallAfter(60)
                                        << "timeout" << TIMED_OUT;
    QTest::newRow("reset") << ScriptedReply::closeConnection() << "network" << NO_CONNECTION;
    QTest::newRow("closed in the body") << ScriptedReply::json(200, R"({"a":"0123456789"})").closeAfter(60)
                                        << "network" << NO_CONNECTION;
    // Although a 500 was on its way, its body is cut short, so this counts as a lost connection
    // and not as http_500.
    QTest::newRow("closed in an error body") << ScriptedReply::error(500, "x", "0123456789").closeAfter(60)
                                             << "network" << NO_CONNECTION;
    QTest::newRow("not http") << ScriptedReply::raw("SSH-2.0-OpenSSH\r\n\r\n") << "network" << NO_CONNECTION;
}

void TestHttp::transportFailures()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, code);
    QFETCH(QString, message);

    HttpFixture f;
    QVERIFY(f.start());
    // Only the rows that wait for the time-out take a short one: on a busy machine a
    // reset or a cut answer can come later than 300 ms, and must still read as itself.
    if (code == u"timeout")
        f.http->setTransferTimeout(300ms);
    f.server.on("*", "/api/x", reply);
    f.store->setCookie(QStringLiteral("sid=1"));

    QElapsedTimer clock;
    clock.start();
    const auto error = apiError(f.http->get(QStringLiteral("/api/x")));
    QVERIFY(error);
    // Status 0 marks a failure without a complete answer, even when the server had already begun
    // one.
    QCOMPARE(error->status, 0);
    QCOMPARE(error->code, code);
    QCOMPARE(error->message, message);
    QCOMPARE(error->dataId, QString());
    // A wide bound for a busy machine. It catches a failure that comes only after some much longer
    // wait.
    QVERIFY(clock.elapsed() < 10000);
    // A failure without an answer changes nothing of the session.
    QCOMPARE(f.store->cookie(), std::optional<QString>(QStringLiteral("sid=1")));
}

void TestHttp::refusedConnection()
{
    HttpFixture f;
    QVERIFY(f.start());
    // Nobody listens at this address, so the connection is refused and nothing needs to time out.
    QVERIFY(f.pointAtNobody());
    const auto error = apiError(f.http->get(QStringLiteral("/api/me")));
    QVERIFY(error);
    QCOMPARE(error->status, 0);
    QCOMPARE(error->code, QStringLiteral("network"));
    QCOMPARE(error->message, NO_CONNECTION);
}

// Addresses that must be turned down before anything is sent. The spaces are not trimmed or
// escaped, so a trailing one is enough for a refusal.
void TestHttp::badServerAddress_data()
{
    QTest::addColumn<QString>("server");
    QTest::newRow("other scheme") << "ftp://127.0.0.1";
    QTest::newRow("no scheme") << "127.0.0.1:8080";
    QTest::newRow("no host") << "http://";
    QTest::newRow("space inside") << "https://exa mple.com";
    QTest::newRow("trailing space") << "https://example.com ";
}

void TestHttp::badServerAddress()
{
    QFETCH(QString, server);
    HttpFixture f;
    QVERIFY(f.start());
    f.pointAt(server);
    const auto error = apiError(f.http->get(QStringLiteral("/api/me")));
    QVERIFY(error);
    QCOMPARE(error->status, 0);
    QCOMPARE(error->code, QStringLiteral("bad_server"));
    QCOMPARE(error->message, BAD_ADDRESS);

    // A path with a character a URL cannot hold fails the same way.
    f.pointAt(f.server.baseUrl());
    // The client points at the running server again, so the space in the path is the one thing
    // wrong.
    const auto path = apiError(f.http->get(QStringLiteral("/api/clients/a b")));
    QVERIFY(path);
    QCOMPARE(path->code, QStringLiteral("bad_server"));
    // Covers both attempts: neither the bad address nor the bad path led to a request on this
    // server.
    QCOMPARE(f.server.requestCount(), 0);
}

void TestHttp::cancelledBeforeSending()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("*", "/api/x", ScriptedReply::json(200, "{}"));
    // The caller is cancelled while it waits for something else; the read it then
    // starts begins cancelled and sends nothing.
    Deferred<void> gate;
    // The task stops at the gate first, which gives the test a moment to cancel it before the read
    // is made.
    auto run = Async::startApart([&f, gate]() -> Task<JObj> {
        co_await gate.get();
        auto read = f.http->get(QStringLiteral("/api/x"));
        JObj answer = co_await std::move(read);
        co_return answer;
    });
    // The order matters: the gate opens only after the cancel, so the task goes on already
    // cancelled. Opening it first would let the read start as a normal one.
    run.cancel();
    gate.complete();
    QVERIFY(failsWith<CancelledError>(std::move(run)));
    Async::drain();
    QVERIFY(f.server.waitForIdle());
    QCOMPARE(f.server.requestCount(), 0);

    // The same for a write, which then counts nothing and forgets nothing.
    Deferred<void> gate2;
    auto write = Async::startApart([&f, gate2]() -> Task<JObj> {
        co_await gate2.get();
        auto sending = f.http->post(TestWrite::post, QStringLiteral("/api/x"));
        JObj answer = co_await std::move(sending);
        co_return answer;
    });
    write.cancel();
    gate2.complete();
    QVERIFY(failsWith<CancelledError>(std::move(write)));
    Async::drain();
    QVERIFY(f.server.waitForIdle());
    QCOMPARE(f.server.requestCount(), 0);
    // The count of requests in progress must not be left raised by a write that was never sent.
    QCOMPARE(NetBusy::shared().count(), 0);
}

// Whether the task ends within a few turns of the event loop, with no time passing
// (each await costs a turn): long before any answer or time-out could come.
template<class T>
bool endsWithinTurns(const Task<T> &task)
{
    // processEvents handles what is waiting and returns without blocking, so six turns pass at
    // once. The loop stops early when the task is done.
    for (int turn = 0; turn < 6 && !task.isDone(); ++turn)
        QCoreApplication::processEvents();
    return task.isDone();
}

// Read 0 sends the request and the higher numbers join it. The request is cut off only when the
// last read waiting for it has been cancelled, in whatever order that happens.
void TestHttp::cancelledReads_data()
{
    QTest::addColumn<int>("reads");            // identical reads: the first sends, the others join
    QTest::addColumn<QList<int>>("cancelled"); // the reads cancelled, in this order
    QTest::addColumn<bool>("aborted");         // whether the request is cut off

    QTest::newRow("alone") << 1 << QList<int>{0} << true;
    QTest::newRow("sender, then its one joined read") << 2 << QList<int>{0, 1} << true;
    QTest::newRow("joined read, then the sender") << 2 << QList<int>{1, 0} << true;
    QTest::newRow("every read, last joined last") << 3 << QList<int>{2, 0, 1} << true;
    // Read 2 is not cancelled, so the request must live on although the read that sent it is gone.
    QTest::newRow("sender; a joined read still waits") << 3 << QList<int>{0, 1} << false;
    QTest::newRow("a joined read only") << 2 << QList<int>{1} << false;
}

// Plays one order of cancels against a request that gets no answer by itself, and follows which
// reads should end at once. Afterwards it checks either that the request was cut off, or that the
// remaining reads get its answer.
void TestHttp::cancelledReads()
{
    QFETCH(int, reads);
    QFETCH(QList<int>, cancelled);
    QFETCH(bool, aborted);

    HttpFixture f;
    QVERIFY(f.start());
    // Without an answer from the server, a read that ends here can have ended only through its
    // cancel.
    f.server.on("GET", "/api/items", ScriptedReply::never());
    std::vector<Task<JObj>> tasks;
    for (int i = 0; i < reads; ++i)
        tasks.push_back(f.http->get(QStringLiteral("/api/items")));
    // One request is enough for all the reads, since the later ones join the first. Waiting for it
    // makes sure that the cancels meet a request already sent.
    QVERIFY(f.server.waitForRequests(1));

    // Holds the joined reads not yet cancelled. Read 0 is left out, because what matters for it is
    // whether others still wait.
    QList<int> waiting;
    for (int i = 1; i < reads; ++i)
        waiting.append(i);
    bool senderCarries = false;
    // For two reads cancelled as 0, 1: read 0 finds read 1 waiting, so it carries on; then read 1
    // ends at once and nobody is left. Cancelled as 1, 0, read 1 ends first, and read 0, with
    // nobody waiting, ends in its own turn.
    for (const int i : cancelled) {
        tasks[i].cancel();
        waiting.removeOne(i);
        // The sender of a request others still wait for keeps it to its answer,
        // or until the last of them goes.
        if (i == 0 && !waiting.isEmpty()) {
            senderCarries = true;
            continue;
        }
        QVERIFY2(endsWithinTurns(tasks[i]), qPrintable(QString::number(i)));
        QVERIFY(failsWith<CancelledError>(std::move(tasks[i])));
    }
    if (aborted) {
        // The sender was passed over in the loop. With the last joined read gone it must end too,
        // again within a few turns.
        if (senderCarries) {
            QVERIFY(endsWithinTurns(tasks[0]));
            QVERIFY(failsWith<CancelledError>(std::move(tasks[0])));
        }
        // The server sees the connection close, so the request was really cut off and not just
        // forgotten by the client.
        QVERIFY(f.server.waitForDisconnect(0));
        // An entry left here would make the next read join a request that no longer exists and
        // wait for nothing.
        QVERIFY(!f.http->cache().isInflight(QStringLiteral("/api/items")));
        QVERIFY(f.http->cache().paths().isEmpty());
        // A read after the abort sends a request of its own.
        f.server.on("GET", "/api/items", ScriptedReply::json(200, R"({"n":"2"})"));
        QCOMPARE(Async::waitFor(f.http->get(QStringLiteral("/api/items"))).text("n"), QStringLiteral("2"));
        QCOMPARE(f.server.requestCount(), 2);
        return;
    }

    // The reads still waiting, and no other, get the one answer; its cookies are taken.
    QVERIFY(f.server.isConnectionOpen(f.server.request(0).connection));
    // Answers the request the server has been holding, and adds a cookie so the test can see that
    // the answer was fully taken in.
    QVERIFY(f.server.respond(0, ScriptedReply::json(200, R"({"n":"1"})").setCookie("x_trust=t")));
    for (int i = 0; i < reads; ++i) {
        // Cancelled joined reads were already used up in the loop above, so their tasks must not
        // be touched again. The sender was kept, and is checked next.
        if (cancelled.contains(i) && i != 0)
            continue;
        // The sender saw the request through for the others, yet its own outcome is still a
        // cancel.
        if (cancelled.contains(i))
            QVERIFY(failsWith<CancelledError>(std::move(tasks[i])));
        else
            QCOMPARE(Async::waitFor(std::move(tasks[i])).text("n"), QStringLiteral("1"));
    }
    QCOMPARE(f.server.requestCount(), 1);
    QCOMPARE(f.store->trustCookie(), std::optional<QString>(QStringLiteral("x_trust=t")));
    // The answer is cached as usual, although the read that sent the request may have been
    // cancelled.
    QCOMPARE(f.http->cache().paths(), QStringList{"/api/items"});
}

namespace {

// Runs `then` inside the telling of each request's failure, before the reply tells
// its end at a later turn: the turn in which a page that goes (a business switch,
// a closed tab) cancels the reads it was waiting for. The replies are Qt's own:
// they are met as their first queued call comes in from the network layer's thread.
class OnRequestFailed : public QObject
{
public:
    explicit OnRequestFailed(std::function<void()> then) : then(std::move(then))
    {
        // A filter on the application sees the events of the objects in the main thread before
        // they do, which is how replies made deep inside the client can be found. Qt drops the
        // filter when this object is destroyed.
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A MetaCall event carries a queued call. The cast gives null for receivers that are not
        // replies, and those are left alone.
        auto *reply = event->type() == QEvent::MetaCall ? qobject_cast<QNetworkReply *>(watched) : nullptr;
        // A reply gets many queued calls. Remembering it keeps the connection to one, so `then`
        // runs once for a failure and not once for each call seen.
        if (reply && !met.contains(reply)) {
            met.insert(reply);
            connect(reply, &QNetworkReply::errorOccurred, this, [this] { then(); });
        }
        // False lets the event go on to its receiver; the filter watches and holds nothing back.
        return false;
    }

private:
    std::function<void()> then;
    QSet<QObject *> met;
};

} // namespace

// The server is down; the reads waiting for its refused connection are cancelled
// as the refusal is told. The request ends once (the network layer warns when a
// reply's failure is told twice), and each read ends as cancelled, never as a
// failure nobody waits for any more.
void TestHttp::readsCancelledAsTheirRequestFails_data()
{
    QTest::addColumn<int>("reads"); // identical reads: the first sends, the others join
    QTest::newRow("alone") << 1;
    QTest::newRow("with a joined read") << 2;
}

// Cancels the reads from inside the signal that reports their failure, the moment when the two
// ways of ending meet. The cancel must win for each read, and the request must still end just
// once.
void TestHttp::readsCancelledAsTheirRequestFails()
{
    QFETCH(int, reads);
    // Turns Qt's warning about a second ending into a failure of the test; otherwise it would only
    // be printed.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("must only be called once")));
    HttpFixture f;
    QVERIFY(f.start());
    QVERIFY(f.pointAtNobody());
    std::vector<Task<JObj>> tasks;
    int told = 0;
    // Made before the reads, so their reply is met from its first queued call. It holds references
    // to tasks and told, and is declared after them so that it is destroyed before them.
    OnRequestFailed cancelling([&] {
        ++told;
        for (Task<JObj> &task : tasks)
            task.cancel();
    });
    for (int i = 0; i < reads; ++i)
        tasks.push_back(f.http->get(QStringLiteral("/api/me")));
    // Turns the event loop until the tasks are done without awaiting one of them, so the reads end
    // by the cancel from the signal and not through the test taking their result.
    QTRY_VERIFY(std::all_of(tasks.begin(), tasks.end(), [](const Task<JObj> &t) { return t.isDone(); }));
    // The joined read shares the request of the first, so there is one refusal to tell, not one
    // for each read.
    QCOMPARE(told, 1);
    for (Task<JObj> &task : tasks)
        QVERIFY(failsWith<CancelledError>(std::move(task)));
    QVERIFY(!f.http->cache().isInflight(QStringLiteral("/api/me")));
}

void TestHttp::readsAfterALineFailure_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("told");
    // A write cut off after it was sent may have been carried out, so it fails as outcome_unknown.
    // In the next row the connection is refused, the write never left, and the code is plain
    // "network".
    QTest::newRow("a write's connection reset by the server") << "reset" << "outcome_unknown";
    QTest::newRow("a write refused, the server down, then back") << "down" << "network";
}

// Reads keep their connections to the server alive between requests. Once a
// request has failed on the line itself (a write's connection reset, a server that
// refuses), those kept connections are as suspect as the one that failed: a read put
// on one the server has already reset can be left waiting by the network layer
// (Qt 6.4), with no socket and no error, even once the server is back. So the reads
// after the failure go out on connections of their own, none of those kept before it.
void TestHttp::readsAfterALineFailure()
{
    QFETCH(QString, how);
    QFETCH(QString, told);
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/a", ScriptedReply::json(200, R"({"n":"a"})"));
    f.server.on("GET", "/api/b", ScriptedReply::json(200, R"({"n":"b"})"));
    f.server.on("POST", "/api/w", ScriptedReply::closeConnection());
    // Connections kept alive, idle when the failure comes.
    Task<JObj> a = f.http->get(QStringLiteral("/api/a"));
    // Both reads are started before either is awaited, so they are under way together and can
    // leave more than one idle connection behind.
    Task<JObj> b = f.http->get(QStringLiteral("/api/b"));
    QCOMPARE(Async::waitFor(std::move(a)).text("n"), QStringLiteral("a"));
    QCOMPARE(Async::waitFor(std::move(b)).text("n"), QStringLiteral("b"));
    // Connections are numbered in the order they come, so the ones made up to now have numbers
    // below this count.
    const int kept = f.server.connectionCount();

    // Read before the server stops, so that it can come back on the same port and the client's
    // address stays right.
    const quint16 port = f.server.port();
    if (how == u"down")
        f.server.stop();
    const auto failed = apiError(f.http->post(TestWrite::post, QStringLiteral("/api/w")));
    QVERIFY(failed);
    QCOMPARE(failed->code, told);
    if (how == u"down")
        QVERIFY(f.server.start(port));

    // Must be answered promptly on a new connection; on one of the old ones it could be left
    // waiting.
    QCOMPARE(Async::waitFor(f.http->get(QStringLiteral("/api/a"))).text("n"), QStringLiteral("a"));
    const RecordedRequest read = f.server.lastRequest();
    QCOMPARE(read.path(), QByteArray("/api/a"));
    // The number of the connection tells a new one from a kept one, which the answer alone could
    // not.
    QVERIFY2(read.connection >= kept, "a connection kept from before the failure was used");
}

// A cancelled write is not cut off like a read: the server may already be acting on it. The client
// sees it to its answer, takes the cookies, and only then reports the cancel.
void TestHttp::cancelledWriteStillTakesCookies()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/w", ScriptedReply::json(200, "{}").setCookie("x_trust=t").after(200));

    Task<JObj> write = f.http->post(TestWrite::post, QStringLiteral("/api/w"));
    // The cancel has to come after the request has gone out; before that, the write would not be
    // sent at all. The delayed reply leaves time for this.
    QVERIFY(f.server.waitForRequests(1));
    write.cancel();
    QVERIFY(failsWith<CancelledError>(std::move(write)));
    QCOMPARE(f.store->trustCookie(), std::optional<QString>(QStringLiteral("x_trust=t")));
    // The write counts as busy until its answer is in, and the count must then be given back
    // although the caller had cancelled.
    QVERIFY(busyReturnsTo(0));
}

void TestHttp::transportFailureWhileCancelledIsReported()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/x", ScriptedReply::closeConnection().after(200));
    Task<JObj> write = f.http->post(TestWrite::post, QStringLiteral("/api/x"));
    QVERIFY(f.server.waitForRequests(1));
    write.cancel();
    // The failure is reported rather than the cancel, so the caller learns that the write may have
    // been carried out.
    const auto error = apiError(std::move(write));
    QVERIFY(error);
    QCOMPARE(error->code, ErrorCode::OUTCOME_UNKNOWN); // gone out, it may have been made
}

// Checks the order on losing the session: the cookie and the cached answers go first, then the
// handler runs once on the main thread, and the caller gets the error.
void TestHttp::unauthenticatedClearsFirstThenCallsHandler()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.store->setCookie(QStringLiteral("sid=old"));
    f.store->setTrustCookie(QStringLiteral("d_trust=keep"));
    f.server.on("GET", "/api/items", ScriptedReply::json(200, R"({"items":[]})"));
    f.server.on("GET", "/api/me", ScriptedReply::error(401, "unauthenticated", "התנתקת"));
    // Fills the cache first, as otherwise finding it empty inside the handler would prove nothing.
    Async::waitFor(f.http->get(QStringLiteral("/api/items")));
    QCOMPARE(f.http->cache().paths(), QStringList{"/api/items"});

    int calls = 0;
    bool clearedBefore = false;
    bool onMainThread = false;
    f.http->setUnauthenticated([&] {
        ++calls;
        // Looked at inside the handler, because a page opened from there must not find the old
        // session or its answers.
        clearedBefore = !f.store->cookie() && f.http->cache().paths().isEmpty();
        onMainThread = QThread::currentThread() == qApp->thread();
    });
    const auto error = apiError(f.http->get(QStringLiteral("/api/me")));
    QVERIFY(error);
    QCOMPARE(error->status, 401);
    QCOMPARE(error->code, QStringLiteral("unauthenticated"));
    QCOMPARE(error->message, QStringLiteral("התנתקת"));
    QCOMPARE(calls, 1);
    QVERIFY(clearedBefore);
    QVERIFY(onMainThread);
    // The trust cookie belongs to the device and not to the session, so signing out leaves it in
    // place.
    QCOMPARE(f.store->trustCookie(), std::optional<QString>(QStringLiteral("d_trust=keep")));
    // The session must be gone from the secret store too, not just from memory, or it would come
    // back at the next start.
    QCOMPARE(f.secrets->get(QStringLiteral("session")), std::nullopt);

    // The transport stays usable: the next request simply goes without the session.
    Async::waitFor(f.http->get(QStringLiteral("/api/items")));
    QCOMPARE(f.server.lastRequest().header("Cookie"), QByteArray("d_trust=keep"));
}

void TestHttp::otherLossesCallTheirHandler_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("handler");
    QTest::newRow("password") << 403 << "password_set_required" << "passwordSet";
    QTest::newRow("business") << 409 << "no_business" << "noBusiness";
}

void TestHttp::otherLossesCallTheirHandler()
{
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(QString, handler);

    HttpFixture f;
    QVERIFY(f.start());
    f.store->setCookie(QStringLiteral("sid=1"));
    f.server.on("GET", "/api/items", ScriptedReply::json(200, "{}"));
    f.server.on("POST", "/api/x", ScriptedReply::error(status, code, "m"));
    // Puts an answer in the cache, to show at the end that this kind of loss does not clear it.
    Async::waitFor(f.http->get(QStringLiteral("/api/items")));

    QStringList called;
    // All three handlers are set, so a call to the wrong one shows up in the list as plainly as a
    // missing call.
    f.http->setUnauthenticated([&] { called.append("unauthenticated"); });
    f.http->setPasswordSet([&] { called.append("passwordSet"); });
    f.http->setNoBusiness([&] { called.append("noBusiness"); });
    const auto error = apiError(f.http->post(TestWrite::post, QStringLiteral("/api/x")));
    QVERIFY(error);
    QCOMPARE(error->status, status);
    QCOMPARE(error->code, code);
    // Comparing the whole list checks that the right handler ran, that it ran once, and that no
    // other did.
    QCOMPARE(called, QStringList{handler});
    // Unlike a 401 "unauthenticated", these losses leave the user signed in, so the cookie and the
    // cached answers stay.
    QCOMPARE(f.store->cookie(), std::optional<QString>(QStringLiteral("sid=1")));
    QCOMPARE(f.http->cache().paths(), QStringList{"/api/items"});
}

void TestHttp::lossesWithoutHandlerOnlyFail()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.store->setCookie(QStringLiteral("sid=1"));
    // Queued replies are given in turn. The 401 comes last because it clears the session, so the
    // two before it are met with the cookie still set.
    f.server.queue("GET", "/api/x", {ScriptedReply::error(409, "no_business", "a"),
                                     ScriptedReply::error(403, "password_set_required", "b"),
                                     ScriptedReply::error(401, "unauthenticated", "c")});
    for (const int status : {409, 403, 401}) {
        const auto error = apiError(f.http->get(QStringLiteral("/api/x")));
        QVERIFY(error);
        QCOMPARE(error->status, status);
    }
    // The 401 clears the session even with nobody to tell.
    QCOMPARE(f.store->cookie(), std::nullopt);
}

// A handler answers to one pair of status and code. The replies break the pair in three ways:
// another letter case, the right code with 403 in place of 401, and a password code with 409 in
// place of 403.
void TestHttp::unauthenticatedNeedsTheExactCode()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.store->setCookie(QStringLiteral("sid=1"));
    f.server.queue("GET", "/api/x", {ScriptedReply::error(401, "Unauthenticated", "a"),
                                     ScriptedReply::error(403, "unauthenticated", "b"),
                                     ScriptedReply::error(409, "password_set_required", "c")});
    int calls = 0;
    f.http->setUnauthenticated([&] { ++calls; });
    f.http->setPasswordSet([&] { ++calls; });
    f.http->setNoBusiness([&] { ++calls; });
    for (int i = 0; i < 3; ++i)
        QVERIFY(apiError(f.http->get(QStringLiteral("/api/x"))));
    // One counter serves all three handlers, so 0 means that none of them ran for any of the
    // replies.
    QCOMPARE(calls, 0);
    // The near misses must not sign the user out either, so the cookie is still there.
    QCOMPARE(f.store->cookie(), std::optional<QString>(QStringLiteral("sid=1")));
}

PELVO_TEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
