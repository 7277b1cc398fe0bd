// Size and time limits of answers: the cap an answer is cut off at as it streams,
// the body taken whole however it arrives, the deadline a trickled body cannot put
// off, and the byte budget of the recent-answer cache as the transport fills it.

#include "core/data/HttpTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/ErrorCodes.h"
#include "tests/core/data/GzipFixture.h"

#include <functional>

namespace {

constexpr qint64 CAP = 64 * 1024; // the JSON cap the tests set

QByteArray jsonOfSize(qsizetype size)
{
    const QByteArray head = R"({"pad":")";
    const QByteArray tail = R"("})";
    return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
}

// One chunk of a chunked body, written whole.
QByteArray chunk(qsizetype size)
{
    return QByteArray::number(size, 16) + "\r\n" + QByteArray(size, 'x') + "\r\n";
}

// Bytes in which no stretch repeats another, so that a piece of a body lost,
// doubled or out of its place shows.
QByteArray unlikeBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (char &c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x >> 24);
    }
    return bytes;
}

// A whole chunked body in chunks of `piece` bytes (the last one shorter).
QByteArray chunked(const QByteArray &body, qsizetype piece)
{
    QByteArray wire;
    for (qsizetype at = 0; at < body.size(); at += piece) {
        const QByteArray part = body.mid(at, piece);
        wire += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
    }
    return wire + "0\r\n\r\n";
}

void expectTooLarge(const std::optional<ApiException> &error)
{
    QVERIFY(error);
    QCOMPARE(error->status, 0);
    QCOMPARE(error->code, QString("bad_server"));
    QCOMPARE(error->message, Http::TOO_LARGE);
}

} // namespace

class TestHttpLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answerCut_data();
    void answerCut();
    void answerWithinCapPasses();
    void bodyWholeHoweverItArrives_data();
    void bodyWholeHoweverItArrives();
    void fileLimits();
    void deadlineEndsATrickle();
    void cacheCountsAnswerBytes();
};

using Call = std::function<Task<void>(Http &)>;
Q_DECLARE_METATYPE(Call)

// Answers over the cap fail with a clear error and are not kept, whether their
// length is declared up front or they simply never end.
void TestHttpLimits::answerCut_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<Call>("call");

    const Call read = [](Http &http) -> Task<void> { co_await http.get("/api/big"); };
    const Call write = [](Http &http) -> Task<void> { co_await http.post(TestWrite::post, "/api/big"); };
    QTest::newRow("declared length over the cap")
        << ScriptedReply::json(200, jsonOfSize(CAP + 1)) << read;
    QTest::newRow("declared length, body held back")
        << ScriptedReply::json(200, "{").header("Content-Length", QByteArray::number(CAP * 100)).stallAfter(200)
        << read;
    QTest::newRow("chunked body that never ends")
        << ScriptedReply(200).header("Content-Type", "application/json").header("Transfer-Encoding", "chunked")
               .body(chunk(1000)).drip(chunk(8000), 1)
        << read;
    QTest::newRow("body with no length, cut by the close")
        << ScriptedReply::raw("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n" + jsonOfSize(CAP * 3))
        << read;
    QTest::newRow("chunked body of no length, one byte over the cap")
        << ScriptedReply(200).header("Content-Type", "application/json").header("Transfer-Encoding", "chunked")
               .body(chunked(jsonOfSize(CAP + 1), 1000))
        << read;
    QTest::newRow("write answered with an endless body")
        << ScriptedReply(200).header("Transfer-Encoding", "chunked").body(chunk(10)).drip(chunk(8000), 1) << write;
}

void TestHttpLimits::answerCut()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(Call, call);
    HttpFixture f;
    QVERIFY(f.start());
    f.http->setMaxJsonBytes(CAP);
    f.server.on("*", "/api/big", reply);
    expectTooLarge(apiError(call(*f.http)));
    QVERIFY(f.http->cache().paths().isEmpty());
    QVERIFY(!f.http->cache().isInflight("/api/big"));
    QVERIFY(busyReturnsTo(0));
}

void TestHttpLimits::answerWithinCapPasses()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.http->setMaxJsonBytes(CAP);
    f.server.on("GET", "/api/exact", ScriptedReply::json(200, jsonOfSize(CAP)));
    f.server.on("GET", "/api/chunked",
                ScriptedReply(200).header("Transfer-Encoding", "chunked")
                    .body(chunk(4) .replace("xxxx", "{  }") + "0\r\n\r\n"));
    QCOMPARE(Async::waitFor(f.http->get("/api/exact")).text("pad").size(), CAP - 10);
    Async::waitFor(f.http->get("/api/chunked"));
}

// A body comes in as many pieces as the line makes of it, with its length told
// up front or not at all: what the caller gets is the body, every byte in its
// place and nothing after it, up to a body exactly as large as its limit.
void TestHttpLimits::bodyWholeHoweverItArrives_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<qint64>("limit");

    const QByteArray large = unlikeBytes(1536 * 1024 + 7);
    const QByteArray middling = unlikeBytes(300 * 1024 + 3);
    const qint64 roomy = 8 * 1024 * 1024;
    QTest::newRow("declared length") << ScriptedReply::bytes(200, large, "application/pdf") << large << roomy;
    QTest::newRow("declared length, as large as the limit")
        << ScriptedReply::bytes(200, middling, "application/pdf") << middling << qint64(middling.size());
    QTest::newRow("chunked, in small pieces")
        << ScriptedReply(200).header("Content-Type", "application/pdf").header("Transfer-Encoding", "chunked")
               .body(chunked(large, 997))
        << large << roomy;
    QTest::newRow("chunked, as large as the limit")
        << ScriptedReply(200).header("Content-Type", "application/pdf").header("Transfer-Encoding", "chunked")
               .body(chunked(middling, 4093))
        << middling << qint64(middling.size());
    QTest::newRow("no length, ended by the close")
        << ScriptedReply::raw("HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\n\r\n" + middling) << middling
        << roomy;
    QTest::newRow("gzip, the coded length declared")
        << ScriptedReply::bytes(200, GzipFixture::gzipOf(large), "application/pdf").header("Content-Encoding", "gzip")
        << large << roomy;
    QTest::newRow("a short body") << ScriptedReply::bytes(200, "%PDF", "application/pdf") << QByteArray("%PDF")
                                  << roomy;
}

void TestHttpLimits::bodyWholeHoweverItArrives()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QByteArray, expected);
    QFETCH(qint64, limit);
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/files/1", reply);
    const std::optional<HttpFile> got = Async::waitFor(f.http->getFile("/api/files/1", limit));
    QVERIFY(got);
    QCOMPARE(got->bytes.size(), expected.size());
    QVERIFY(got->bytes == expected);
    QVERIFY(busyReturnsTo(0));
}

// A file call takes its own limit; the JSON cap does not bind it.
void TestHttpLimits::fileLimits()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.http->setMaxJsonBytes(CAP);
    const QByteArray pdf = "%PDF" + QByteArray(CAP * 2, 'p');
    f.server.on("GET", "/api/files/1", ScriptedReply::bytes(200, pdf, "application/pdf"));
    f.server.on("POST", "/api/files/1", ScriptedReply::bytes(200, pdf, "application/pdf"));

    const auto got = Async::waitFor(f.http->getFile("/api/files/1"));
    QVERIFY(got);
    QCOMPARE(got->bytes.size(), pdf.size());
    QCOMPARE(Async::waitFor(f.http->getFile("/api/files/1", pdf.size()))->bytes, pdf);
    QCOMPARE(Async::waitFor(f.http->postFile(TestWrite::file, "/api/files/1", obj({}), pdf.size())).bytes, pdf);

    expectTooLarge(apiError(f.http->getFile("/api/files/1", pdf.size() - 1)));
    expectTooLarge(apiError(f.http->postFile(TestWrite::file, "/api/files/1", obj({}), pdf.size() - 1)));
    QVERIFY(busyReturnsTo(0));

    // A file that never ends stops at the limit too.
    f.server.on("GET", "/api/files/2",
                ScriptedReply(200).header("Transfer-Encoding", "chunked").body(chunk(100)).drip(chunk(8000), 1));
    expectTooLarge(apiError(f.http->getFile("/api/files/2", 100000)));
}

// A body trickled a little at a time restarts the idle time-out with every
// piece; the deadline ends it all the same. File calls keep to their own, longer
// deadline: the JSON read of the same trickle ends while the download goes on.
void TestHttpLimits::deadlineEndsATrickle()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.http->setDeadlines(std::chrono::milliseconds(300), std::chrono::minutes(10));
    f.server.on("*", "/api/slow",
                ScriptedReply(200).header("Content-Length", "100000").body("{").drip(" ", 5));
    f.server.on("GET", "/api/files/slow",
                ScriptedReply(200).header("Content-Length", "100000").body("%").drip("P", 5));
    Task<std::optional<HttpFile>> download = f.http->getFile("/api/files/slow");
    Task<JObj> read = f.http->get("/api/slow");
    const auto error = apiError(std::move(read));
    QVERIFY(error);
    QCOMPARE(error->status, 0);
    QCOMPARE(error->code, QString("timeout"));
    QCOMPARE(error->message, TIMED_OUT);
    QVERIFY(!download.isDone());

    // An upload ends at the files' deadline; gone out, it may have been made.
    f.http->setDeadlines(std::chrono::minutes(10), std::chrono::milliseconds(300));
    Task<JObj> upload = f.http->putBytes(TestWrite::put, "/api/slow", "image/png", QByteArray(1000, 'i'));
    QCOMPARE(apiError(std::move(upload))->code, ErrorCode::OUTCOME_UNKNOWN);
    download.cancel();
}

// The cache counts each answer by its body and keeps within its budget.
void TestHttpLimits::cacheCountsAnswerBytes()
{
    HttpFixture f;
    QVERIFY(f.start());
    const QByteArray a = jsonOfSize(1000);
    const QByteArray b = jsonOfSize(3000);
    f.server.on("GET", "/api/a", ScriptedReply::json(200, a));
    f.server.on("GET", "/api/b", ScriptedReply::json(200, b));
    Async::waitFor(f.http->get("/api/a"));
    Async::waitFor(f.http->get("/api/b"));
    QCOMPARE(f.http->cache().bytesHeld(), a.size() + b.size());
    Async::waitFor(f.http->get("/api/a"));
    QCOMPARE(f.http->cache().bytesHeld(), a.size() + b.size());
    f.http->forgetAll();
    QCOMPARE(f.http->cache().bytesHeld(), 0);
}

PELVO_TEST_GUILESS_MAIN(TestHttpLimits)
#include "tst_httplimits.moc"
