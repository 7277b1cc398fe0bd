// The large blocks written end to end as soon as they are made (a long list's
// rows, the text a long answer is inflated into) asked for in huge pages when
// they are mappings of their own, and left as they are when carved from a heap.

#include "Core/HugeRoom.h"
#include "Core/Json.h"
#include "Core/Task.h"
#include "Core/data/AnswerDecode.h"
#include "Core/data/ContentCoding.h"
#include "Core/data/records/RecordSupport.h"
#include "tests/core/data/GzipFixture.h"
#include "tests/TestMain.h"

#include <QFile>
#include <QTest>
#include <QThreadPool>

#include <cstdint>
#include <optional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// A row of about a list's record's size.
struct KilobyteRow
{
    qint64 n = 0;
    char rest[1016] = {};
};

// glibc maps a block apart from its heaps from this size on (its least, and
// fixed, not raised by the blocks freed before) or, at the most it takes, keeps
// the test's blocks in its heaps.
constexpr int MAPPED_APART_FROM = 128 << 10;
constexpr int IN_THE_HEAP_BELOW = 32 << 20;

// An answer of `count` rows of a kilobyte each, {"n":i,"note":"…"}.
QByteArray rowsAnswerOf(int count)
{
    const QByteArray note = QByteArray("הערה ארוכה על הלקוח ").repeated(30);
    QByteArray text = R"({"rows":[)";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        text += R"({"n":)" + QByteArray::number(i) + R"(,"note":")" + note + QByteArray::number(i) + R"("})";
    }
    return text + "]}";
}

// Whether the system's map of this process marks the stretch holding `address`
// as asked for huge pages; nothing when no stretch holds it. A block's first and
// last bytes are both asked for: none of its mapping is left out.
std::optional<bool> hugeAdvised(const void *address)
{
    // The map is read in pieces: a block the pool lets go of meanwhile (the case
    // before's, freed there) changes it under the reading, which then misses
    // stretches. The pool is let finish first; nothing else maps or unmaps then.
    QThreadPool::globalInstance()->waitForDone();
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.left(space).contains(':')) {
            bool ok = false;
            const auto from = line.left(dash).toULongLong(&ok, 16);
            const auto to = line.mid(dash + 1, space - dash - 1).toULongLong(&ok, 16);
            inside = ok && at >= from && at < to;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line.mid(8).split(' ').contains("hg");
        }
    }
    return std::nullopt;
}

enum class WrittenBlock { rows, inflated, readWhileInflated };

} // namespace

class TestHugeRoom : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
#if !defined(__GLIBC__) || !defined(Q_OS_LINUX) || defined(__SANITIZE_ADDRESS__)
        QSKIP("huge pages are asked for of glibc's own blocks on Linux");
#endif
    }

    void blocksWrittenWholeAreAdvised_data()
    {
        QTest::addColumn<WrittenBlock>("block");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<bool>("advised");
        QTest::newRow("a long list's rows, mapped apart") << WrittenBlock::rows << MAPPED_APART_FROM << true;
        QTest::newRow("a long list's rows, in the heap") << WrittenBlock::rows << IN_THE_HEAP_BELOW << false;
        QTest::newRow("a long answer's text inflated whole, mapped apart") << WrittenBlock::inflated << MAPPED_APART_FROM << true;
        QTest::newRow("a long answer's text inflated whole, in the heap") << WrittenBlock::inflated << IN_THE_HEAP_BELOW << false;
        QTest::newRow("a long answer's text read while inflated, mapped apart")
            << WrittenBlock::readWhileInflated << MAPPED_APART_FROM << true;
        QTest::newRow("a long answer's text read while inflated, in the heap")
            << WrittenBlock::readWhileInflated << IN_THE_HEAP_BELOW << false;
    }

    void blocksWrittenWholeAreAdvised()
    {
        if (!HugeRoom::advisable())
            QSKIP("no huge-page advice here: not glibc's own malloc (a sanitizer's, or another put before it)");
#if defined(__GLIBC__)
        QFETCH(WrittenBlock, block);
        QFETCH(int, threshold);
        QFETCH(bool, advised);
        QVERIFY(mallopt(M_MMAP_THRESHOLD, threshold) == 1);
        // 8,000 rows of a kilobyte, 8 MB, and as much text.
        constexpr int COUNT = 8000;
        const QByteArray text = rowsAnswerOf(COUNT);
        // What the block holds is what it would hold anyway.
        if (block == WrittenBlock::rows) {
            const std::optional<Json> tree = JsonParser::parse(text);
            QVERIFY(tree && tree->asObj());
            const QList<KilobyteRow> rows = Records::listBy(*tree->asObj(), "rows", [](const JObj &o) {
                KilobyteRow row;
                row.n = Records::integer(o, "n", -1);
                return row;
            });
            QCOMPARE(rows.size(), COUNT);
            QCOMPARE(rows.front().n, 0);
            QCOMPARE(rows.back().n, COUNT - 1);
            QCOMPARE(hugeAdvised(rows.constData()), std::optional<bool>(advised));
            QCOMPARE(hugeAdvised(&rows.back()), std::optional<bool>(advised));
        } else {
            const QByteArray coded = GzipFixture::gzipOf(text);
            ContentCoding::Decoded decoded;
            if (block == WrittenBlock::inflated) {
                decoded = ContentCoding::decode(coded, "gzip", qint64(1) << 30);
            } else {
                QVERIFY(ContentCoding::inflatesInPool(coded, "gzip"));
                AnswerDecode::Ahead ahead{AnswerDecode::Decoder(), std::nullopt};
                decoded = Async::waitFor(AnswerDecode::inflated(coded, "gzip", qint64(1) << 30, 200, &ahead));
                QVERIFY(ahead.outcome && ahead.outcome->parsed);
            }
            QCOMPARE(int(decoded.outcome), int(ContentCoding::Outcome::ok));
            QVERIFY(decoded.bytes == text);
            QCOMPARE(hugeAdvised(decoded.bytes.constData()), std::optional<bool>(advised));
            QCOMPARE(hugeAdvised(&decoded.bytes.back()), std::optional<bool>(advised));
        }
#endif
    }
};

PELVO_TEST_GUILESS_MAIN(TestHugeRoom)
#include "tst_hugeroom.moc"
