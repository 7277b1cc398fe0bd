// A large answer read and decoded in parts on the pool's threads: the tree and
// the records are those of a reading in one piece, a fault is the one such a
// reading reports (the first in the text's order), the parts do run at once,
// and a caller cancelled meanwhile stops waiting while its record is dropped.

#include "tests/TestMain.h"

#include "Core/Json.h"
#include "Core/Spread.h"
#include "Core/Task.h"
#include "Core/TaskScope.h"
#include "Core/data/AnswerDecode.h"
#include "Core/data/records/RecordSupport.h"
#include "tests/core/JsonTexts.h"
#include "tests/core/data/GzipFixture.h"
#include "tests/server/TestServer.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// Enough elements of `element(i)` for the text to be read in parts.
QByteArray manyOf(const std::function<QByteArray(int)> &element, int count = 6000)
{
    return JsonTexts::joined(count, element);
}

QByteArray row(int i)
{
    return R"({"id":"r)" + QByteArray::number(i) + R"(","name":"שורה )" + QByteArray::number(i % 50)
           + R"(","amount":")" + QByteArray::number(i * 7 % 1000) + R"(.50","state":"open","on":true,)"
           + R"("days":[{"d":"2025-01-0)" + QByteArray::number(i % 9) + R"("},{"d":"x"}],"note":null})";
}

// A row whose texts hold what a quick look for the rows' ends could take for
// structure: brackets, braces, commas, quotes and backslashes, escaped or not.
QByteArray trickyRow(int i)
{
    static const char *texts[] = {
        R"("],[{\"a\":\"}")", R"("\\")", R"("\\\"],")", R"("{[,]}")", R"("\u005d\u002c\u005b")",
        R"("\ud83d\ude00 ]}")", R"("\"\\\"\\\\")", R"("\n\t\r\b\f\/")",
    };
    return R"({"t":)" + QByteArray(texts[i % 8]) + R"(,"k\"ey":)" + QByteArray(texts[(i + 3) % 8])
           + R"(,"n":[)" + QByteArray::number(i) + "," + QByteArray(texts[(i + 5) % 8]) + "]}";
}

// A row wide enough for the objects' look-up tables, small and keyed.
QByteArray wideRow(int i)
{
    QByteArray out = "{";
    const int members = i % 2 ? 20 : 40;
    for (int m = 0; m < members; ++m) {
        if (m)
            out += ',';
        out += "\"f" + QByteArray::number(m) + "\":" + QByteArray::number(i + m);
    }
    return out + ",\"f3\":\"again\"}";
}

// A row made mostly of objects that start as the rows do: a cut looked for by
// how a row starts lands inside a row more often than not.
QByteArray lookalikeRow(int i)
{
    QByteArray out = R"({"id":"r)" + QByteArray::number(i) + R"(","name":"שורה","subs":[)";
    for (int k = 0; k < 12; ++k)
        out += (k ? "," : "") + QByteArray(R"({"id":"s)") + QByteArray::number(k) + R"(","name":"תת )" + QByteArray::number(k) + R"("})";
    return out + "]}";
}

QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

Json parseAllowed(const QByteArray &text, bool spread)
{
    if (!spread)
        return JsonParser::parse(text);
    const Spread::Allowed allowed;
    return JsonParser::parse(text);
}

// A row of the decoding tables: what T::of read, or what it threw.
struct TestRow
{
    QString id;
    QString name;
    Decimal amount;
    QStringList days;
    bool operator==(const TestRow &) const = default;

    static TestRow of(const JObj &o)
    {
        if (const auto bad = o.str("bad"))
            throw std::runtime_error(bad->toStdString());
        TestRow r;
        r.id = o.text("id");
        r.name = o.text("name");
        r.amount = Records::decimal(o, "amount");
        for (const JObj &d : o.objs("days"))
            r.days.append(d.text("d"));
        return r;
    }
};

struct Decoded
{
    QList<TestRow> rows;
    QString error;
};

Decoded decodeRows(const QByteArray &text, bool spread)
{
    const JObj o = *JsonParser::parse(text).asObj();
    Decoded out;
    try {
        if (spread) {
            const Spread::Allowed allowed;
            out.rows = Records::listOf<TestRow>(o, "rows");
        } else {
            out.rows = Records::listOf<TestRow>(o, "rows");
        }
    } catch (const std::runtime_error &e) {
        out.error = QString::fromStdString(e.what());
    }
    return out;
}

QByteArray arrayOf(const std::function<QByteArray(int)> &element, int count = 6000)
{
    return "[" + manyOf(element, count) + "]";
}

QByteArray rowsAnswerWith(const std::function<QByteArray(int)> &element, int count = 6000)
{
    return R"({"sum":"1","rows":[)" + manyOf(element, count) + "]}";
}

// A row that fails with its own message at each index listed.
std::function<QByteArray(int)> failingAt(QList<int> at)
{
    return [at](int i) -> QByteArray {
        if (at.contains(i))
            return R"({"bad":"row )" + QByteArray::number(i) + R"("})";
        return row(i);
    };
}

// A row that counts the rows alive, so that a list's failure is seen to let go
// of every row it had made, in whichever part.
std::atomic<int> liveRows{0};

struct LiveRow
{
    QString id;
    LiveRow() { ++liveRows; }
    LiveRow(const LiveRow &other) : id(other.id) { ++liveRows; }
    LiveRow(LiveRow &&other) noexcept : id(std::move(other.id)) { ++liveRows; }
    LiveRow &operator=(const LiveRow &) = default;
    LiveRow &operator=(LiveRow &&) = default;
    ~LiveRow() { --liveRows; }

    static LiveRow of(const JObj &o)
    {
        if (const auto bad = o.str("bad"))
            throw std::runtime_error(bad->toStdString());
        LiveRow r;
        r.id = o.text("id");
        return r;
    }
};

// Elements the decoder meets, the thread of each, and a gate they may wait at.
struct Meeting
{
    std::atomic<int> entered{0};
    QSemaphore lateStarted;
    QSemaphore gate;
};

std::shared_ptr<Meeting> meeting;

struct MetRow
{
    int index = -1;
    bool waited = true;

    static MetRow of(const JObj &o)
    {
        const int index = int(Records::integer(o, "i"));
        ++meeting->entered;
        MetRow r{index, true};
        if (index == 0) // the first row waits for a row of the last part to begin elsewhere
            r.waited = meeting->lateStarted.tryAcquire(1, 20000);
        else if (index == o.member("last")->literal().toInt())
            meeting->lateStarted.release();
        if (o.boolean("hold"))
            meeting->gate.acquire();
        return r;
    }
};

QByteArray metAnswer(int count, bool hold)
{
    const QByteArray last = QByteArray::number(count - 1);
    return R"({"rows":[)" + manyOf([&](int i) -> QByteArray {
               return R"({"i":)" + QByteArray::number(i) + R"(,"last":)" + last + R"(,"hold":)"
                      + (hold ? "true" : "false") + R"(,"pad":"................................"})";
           }, count)
           + "]}";
}

} // namespace

class TestAnswerSpread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void readsAsInOnePiece_data();
    void readsAsInOnePiece();
    void decodesAsInOnePiece_data();
    void decodesAsInOnePiece();
    void rowsLiveAsLongAsTheList_data();
    void rowsLiveAsLongAsTheList();
    void sharedTextsAreTheTexts();
    void partsRunAtOnce();
    void cancelledWhileSpread();
    void inflatedAsWhole_data();
    void inflatedAsWhole();

private:
    int threads_ = 0;
};

void TestAnswerSpread::init()
{
    // At least three threads, whatever this machine has: with two, texts of
    // these tables' size are read in one piece.
    threads_ = QThreadPool::globalInstance()->maxThreadCount();
    QThreadPool::globalInstance()->setMaxThreadCount(std::max(threads_, 3));
}

void TestAnswerSpread::cleanup()
{
    QThreadPool::globalInstance()->waitForDone();
    QThreadPool::globalInstance()->setMaxThreadCount(threads_);
}

void TestAnswerSpread::readsAsInOnePiece_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray rows = manyOf(row);
    QTest::newRow("rows under a member, between others")
        << QByteArray(R"({"sum":{"a":"1"},"rows":[)" + rows + R"(],"after":[1,2,{"x":[]}],"z":"")" + "}");
    QTest::newRow("the root array") << QByteArray("[" + rows + "]");
    QTest::newRow("white space around and between the rows")
        << QByteArray(" \r\n{ \"rows\" : [ \n" + manyOf([](int i) -> QByteArray { return "\t" + row(i) + " \n"; }) + " ] } ");
    QTest::newRow("texts with brackets, commas, escaped quotes and backslashes")
        << QByteArray(R"({"rows":[)" + manyOf(trickyRow, 9000) + "]}");
    QTest::newRow("wide rows with look-up tables and a repeated name")
        << QByteArray(R"({"rows":[)" + manyOf(wideRow, 3000) + "]}");
    QTest::newRow("the longer of two long arrays")
        << QByteArray(R"({"few":[)" + manyOf(row, 2000) + R"(],"more":[)" + rows + R"(],"num":1.50})");
    QTest::newRow("rows holding objects that start as the rows do")
        << QByteArray(R"({"rows":[)" + manyOf(lookalikeRow, 3000) + "]}");
    QTest::newRow("rows that start otherwise than the first")
        << QByteArray(R"({"rows":[)" + manyOf([](int i) { return i ? row(i) : QByteArray(R"({"first":true,"id":"r0"})"); }) + "]}");
    QTest::newRow("a short array before the long one")
        << QByteArray(R"({"few":[)" + manyOf(row, 3) + R"(],"rows":[)" + rows + R"(],"more":[)" + manyOf(row, 2) + "]}");
    QTest::newRow("rows ending in white space before the close")
        << QByteArray(R"({"rows":[)" + rows + " \n ] , \"n\":[1]}");
    QTest::newRow("one long element") << QByteArray(R"({"rows":[{"t":")" + QByteArray(900000, 'x') + R"("}]})");
    QTest::newRow("rows of arrays and scalars")
        << QByteArray("[" + manyOf([](int i) -> QByteArray { return i % 3 ? row(i) : "[" + row(i) + ",null,-1e3,\"]\"]"; }) + "]");
    QTest::newRow("an empty long array beside a long text")
        << QByteArray(R"({"rows":[],"t":")" + QByteArray(900000, 'y') + R"("})");
    // The parts are read into room bounded by the structure the quick pass
    // counts: as many values per byte as JSON allows, and empty containers.
    QTest::newRow("rows as dense in values as they come")
        << arrayOf([](int i) -> QByteArray { return i % 2 ? R"([[],[0],{},{"":[[]]},"",-0])" : R"({"":{"":[]},"a":[1,[2]]})"; }, 30000);
    QTest::newRow("the root array of one-digit numbers")
        << arrayOf([](int i) { return QByteArray::number(i % 10); }, 300000);
    QTest::newRow("rows nested to the deepest level allowed")
        << QByteArray("[" + manyOf([](int) -> QByteArray { return nested(JsonParser::MaxDepth - 1); }, 700) + "]");
    // Faults: the one a reading in one piece reports.
    QTest::newRow("a bad literal in row 4000")
        << arrayOf([](int i) { return i == 4000 ? QByteArray(R"({"on":tru})") : row(i); });
    QTest::newRow("faults in rows 500 and 5000") << arrayOf([](int i) {
        return i == 500 ? QByteArray(R"({"a" 1})") : i == 5000 ? QByteArray("{]") : row(i);
    });
    QTest::newRow("a trailing comma") << QByteArray("[" + rows + ",]");
    QTest::newRow("a missing comma in row 3000")
        << arrayOf([](int i) { return i == 3000 ? QByteArray(row(i) + " " + row(i)) : row(i); });
    QTest::newRow("an unterminated text in row 2000")
        << arrayOf([](int i) { return i == 2000 ? QByteArray(R"({"t":"],[)") : row(i); });
    QTest::newRow("a bad escape in row 1000")
        << arrayOf([](int i) { return i == 1000 ? QByteArray(R"({"t":"\q"})") : row(i); });
    QTest::newRow("a row nested one level too deep")
        << arrayOf([](int i) { return nested(i == 300 ? JsonParser::MaxDepth : 3); }, 100000);
    QTest::newRow("the array never closed") << QByteArray("[" + rows);
    QTest::newRow("data after the root") << QByteArray("[" + rows + "] x");
}

// Read in parts, a text gives the very tree a reading in one piece gives (the
// same text written back, the same nodes compared), or the very same fault.
void TestAnswerSpread::readsAsInOnePiece()
{
    QFETCH(QByteArray, text);
    QVERIFY(text.size() > 512 * 1024);
    QString fault;
    std::optional<Json> whole;
    try {
        whole = parseAllowed(text, false);
    } catch (const JsonParseException &e) {
        fault = e.message();
    }
    try {
        const Json parts = parseAllowed(text, true);
        QVERIFY2(whole, qPrintable(u"read in parts, though in one piece: " + fault));
        QCOMPARE(parts.description(), whole->description());
        QVERIFY(parts == *whole);
        if (const auto root = parts.asObj())
            QCOMPARE(root->keys(), whole->asObj()->keys());
    } catch (const JsonParseException &e) {
        QVERIFY2(!whole, qPrintable(u"failed in parts only: " + e.message()));
        QCOMPARE(e.message(), fault);
    }
}

void TestAnswerSpread::decodesAsInOnePiece_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("no rows") << QByteArray(R"({"rows":[]})") << QString();
    QTest::newRow("one row") << rowsAnswerWith(row, 1) << QString();
    QTest::newRow("rows just too few to spread") << rowsAnswerWith(row, 2 * Records::SPREAD_ROWS - 1) << QString();
    QTest::newRow("many rows") << rowsAnswerWith(row) << QString();
    QTest::newRow("rows among elements that are not objects")
        << rowsAnswerWith([](int i) -> QByteArray { return i % 4 ? row(i) : QByteArray(i % 8 ? "null" : "[1]"); }) << QString();
    QTest::newRow("rows with texts of brackets and quotes") << rowsAnswerWith(trickyRow) << QString();
    QTest::newRow("a failing first row") << QByteArray(rowsAnswerWith(failingAt({0}))) << QStringLiteral("row 0");
    QTest::newRow("a failing last row") << QByteArray(rowsAnswerWith(failingAt({5999}))) << QStringLiteral("row 5999");
    QTest::newRow("failing rows in several parts: the first in order")
        << rowsAnswerWith(failingAt({5990, 3100, 700, 701})) << QStringLiteral("row 700");
}

// Decoded in parts, a list holds the rows of a decoding in one piece, in their
// order; of several failing rows the first one's error is thrown.
void TestAnswerSpread::decodesAsInOnePiece()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    const Decoded whole = decodeRows(text, false);
    const Decoded parts = decodeRows(text, true);
    QCOMPARE(whole.error, error);
    QCOMPARE(parts.error, whole.error);
    QCOMPARE(parts.rows.size(), whole.rows.size());
    QVERIFY(parts.rows == whole.rows);
}

void TestAnswerSpread::rowsLiveAsLongAsTheList_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("spread");
    QTest::addColumn<QString>("error");
    const QByteArray fine = rowsAnswerWith(row);
    const QByteArray failing = rowsAnswerWith(failingAt({5990, 3100, 700}));
    const QByteArray firstFails = rowsAnswerWith(failingAt({0}));
    QTest::newRow("in one piece") << fine << false << QString();
    QTest::newRow("in parts") << fine << true << QString();
    QTest::newRow("in one piece, failing") << failing << false << QStringLiteral("row 700");
    QTest::newRow("in parts, failing in several") << failing << true << QStringLiteral("row 700");
    QTest::newRow("in parts, the first row failing") << firstFails << true << QStringLiteral("row 0");
    QTest::newRow("one row, failing") << rowsAnswerWith(failingAt({0}), 1) << true << QStringLiteral("row 0");
}

// Every row a list made lives exactly as long as the list: none is made twice
// on the way in, and a failing decoding lets go of the rows it had made.
void TestAnswerSpread::rowsLiveAsLongAsTheList()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, spread);
    QFETCH(QString, error);
    const JObj o = *JsonParser::parse(text).asObj();
    const int rows = int(o.objs("rows").size());
    liveRows = 0;
    QString thrown;
    {
        std::optional<Spread::Allowed> allowed;
        if (spread)
            allowed.emplace();
        try {
            const QList<LiveRow> list = Records::listOf<LiveRow>(o, "rows");
            QCOMPARE(liveRows.load(), rows);
            QCOMPARE(list.size(), rows);
            QCOMPARE(list.first().id, QStringLiteral("r0"));
            QCOMPARE(list.last().id, u"r" + QString::number(rows - 1));
        } catch (const std::runtime_error &e) {
            thrown = QString::fromStdString(e.what());
        }
    }
    QCOMPARE(thrown, error);
    QCOMPARE(liveRows.load(), 0);
}

// Texts read within a sharing scope are the texts read without one, whatever
// their length, script or escapes, and the same text read twice is one copy.
void TestAnswerSpread::sharedTextsAreTheTexts()
{
    const QByteArray text = R"({"a":"open","b":"","c":"שורה 1","d":"x\"y","e":")" + QByteArray(40, 'z')
                            + R"(","f":"open","g":"\ud83d\ude00","h":["open","p","q"],"n":1})";
    const JObj o = *JsonParser::parse(text).asObj();
    const QStringList names = o.keys();
    auto read = [&] {
        QList<std::optional<QString>> out;
        for (const QString &name : names)
            out.append(o.str(name));
        for (const QString &name : names)
            out.append(o.text(name));
        for (const QString &t : o.strings("h"))
            out.append(t);
        return out;
    };
    const auto plain = read();
    const JsonTextShare share;
    const auto shared = read();
    QCOMPARE(shared, plain);
    for (qsizetype i = 0; i < plain.size(); ++i)
        QCOMPARE(shared[i].has_value() && shared[i]->isNull(), plain[i].has_value() && plain[i]->isNull());
    QVERIFY(o.text("a").isSharedWith(o.text("f")));
}

// A long list's parts are decoded at once: the first row is still being
// decoded when a row of the last part begins on another thread.
void TestAnswerSpread::partsRunAtOnce()
{
    meeting = std::make_shared<Meeting>();
    const int count = 16 * Records::SPREAD_ROWS;
    const QByteArray text = metAnswer(count, false);
    QVERIFY(text.size() >= AnswerDecode::POOL_BYTES);
    auto decoding = AnswerDecode::inPool(text, 200, AnswerDecode::erased([](const JObj &o) {
        return Records::listOf<MetRow>(o, "rows");
    }));
    const AnswerDecode::Outcome outcome = Async::waitFor(std::move(decoding));
    const auto rows = AnswerDecode::take<QList<MetRow>>(outcome.record);
    QCOMPARE(rows.size(), qsizetype(count));
    for (int i = 0; i < count; ++i)
        QCOMPARE(rows[i].index, i);
    QVERIFY2(rows[0].waited, "the rows were decoded one after the other");
    meeting.reset();
}

// A caller that stops waiting while the parts are decoded ends cancelled at
// once; the parts end on their own and their record is dropped.
void TestAnswerSpread::cancelledWhileSpread()
{
    meeting = std::make_shared<Meeting>();
    meeting->lateStarted.release(1000); // no row waits for another here
    const int count = 4 * Records::SPREAD_ROWS;
    const JObj answer = *JsonParser::parse(metAnswer(count, true)).asObj();
    auto token = std::make_shared<int>(0);
    Task<AnswerDecode::Record> decoding = AnswerDecode::decodeShared(
        answer, AnswerDecode::POOL_BYTES, AnswerDecode::erased([token](const JObj &o) {
            return std::make_pair(Records::listOf<MetRow>(o, "rows"), token);
        }));
    // Every part has begun (two at least): its first row waits at the gate.
    QVERIFY(TestServer::waitUntil([&] { return meeting->entered.load() >= 2; }));
    decoding.cancel();
    QVERIFY(TestServer::waitUntil([&] { return decoding.isDone(); }));
    bool cancelled = false;
    try {
        Async::waitFor(std::move(decoding));
    } catch (const CancelledError &) {
        cancelled = true;
    }
    QVERIFY(cancelled);
    QVERIFY(meeting->entered.load() < count); // the parts were still at work
    meeting->gate.release(count);
    QVERIFY(TestServer::waitUntil([&] { return token.use_count() == 1; }));
    QCOMPARE(meeting->entered.load(), count);
    meeting.reset();
}

void TestAnswerSpread::inflatedAsWhole_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<int>("status");
    using GzipFixture::gzipOf;
    const qint64 plenty = 64 << 20;
    const QByteArray rows = rowsAnswerWith(row);
    const QByteArray half = rows.first(rows.size() / 2);
    const QByteArray member = gzipOf(rows);
    QTest::newRow("rows") << member << plenty << 200;
    QTest::newRow("rows with texts of brackets and quotes") << gzipOf(rowsAnswerWith(trickyRow, 9000)) << plenty << 200;
    QTest::newRow("an empty member, then the rows") << gzipOf("") + member << plenty << 200;
    QTest::newRow("two members: the size claimed is the last one's")
        << gzipOf(half) + gzipOf(rows.sliced(half.size())) << plenty << 200;
    QTest::newRow("a trailer that claims a byte less") << gzipOf(rows, 0, rows.size() - 1) << plenty << 200;
    QTest::newRow("a trailer that claims a byte more") << gzipOf(rows, 0, rows.size() + 1) << plenty << 200;
    QTest::newRow("cut inside, the trailer kept") << member.first(member.size() / 2) + member.last(8) << plenty << 200;
    QTest::newRow("cut short") << member.chopped(5) << plenty << 200;
    QTest::newRow("over the limit") << member << qint64(rows.size() - 1) << 200;
    QTest::newRow("at the limit") << member << qint64(rows.size()) << 200;
    QByteArray page = "{<html>" + QByteArray(900000, '\0');
    quint32 seed = 5;
    for (qsizetype i = 7; i < page.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        page[i] = char('a' + (seed >> 27)); // letters that do not deflate to little
    }
    QTest::newRow("not JSON") << gzipOf(page) << plenty << 200;
    QTest::newRow("a fault in row 4000")
        << gzipOf(rowsAnswerWith([](int i) { return i == 4000 ? QByteArray(R"({"on":tru})") : row(i); })) << plenty
        << 200;
    QTest::newRow("failing rows") << gzipOf(rowsAnswerWith(failingAt({5990, 700}))) << plenty << 200;
    QTest::newRow("a byte order mark first") << gzipOf("\xEF\xBB\xBF" + rows) << plenty << 200;
    QTest::newRow("a refusal") << member << plenty << 404;
    QTest::newRow("a small answer") << gzipOf(rowsAnswerWith(row, 10)) << plenty << 200;
}

// A large gzip answer inflated and read at once in the pool gives its caller
// what inflating it whole and then reading it gives: the same outcome and
// bytes, the same tree, the same records or error.
void TestAnswerSpread::inflatedAsWhole()
{
    QFETCH(QByteArray, body);
    QFETCH(qint64, maxBytes);
    QFETCH(int, status);
    const QByteArray coding("gzip");
    const AnswerDecode::Decoder decoder = AnswerDecode::erased([](const JObj &o) {
        return Records::listOf<TestRow>(o, "rows");
    });
    const auto rowsOf = [](const AnswerDecode::Record &record) -> Decoded {
        Decoded out;
        if (!record.made())
            return out;
        try {
            out.rows = AnswerDecode::take<QList<TestRow>>(record);
        } catch (const std::runtime_error &e) {
            out.error = QString::fromStdString(e.what());
        }
        return out;
    };
    // Inflated whole, then read.
    const ContentCoding::Decoded whole = ContentCoding::decodeTight(body, coding, maxBytes);
    std::optional<AnswerDecode::Outcome> wholeRead;
    if (ContentCoding::inflatesInPool(body, coding) && whole.outcome == ContentCoding::Outcome::ok
        && whole.bytes.size() >= AnswerDecode::POOL_BYTES) {
        const Spread::Allowed allowed;
        wholeRead = AnswerDecode::run(whole.bytes, status, decoder);
    }
    AnswerDecode::Ahead ahead{decoder, std::nullopt};
    const ContentCoding::Decoded got =
        Async::waitFor(AnswerDecode::inflated(body, coding, maxBytes, status, &ahead));
    QCOMPARE(int(got.outcome), int(whole.outcome));
    QCOMPARE(got.bytes, whole.bytes);
    QCOMPARE(ahead.outcome.has_value(), wholeRead.has_value());
    if (!wholeRead)
        return;
    QCOMPARE(ahead.outcome->parsed.has_value(), wholeRead->parsed.has_value());
    if (wholeRead->parsed) {
        QCOMPARE(ahead.outcome->parsed->description(), wholeRead->parsed->description());
        QVERIFY(*ahead.outcome->parsed == *wholeRead->parsed);
    }
    QCOMPARE(ahead.outcome->record.made(), wholeRead->record.made());
    const Decoded gotRows = rowsOf(ahead.outcome->record);
    const Decoded wholeRows = rowsOf(wholeRead->record);
    QCOMPARE(gotRows.error, wholeRows.error);
    QCOMPARE(gotRows.rows.size(), wholeRows.rows.size());
    QVERIFY(gotRows.rows == wholeRows.rows);
}

PELVO_TEST_GUILESS_MAIN(TestAnswerSpread)
#include "tst_answerspread.moc"
