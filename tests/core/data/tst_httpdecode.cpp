// A read that hands its decoder to the transport: where the record is decoded
// (with a large answer's parse in the pool, a small one's at once), what its
// caller gets, and that its errors, cancellation, sharing and peeks are those of
// a plain read.

#include "core/data/HttpTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/AnswerDecode.h"
#include "Core/data/ApiCore.h"
#include "Core/data/ContentCoding.h"
#include "Core/data/NotRecalled.h"
#include "Core/data/Peek.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace {

// A record of the rows of an answer, with the thread it was decoded on and a
// token whose count tells whether a record is still alive somewhere.
struct Rows
{
    qsizetype count = 0;
    QString total;
    bool onMain = false;
    std::shared_ptr<int> token;
    std::shared_ptr<void> going; // when set, tells the thread the record went on
};

bool onMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

struct Decoding
{
    std::shared_ptr<int> token = std::make_shared<int>(0);
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);

    auto decoder() const
    {
        return [token = token, calls = calls](const JObj &o) {
            ++*calls;
            if (!o.contains("rows"))
                throw ApiCore::MissingInResponse();
            return Rows{o.arr("rows").size(), o.text("total"), onMainThread(), token, nullptr};
        };
    }
};

// An answer of that many rows; 20,000 make it large enough for the pool.
QByteArray rowsAnswer(int rows)
{
    QByteArray out = "{\"rows\":[";
    for (int i = 0; i < rows; ++i) {
        if (i)
            out += ',';
        out += "{\"id\":\"r" + QByteArray::number(i) + "\",\"amount\":12.50}";
    }
    out += "],\"total\":\"" + QByteArray::number(rows) + "\"}";
    return out;
}

constexpr int LARGE = 20000;
constexpr int SMALL = 3;

// Decoding functions, which reads can tell apart by their address; each record
// made has a token of its own.
std::atomic<int> functionCalls{0};

Rows rowsOf(const JObj &o)
{
    ++functionCalls;
    if (!o.contains("rows"))
        throw ApiCore::MissingInResponse();
    return Rows{o.arr("rows").size(), o.text("total"), onMainThread(), std::make_shared<int>(0), nullptr};
}

Rows rowsAgain(const JObj &o)
{
    return rowsOf(o);
}

// rowsOf(), held at the gate once it has begun while `gated` is set.
std::atomic<bool> gated{false};
QSemaphore gateEntered;
QSemaphore gate;

Rows gatedRows(const JObj &o)
{
    if (gated.load()) {
        gateEntered.release();
        // While it is held, the pool may start another thread for the reads the
        // test makes meanwhile: on one core the pool has this one thread alone.
        QThreadPool::globalInstance()->releaseThread();
        gate.acquire();
        QThreadPool::globalInstance()->reserveThread();
    }
    return rowsOf(o);
}

// A step from kept rows: the rows as given (sharing their token), and the thread.
struct Stepped
{
    Rows rows;
    bool onMain = false;
};

std::atomic<int> stepCalls{0};

Stepped stepOf(const Rows &rows)
{
    ++stepCalls;
    return Stepped{rows, onMainThread()};
}

// A recall of the path read with its rows kept, as a screen draws from the
// last answer: off the loop, so a large text is decoded in the pool.
Task<Stepped> recallKept(Http &http, Rows (*rows)(const JObj &) = &rowsOf)
{
    return Peek::active.withValue(true, [&http, rows] {
        return Peek::offLoop.withValue(true, [&http, rows] {
            return http.getKept(QStringLiteral("/api/rows"), rows, &stepOf);
        });
    });
}

} // namespace

class TestHttpDecode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordReachesCaller_data();
    void recordReachesCaller();
    void decodeErrorIsTheReadsError_data();
    void decodeErrorIsTheReadsError();
    void failedAnswersAreNotDecoded_data();
    void failedAnswersAreNotDecoded();
    void inflatedWithItsParse_data();
    void inflatedWithItsParse();
    void cancelledWhileDecoding();
    void joinedReadsDecodeTheirOwn();
    void joinedReadsOfOneFunctionShareItsRecord_data();
    void joinedReadsOfOneFunctionShareItsRecord();
    void keptRowsServeTheirOwnTextOnly_data();
    void keptRowsServeTheirOwnTextOnly();
    void rowsOfAReplacedTextAreNotKept();
};

void TestHttpDecode::recordReachesCaller_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("inPool");
    QTest::addColumn<bool>("deflated");
    QTest::newRow("small answer, decoded at once") << SMALL << false << false;
    QTest::newRow("large answer, decoded with its parse in the pool") << LARGE << true << false;
    QTest::newRow("small deflated answer, decoded at once") << SMALL << false << true;
    QTest::newRow("large deflated answer, decoded with its inflating in the pool") << LARGE << true << true;
}

void TestHttpDecode::recordReachesCaller()
{
    QFETCH(int, rows);
    QFETCH(bool, inPool);
    QFETCH(bool, deflated);
    const QByteArray answer = rowsAnswer(rows);
    QCOMPARE(answer.size() >= AnswerDecode::POOL_BYTES, inPool);

    HttpFixture f;
    QVERIFY(f.start());
    if (deflated) {
        const QByteArray coded = qCompress(answer).mid(4); // the zlib stream without Qt's length
        QCOMPARE(ContentCoding::inflatesInPool(coded, "deflate"), inPool);
        f.server.on("GET", "/api/rows", ScriptedReply::bytes(200, coded, "application/json").header("Content-Encoding", "deflate"));
    } else {
        f.server.on("GET", "/api/rows", ScriptedReply::json(200, answer));
    }
    Decoding d;
    const Rows got = Async::waitFor(f.http->get(QStringLiteral("/api/rows"), d.decoder()));
    QCOMPARE(got.count, qsizetype(rows));
    QCOMPARE(got.total, QString::number(rows));
    QCOMPARE(got.onMain, !inPool);
    QCOMPARE(d.calls->load(), 1);
    // The answer is remembered as a plain read's: a peek decodes it from there, at once.
    QCOMPARE(f.http->cache().paths(), QStringList{"/api/rows"});
    Http *http = f.http.get();
    Task<Rows> peek = Peek::active.withValue(true, [http, decode = d.decoder()] {
        return http->get(QStringLiteral("/api/rows"), decode);
    });
    QVERIFY(peek.isDone());
    const Rows recalled = Async::waitFor(std::move(peek));
    QCOMPARE(recalled.count, qsizetype(rows));
    QVERIFY(recalled.onMain);
    QCOMPARE(f.server.requestCount(), 1);
}

void TestHttpDecode::decodeErrorIsTheReadsError_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("small answer") << SMALL;
    QTest::newRow("large answer") << LARGE;
}

// What the decoder throws is what its caller gets, as when the caller decoded
// the answer itself: the read itself succeeded, and its answer is remembered.
void TestHttpDecode::decodeErrorIsTheReadsError()
{
    QFETCH(int, rows);
    QByteArray answer = rowsAnswer(rows);
    answer.replace("\"rows\"", "\"lines\"");

    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/rows", ScriptedReply::json(200, answer));
    Decoding d;
    QVERIFY(failsWith<ApiCore::MissingInResponse>(f.http->get(QStringLiteral("/api/rows"), d.decoder())));
    QCOMPARE(f.http->cache().paths(), QStringList{"/api/rows"});
    // No record survives, nor the decoder once the pool lets its copy go.
    QVERIFY(TestServer::waitUntil([&] { return d.token.use_count() == 1; }));
}

void TestHttpDecode::failedAnswersAreNotDecoded_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    const QByteArray large = rowsAnswer(LARGE);
    QTest::newRow("server error, small") << rowsAnswer(SMALL) << 500 << "http_500";
    QTest::newRow("server error, large") << large << 500 << "http_500";
    QTest::newRow("not JSON, small") << QByteArray("<html>") << 200 << "bad_server";
    QTest::newRow("not JSON, large") << large.chopped(1) << 200 << "bad_server";
}

void TestHttpDecode::failedAnswersAreNotDecoded()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, code);

    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/rows", ScriptedReply::bytes(status, body, "application/json"));
    Decoding d;
    const auto error = apiError(f.http->get(QStringLiteral("/api/rows"), d.decoder()));
    QVERIFY(error);
    QCOMPARE(error->status, status);
    QCOMPARE(error->code, code);
    QCOMPARE(d.calls->load(), 0);
    // The same error as a plain read of the same answer.
    const auto plain = apiError(f.http->get(QStringLiteral("/api/rows")));
    QVERIFY(plain);
    QCOMPARE(plain->code, error->code);
    QCOMPARE(plain->message, error->message);
}

void TestHttpDecode::inflatedWithItsParse_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("coding");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<bool>("decoded");
    const QByteArray large = rowsAnswer(LARGE);
    const QByteArray deflated = qCompress(large).mid(4);
    constexpr qint64 ANY = qint64(1) << 30;
    QTest::newRow("large, deflated: parsed and decoded in the inflating's job")
        << deflated << QByteArray("deflate") << 200 << ANY << true << true;
    QTest::newRow("large, deflated, a failure: parsed, not decoded")
        << deflated << QByteArray("deflate") << 500 << ANY << true << false;
    QTest::newRow("large, not coded: left to its caller") << large << QByteArray() << 200 << ANY << false << false;
    QTest::newRow("small, deflated: inflated at once, left to its caller")
        << qCompress(rowsAnswer(SMALL)).mid(4) << QByteArray("deflate") << 200 << ANY << false << false;
    QTest::newRow("large, deflated, cut short: not parsed")
        << deflated.chopped(64) << QByteArray("deflate") << 200 << ANY << false << false;
    QTest::newRow("large, deflated, over its cap: not parsed")
        << deflated << QByteArray("deflate") << 200 << qint64(large.size() / 2) << false << false;
}

// A large body inflated in the pool is parsed, and its record decoded, before
// the main thread hears of it; the body is the one the inflating alone gives.
void TestHttpDecode::inflatedWithItsParse()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, coding);
    QFETCH(int, status);
    QFETCH(qint64, maxBytes);
    QFETCH(bool, parsed);
    QFETCH(bool, decoded);

    Decoding d;
    AnswerDecode::Ahead ahead{AnswerDecode::erased(d.decoder()), std::nullopt};
    const ContentCoding::Decoded got = Async::waitFor(AnswerDecode::inflated(body, coding, maxBytes, status, &ahead));
    const ContentCoding::Decoded alone = ContentCoding::decode(body, coding, maxBytes);
    QCOMPARE(got.outcome, alone.outcome);
    QCOMPARE(got.bytes, alone.bytes);
    QCOMPARE(ahead.outcome.has_value(), parsed);
    if (parsed) {
        QVERIFY(ahead.outcome->parsed);
        QCOMPARE(ahead.outcome->record.made(), decoded);
    }
    if (decoded) {
        const Rows rows = AnswerDecode::take<Rows>(ahead.outcome->record);
        QCOMPARE(rows.count, qsizetype(LARGE));
        QVERIFY(!rows.onMain);
    }
    QCOMPARE(d.calls->load(), decoded ? 1 : 0);
}

// A read cancelled while the pool decodes its answer ends cancelled once the
// decoding ends, and the record made meanwhile is dropped; a read that joined
// it still gets the answer, and the answer is remembered. The dropped record
// is let go in the pool.
void TestHttpDecode::cancelledWhileDecoding()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/rows", ScriptedReply::never());
    auto entered = std::make_shared<QSemaphore>();
    auto gate = std::make_shared<QSemaphore>();
    auto token = std::make_shared<int>(0);
    auto wentOn = std::make_shared<std::atomic<QThread *>>(nullptr);
    auto held = [entered, gate, token, wentOn](const JObj &o) {
        entered->release();
        gate->acquire();
        Rows rows;
        rows.count = o.arr("rows").size();
        rows.total = o.text("total");
        rows.onMain = onMainThread();
        rows.token = token;
        rows.going = std::shared_ptr<void>(nullptr, [wentOn](void *) { wentOn->store(QThread::currentThread()); });
        return rows;
    };
    Task<Rows> first = f.http->get(QStringLiteral("/api/rows"), held);
    QVERIFY(f.server.waitForRequests(1));
    Decoding d;
    Task<Rows> joined = f.http->get(QStringLiteral("/api/rows"), d.decoder());
    QVERIFY(f.server.respond(0, ScriptedReply::json(200, rowsAnswer(LARGE))));
    QVERIFY(TestServer::waitUntil([&] { return entered->available() > 0; }));

    first.cancel();
    QVERIFY(!first.isDone()); // the decoding is not cut short: it ends first
    gate->release();
    QVERIFY(failsWith<CancelledError>(std::move(first)));
    QVERIFY(TestServer::waitUntil([&] { return token.use_count() == 2; })); // held and token
    // The record the cancelled read drops goes in the pool, as a large list would.
    QVERIFY(wentOn->load() != nullptr);
    QVERIFY(wentOn->load() != QCoreApplication::instance()->thread());
    const Rows other = Async::waitFor(std::move(joined));
    QCOMPARE(other.count, qsizetype(LARGE));
    QVERIFY(!other.onMain);
    QCOMPARE(f.http->cache().paths(), QStringList{"/api/rows"});
    QCOMPARE(f.server.requestCount(), 1);
}

// Identical reads share one request; each decodes the one answer with its own
// decoder, in the pool for a large answer.
void TestHttpDecode::joinedReadsDecodeTheirOwn()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/rows", ScriptedReply::never());
    Decoding d;
    Task<Rows> rows = f.http->get(QStringLiteral("/api/rows"), d.decoder());
    QVERIFY(f.server.waitForRequests(1));
    Task<QString> total = f.http->get(QStringLiteral("/api/rows"), [](const JObj &o) {
        if (onMainThread())
            throw std::runtime_error("decoded on the main thread");
        return o.text("total");
    });
    Task<JObj> plain = f.http->get(QStringLiteral("/api/rows"));
    QVERIFY(f.server.respond(0, ScriptedReply::json(200, rowsAnswer(LARGE))));
    QCOMPARE(Async::waitFor(std::move(rows)).count, qsizetype(LARGE));
    QCOMPARE(Async::waitFor(std::move(total)), QString::number(LARGE));
    QCOMPARE(Async::waitFor(std::move(plain)).text("total"), QString::number(LARGE));
    QCOMPARE(f.server.requestCount(), 1);
}

void TestHttpDecode::joinedReadsOfOneFunctionShareItsRecord_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("sameFunction");
    QTest::addColumn<int>("decodings");
    QTest::addColumn<bool>("fails");
    const QByteArray large = rowsAnswer(LARGE);
    QByteArray unfit = large;
    unfit.replace("\"rows\"", "\"lines\"");
    QTest::newRow("one function, large: one record for both") << large << true << 1 << false;
    QTest::newRow("two functions, large: each decodes") << large << false << 2 << false;
    QTest::newRow("one function, small: each decodes at once") << rowsAnswer(SMALL) << true << 2 << false;
    QTest::newRow("one function, its error for both") << unfit << true << 1 << true;
}

// The reads of one page made at once by two screens decode it once when they
// read with the same function: both get that very record, each its own copy of
// its value, and the shared record does not outlive them.
void TestHttpDecode::joinedReadsOfOneFunctionShareItsRecord()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, sameFunction);
    QFETCH(int, decodings);
    QFETCH(bool, fails);

    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/rows", ScriptedReply::never());
    functionCalls = 0;
    Task<Rows> first = f.http->get(QStringLiteral("/api/rows"), &rowsOf);
    QVERIFY(f.server.waitForRequests(1));
    Task<Rows> second = f.http->get(QStringLiteral("/api/rows"), sameFunction ? &rowsOf : &rowsAgain);
    QVERIFY(f.server.respond(0, ScriptedReply::json(200, answer)));
    if (fails) {
        QVERIFY(failsWith<ApiCore::MissingInResponse>(std::move(first)));
        QVERIFY(failsWith<ApiCore::MissingInResponse>(std::move(second)));
    } else {
        Rows one = Async::waitFor(std::move(first));
        const Rows other = Async::waitFor(std::move(second));
        QCOMPARE(one.count, other.count);
        QCOMPARE(one.total, other.total);
        QCOMPARE(one.token == other.token, decodings == 1);
        // Each caller's value is its own: changing one leaves the other as it came.
        one.total.clear();
        QCOMPARE(other.total, QString::number(other.count));
        if (decodings == 1)
            QCOMPARE(other.token.use_count(), 2); // one and other, nothing else
    }
    QCOMPARE(functionCalls.load(), decodings);
    QCOMPARE(f.server.requestCount(), 1);
}

void TestHttpDecode::keptRowsServeTheirOwnTextOnly_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("stepped"); // the recall steps from the rows the read kept
    QTest::newRow("the same text: its rows stepped from, no parse nor decoding") << "nothing" << true;
    QTest::newRow("another function's rows: decoded anew") << "other function" << false;
    QTest::newRow("the answer read again and changed: decoded anew") << "changed" << false;
    QTest::newRow("the same answer read again without its rows: decoded anew") << "plain read" << false;
    QTest::newRow("a write to the path: nothing recalled") << "write" << false;
    QTest::newRow("the session or business changed: nothing recalled") << "forget all" << false;
}

// The rows a read decoded are kept beside the text they came from, and a
// recall steps from them only while the remembered entry is that text, with
// the same rows' function: they never show another answer, nor outlive theirs.
void TestHttpDecode::keptRowsServeTheirOwnTextOnly()
{
    QFETCH(QString, then);
    QFETCH(bool, stepped);
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/rows", ScriptedReply::json(200, rowsAnswer(LARGE)));
    functionCalls = 0;
    stepCalls = 0;
    const Stepped read = Async::waitFor(f.http->getKept(QStringLiteral("/api/rows"), &rowsOf, &stepOf));
    QCOMPARE(read.rows.count, qsizetype(LARGE));
    QVERIFY(!read.onMain);
    QCOMPARE(functionCalls.load(), 1);
    QVERIFY(f.http->cache().keptRows(QStringLiteral("/api/rows")) != nullptr);

    constexpr int CHANGED = LARGE + 1;
    if (then == u"changed" || then == u"plain read") {
        const int rows = then == u"changed" ? CHANGED : LARGE;
        f.server.on("GET", "/api/rows", ScriptedReply::json(200, rowsAnswer(rows)));
        QCOMPARE(Async::waitFor(f.http->get(QStringLiteral("/api/rows"), &rowsOf)).count, qsizetype(rows));
        QCOMPARE(functionCalls.load(), 2);
        QCOMPARE(f.http->cache().keptRows(QStringLiteral("/api/rows")), nullptr);
    } else if (then == u"write") {
        f.server.on("POST", "/api/rows", ScriptedReply::json(200, "{}"));
        Async::waitFor(f.http->post(TestWrite::post, QStringLiteral("/api/rows"), obj({})));
    } else if (then == u"forget all") {
        f.http->forgetAll();
    }
    const int calls = functionCalls.load();

    Task<Stepped> recalling = recallKept(*f.http, then == u"other function" ? &rowsAgain : &rowsOf);
    if (then == u"write" || then == u"forget all") {
        QVERIFY(failsWith<NotRecalled>(std::move(recalling)));
        QCOMPARE(f.http->cache().keptRows(QStringLiteral("/api/rows")), nullptr);
        return;
    }
    const Stepped recalled = Async::waitFor(std::move(recalling));
    QCOMPARE(recalled.rows.count, qsizetype(then == u"changed" ? CHANGED : LARGE));
    QVERIFY(!recalled.onMain); // a large list's step goes to the pool too
    QCOMPARE(stepCalls.load(), 2);
    // Stepped from the very rows kept: shared, not decoded again nor copied.
    QCOMPARE(functionCalls.load(), stepped ? calls : calls + 1);
    QCOMPARE(recalled.rows.token == read.rows.token, stepped);
    // Rows decoded anew by a recall are kept for the next one.
    const Stepped again = Async::waitFor(recallKept(*f.http, then == u"other function" ? &rowsAgain : &rowsOf));
    QCOMPARE(again.rows.token, recalled.rows.token);
    QCOMPARE(functionCalls.load(), stepped ? calls : calls + 1);
    QCOMPARE(f.server.requestCount(), (then == u"changed" || then == u"plain read") ? 2 : 1);
}

// A recall decodes a text in the pool while a read replaces it with another:
// the rows it made are of a text no longer kept, and the next recall decodes
// the text kept now.
void TestHttpDecode::rowsOfAReplacedTextAreNotKept()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/rows", ScriptedReply::json(200, rowsAnswer(LARGE)));
    QCOMPARE(Async::waitFor(f.http->get(QStringLiteral("/api/rows"))).arr("rows").size(), qsizetype(LARGE));
    QCOMPARE(f.http->cache().keptRows(QStringLiteral("/api/rows")), nullptr); // a plain read keeps none

    gated = true;
    Task<Stepped> recalling = recallKept(*f.http, &gatedRows);
    QVERIFY(TestServer::waitUntil([] { return gateEntered.available() > 0; }));
    gateEntered.acquire();
    gated = false;
    constexpr int CHANGED = LARGE + 1;
    f.server.on("GET", "/api/rows", ScriptedReply::json(200, rowsAnswer(CHANGED)));
    QCOMPARE(Async::waitFor(f.http->get(QStringLiteral("/api/rows"))).arr("rows").size(), qsizetype(CHANGED));
    gate.release();
    QCOMPARE(Async::waitFor(std::move(recalling)).rows.count, qsizetype(LARGE)); // what it had taken

    QCOMPARE(f.http->cache().keptRows(QStringLiteral("/api/rows")), nullptr);
    QCOMPARE(Async::waitFor(recallKept(*f.http, &gatedRows)).rows.count, qsizetype(CHANGED));
    QVERIFY(f.http->cache().keptRows(QStringLiteral("/api/rows")) != nullptr);
}

PELVO_TEST_GUILESS_MAIN(TestHttpDecode)
#include "tst_httpdecode.moc"
