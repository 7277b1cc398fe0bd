// A large text read in parts while it is written: the tree is the one a
// reading of the whole text gives, whatever pieces the writer writes in; a
// text that is not read so is left to its caller, and a writer that stops or
// throws leaves no reader waiting.

#include "Core/JsonArriving.h"
#include "Core/JsonInternal.h"
#include "tests/TestMain.h"

#include "Core/Spread.h"
#include "tests/core/JsonTexts.h"

#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>

namespace {

QByteArray arrivingRow(int i)
{
    return R"({"id":"r)" + QByteArray::number(i) + R"(","name":"שורה )" + QByteArray::number(i % 50)
           + R"(","amount":")" + QByteArray::number(i * 7 % 1000) + R"(.50","on":true,"days":[{"d":"2025-01-0)"
           + QByteArray::number(i % 9) + R"("}],"note":null})";
}

// Texts that a reader decodes into a buffer of its own (escapes, broken
// UTF-8), and names that are not the text's.
QByteArray escapedRow(int i)
{
    return R"({"id":"e)" + QByteArray::number(i) + R"(","t":"a\"b\\c\u05d0)" + (i % 3 ? "" : "\xff")
           + R"(","k\"ey":[)" + QByteArray::number(i) + R"(,"\n"]})";
}

// A row wide enough for a look-up table of its names.
QByteArray wideArrivingRow(int i)
{
    QByteArray out = R"({"id":"w)" + QByteArray::number(i) + R"(","name":"x")";
    for (int m = 0; m < 30; ++m)
        out += ",\"f" + QByteArray::number(m) + "\":" + QByteArray::number(i + m);
    return out + "}";
}

QByteArray arrivingText(const std::function<QByteArray(int)> &element, int count = 7000)
{
    return R"({"sum":{"a":"1"},"rows":[)" + JsonTexts::joined(count, element) + R"(],"after":[1,{"x":[]}]})";
}

// How the writer writes: in pieces of `piece` bytes, stopping (false) or
// throwing after `upTo` bytes when that is less than the whole.
struct WriterPlan
{
    qsizetype piece = 0; // 0: at once
    qsizetype upTo = -1;
    bool throws = false;
};

struct ArrivedTree
{
    std::optional<Json> tree;
    bool wrote = false;
};

ArrivedTree readWhileWritten(const QByteArray &text, const WriterPlan &writing, bool allowed = true)
{
    QByteArray buffer(text.size(), Qt::Uninitialized);
    char *const out = buffer.data();
    ArrivedTree read;
    const auto write = [&](TextArrival &arrival) {
        const qsizetype end = writing.upTo < 0 ? text.size() : writing.upTo;
        const qsizetype piece = writing.piece > 0 ? writing.piece : text.size();
        for (qsizetype at = 0; at < end;) {
            const qsizetype n = std::min(piece, end - at);
            std::memcpy(out + at, text.constData() + at, size_t(n));
            at += n;
            arrival.arrived(at);
            QThread::yieldCurrentThread();
        }
        if (writing.throws)
            throw std::runtime_error("the writer's fault");
        read.wrote = end == text.size();
        return read.wrote;
    };
    if (allowed) {
        const Spread::Allowed spread;
        read.tree = JsonParser::parseArriving(buffer, write);
    } else {
        read.tree = JsonParser::parseArriving(buffer, write);
    }
    return read;
}

} // namespace

class TestJsonArriving : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        threads_ = QThreadPool::globalInstance()->maxThreadCount();
        QThreadPool::globalInstance()->setMaxThreadCount(std::max(threads_, 3));
    }

    void cleanup()
    {
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(threads_);
    }

    void readsAsTheWhole_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qsizetype>("piece");
        QTest::addColumn<int>("inParts"); // 1: read so, 0: left to the caller, -1: either
        const QByteArray rows = arrivingText(arrivingRow);
        QTest::newRow("rows, written at once") << rows << qsizetype(0) << 1;
        QTest::newRow("rows, written in small pieces") << rows << qsizetype(4093) << 1;
        QTest::newRow("rows, written in pieces of 64 KB less a byte") << rows << qsizetype(64 * 1024 - 1) << 1;
        QTest::newRow("the root array") << "[" + JsonTexts::joined(7000, arrivingRow) + "]" << qsizetype(10000) << 1;
        QTest::newRow("rows with escapes and broken UTF-8") << arrivingText(escapedRow, 12000) << qsizetype(7777) << 1;
        QTest::newRow("wide rows with look-up tables") << arrivingText(wideArrivingRow, 3000) << qsizetype(30000) << 1;
        QTest::newRow("rows that close in white space")
            << R"({"rows":[)" + JsonTexts::joined(7000, arrivingRow) + " \n ] , \"n\":[1]}" << qsizetype(5000) << 1;
        // The first part's room is reserved for rows like its own: denser ones
        // later do not fit it.
        QTest::newRow("sparse rows, then dense ones")
            << "[" + JsonTexts::joined(40000, [](int i) {
                   return i < 2000 ? R"({"t":")" + QByteArray(400, 'x') + R"("})"
                                   : QByteArray("[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]");
               }) + "]"
            << qsizetype(20000) << 0;
        QTest::newRow("rows that start otherwise than the first")
            << arrivingText([](int i) { return i ? arrivingRow(i) : QByteArray(R"({"first":true})"); }) << qsizetype(0)
            << -1;
        QTest::newRow("a byte order mark first") << "\xEF\xBB\xBF" + rows << qsizetype(0) << 0;
        QTest::newRow("white space first") << " \n" + rows << qsizetype(0) << 0;
        QTest::newRow("too short to read in parts") << arrivingText(arrivingRow, 100) << qsizetype(0) << 0;
        QTest::newRow("not JSON") << QByteArray("{<html>" + QByteArray(900000, 'x')) << qsizetype(0) << 0;
        QTest::newRow("a fault in row 4000")
            << arrivingText([](int i) { return i == 4000 ? QByteArray(R"({"on":tru})") : arrivingRow(i); })
            << qsizetype(9000) << 0;
        QTest::newRow("the array never closed") << R"({"rows":[)" + JsonTexts::joined(7000, arrivingRow) << qsizetype(0) << 0;
        QTest::newRow("data after the root") << rows + " x" << qsizetype(0) << 0;
    }

    // ArrivedTree in parts while written, a text gives the tree a reading of the whole
    // gives, and no tree when that reading fails.
    void readsAsTheWhole()
    {
        QFETCH(QByteArray, text);
        QFETCH(qsizetype, piece);
        QFETCH(int, inParts);
        const ArrivedTree read = readWhileWritten(text, WriterPlan{piece});
        QVERIFY(read.wrote);
        if (inParts >= 0)
            QCOMPARE(read.tree.has_value(), inParts == 1);
        if (!read.tree)
            return;
        const Json whole = JsonParser::parse(text);
        QCOMPARE(read.tree->description(), whole.description());
        QVERIFY(*read.tree == whole);
        QCOMPARE(read.tree->asObj() ? read.tree->asObj()->keys() : QStringList(),
                 whole.asObj() ? whole.asObj()->keys() : QStringList());
    }

    void partsLeaveLittleRoomUnfilled_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("rows") << arrivingText(arrivingRow);
        QTest::newRow("rows with escapes and broken UTF-8") << arrivingText(escapedRow, 12000);
        QTest::newRow("wide rows with look-up tables") << arrivingText(wideArrivingRow, 3000);
    }

    // Each part's values are written into room of the part's bound, after the
    // room of the parts before it; what a part leaves unfilled stays in the tree
    // (in huge pages, written as fresh memory all the same), so a list of objects
    // read in parts takes little more room for its values than a reading of the
    // whole does.
    void partsLeaveLittleRoomUnfilled()
    {
        QFETCH(QByteArray, text);
        const ArrivedTree read = readWhileWritten(text, WriterPlan{});
        QVERIFY(read.tree);
        const Json whole = JsonParser::parse(text);
        const size_t values = JsonInternal::Store::storeOf(whole)->nodes.size();
        const size_t room = JsonInternal::Store::storeOf(*read.tree)->nodes.size();
        QVERIFY2(room <= values + values / 4,
                 qPrintable(QStringLiteral("room for %1 values, %2 of them written").arg(room).arg(values)));
    }

    void writerGivesUp_data()
    {
        QTest::addColumn<qsizetype>("upTo");
        QTest::addColumn<bool>("throws");
        QTest::newRow("stops before the array") << qsizetype(10) << false;
        QTest::newRow("stops half way") << qsizetype(arrivingText(arrivingRow).size() / 2) << false;
        QTest::newRow("stops a byte short") << qsizetype(arrivingText(arrivingRow).size() - 1) << false;
        QTest::newRow("throws half way") << qsizetype(arrivingText(arrivingRow).size() / 2) << true;
        QTest::newRow("throws with all written") << qsizetype(-1) << true;
    }

    // A writer that does not write the whole text leaves no tree, and no part
    // waiting for the rest (the test would hang).
    void writerGivesUp()
    {
        QFETCH(qsizetype, upTo);
        QFETCH(bool, throws);
        const ArrivedTree read = readWhileWritten(arrivingText(arrivingRow), WriterPlan{4096, upTo, throws});
        QVERIFY(!read.tree);
    }

    // Where spreading is not allowed the writer runs alone.
    void notAllowed()
    {
        const ArrivedTree read = readWhileWritten(arrivingText(arrivingRow), WriterPlan{}, false);
        QVERIFY(read.wrote);
        QVERIFY(!read.tree);
    }

private:
    int threads_ = 0;
};

PELVO_TEST_GUILESS_MAIN(TestJsonArriving)
#include "tst_jsonarriving.moc"
