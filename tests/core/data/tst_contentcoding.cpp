// The answers' content coding undone by the transport itself: every coding it
// asks for, several members, and each way a body can fail to decode.

#include "Core/data/ContentCoding.h"
#include "tests/core/data/GzipFixture.h"
#include "tests/TestMain.h"

#include <QList>
#include <QTest>

#include <algorithm>

// Qt Test runs a slot such as decode() once for each row of the table that its _data twin fills.
// QFETCH finds a column by its name and type, so a column changed in one of the two must change in
// the other.
class TestContentCoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("coding");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray text = R"({"name":"נגרות השרון","total":"1200.00"})";
        const int ok = int(ContentCoding::Outcome::ok);
        const int failed = int(ContentCoding::Outcome::failed);
        const int tooLarge = int(ContentCoding::Outcome::tooLarge);
        // 1,048,576 bytes, a cap on what comes out and not on the body. A row that fills it
        // exactly is ok; one that inflates to 4 MiB from a far smaller body is tooLarge.
        const qint64 plenty = 1 << 20;
        QTest::newRow("none") << text << QByteArray() << plenty << ok << text;
        QTest::newRow("identity") << text << QByteArray("identity") << plenty << ok << text;
        QTest::newRow("gzip") << GzipFixture::gzipOf(text) << QByteArray("gzip") << plenty << ok << text;
        // The name of a coding is matched without regard to case or to the spaces around it.
        QTest::newRow("x-gzip, any case") << GzipFixture::gzipOf(text) << QByteArray(" X-GZip ") << plenty << ok << text;
        QTest::newRow("two gzip members") << GzipFixture::gzipOf("ab") + GzipFixture::gzipOf("cd") << QByteArray("gzip") << plenty << ok
                                          << QByteArray("abcd");
        QTest::newRow("deflate, zlib wrapped") << GzipFixture::zlibOf(text) << QByteArray("deflate") << plenty << ok << text;
        // The name deflate is used both for a zlib stream and for bare deflate data with no header
        // and no sum, so both must decode under it.
        QTest::newRow("deflate, raw") << GzipFixture::rawDeflateOf(text) << QByteArray("deflate") << plenty << ok << text;
        // Codings are listed in the order they were put on: here zlib first, gzip around it.
        // Undoing them from the left would hand gzip bytes to the deflate step.
        QTest::newRow("two codings, last undone first") << GzipFixture::gzipOf(GzipFixture::zlibOf(text)) << QByteArray("deflate, gzip") << plenty
                                                        << ok << text;
        // No bytes at all count as an empty answer, not as a gzip member cut short.
        QTest::newRow("empty body") << QByteArray() << QByteArray("gzip") << plenty << ok << QByteArray();
        // The first three bytes are a right gzip start, so a check of those alone would let this
        // through. The fourth, a space (0x20), sets a flag bit that the format reserves.
        QTest::newRow("not gzip") << QByteArray("\x1f\x8b\x08 garbage") << QByteArray("gzip") << plenty << failed
                                  << QByteArray();
        // A gzip member ends in eight bytes, four of checksum and four of size. Taking five off
        // leaves the deflate data whole, so the loss shows only in the trailer.
        QTest::newRow("cut short") << GzipFixture::gzipOf(text).chopped(5) << QByteArray("gzip") << plenty << failed << QByteArray();
        QTest::newRow("bad checksum") << GzipFixture::gzipOf(text).chopped(8) + QByteArray(8, '\0') << QByteArray("gzip") << plenty
                                      << failed << QByteArray();
        // Flips the lowest bit of the last byte, which lies in the low half of the Adler-32 sum.
        // The data itself still inflates.
        QTest::newRow("deflate, zlib wrapped, wrong sum")
            << GzipFixture::zlibOf(text).chopped(1) + char(GzipFixture::zlibOf(text).back() ^ 1) << QByteArray("deflate") << plenty << failed
            << QByteArray();
        QTest::newRow("deflate, zlib wrapped, sum cut off") << GzipFixture::zlibOf(text).chopped(2) << QByteArray("deflate") << plenty
                                                            << failed << QByteArray();
        // The zlib stream's sum is taken in blocks of sixteen bytes and of a few
        // thousand: lengths on each side of both edges, of the largest bytes (the
        // sums' largest values) and of scattered ones.
        for (const qsizetype size : {1, 15, 16, 17, 4095, 4096, 4097, 65536 + 7, (1 << 20) - 3}) {
            QByteArray highest(size, '\xFF');
            QByteArray scattered(size, '\0');
            // A fixed start, set again for each size, makes the same bytes in every run. The
            // unsigned product wraps at 32 bits, and the cast keeps bits 23 to 30: from seed 7 the
            // first step gives 3429651764 and the byte 0x98.
            quint32 seed = 7;
            for (char &c : scattered) {
                seed = seed * 1103515245u + 12345u;
                c = char(seed >> 23);
            }
            QTest::addRow("deflate, zlib wrapped, %lld bytes of 0xFF", qlonglong(size))
                << GzipFixture::zlibOf(highest) << QByteArray("deflate") << plenty << ok << highest;
            QTest::addRow("deflate, zlib wrapped, %lld scattered bytes", qlonglong(size))
                << GzipFixture::zlibOf(scattered) << QByteArray("deflate") << plenty << ok << scattered;
            QByteArray wrong = GzipFixture::zlibOf(scattered);
            // The sum is stored high byte first, so the bytes at size - 4 and size - 3 are its
            // high half, the sum of the running sums. The earlier wrong sum row spoils the low
            // half, so the two halves are each tested.
            wrong[wrong.size() - 3] = char(wrong[wrong.size() - 3] ^ 0x10); // the high half of the sum
            QTest::addRow("deflate, zlib wrapped, %lld scattered bytes, wrong sum", qlonglong(size))
                << wrong << QByteArray("deflate") << plenty << failed << QByteArray();
        }
        QTest::newRow("garbage after the end") << GzipFixture::zlibOf(text) + "tail" << QByteArray("deflate") << plenty << failed
                                               << QByteArray();
        // The text starts with 0x7B, whose low four bits are not the 8 of a zlib header. The raw
        // reading, which the raw row needs, must refuse it as well.
        QTest::newRow("plain text called deflate") << text << QByteArray("deflate") << plenty << failed << QByteArray();
        // An unknown coding must fail; handing the body on as it came would pass coded bytes off
        // as the answer.
        QTest::newRow("a coding not asked for") << text << QByteArray("br") << plenty << failed << QByteArray();
        QTest::newRow("inflates past the cap") << GzipFixture::gzipOf(QByteArray(4 << 20, '0')) << QByteArray("gzip") << plenty
                                               << tooLarge << QByteArray();
        QTest::newRow("at the cap") << GzipFixture::gzipOf(QByteArray(1 << 20, '0')) << QByteArray("gzip") << plenty << ok
                                    << QByteArray(1 << 20, '0');
        // A gzip body of one member is inflated whole into the size its trailer
        // claims: a trailer that lies about the size, or a sum that does not
        // match, is a broken body, whatever part of it inflates.
        QTest::newRow("claims a byte less than it holds") << GzipFixture::gzipOf(text, 0, text.size() - 1) << QByteArray("gzip")
                                                          << plenty << failed << QByteArray();
        QTest::newRow("claims a byte more than it holds") << GzipFixture::gzipOf(text, 0, text.size() + 1) << QByteArray("gzip")
                                                          << plenty << failed << QByteArray();
        QByteArray wrongSum = GzipFixture::gzipOf(text);
        // The checksum starts eight bytes from the end. One flipped bit there is sure to spoil it
        // and leaves the size in the last four bytes true.
        wrongSum[wrongSum.size() - 8] = char(wrongSum[wrongSum.size() - 8] ^ 1);
        QTest::newRow("wrong sum, the size claimed right") << wrongSum << QByteArray("gzip") << plenty << failed << QByteArray();
        // Two things are wrong here, and the cap decides: the outcome is tooLarge, not the failed
        // of a false size. The 1000 claimed must not be taken as proof that the body fits.
        QTest::newRow("claims a small size and inflates past the cap")
            << GzipFixture::gzipOf(QByteArray(4 << 20, '0'), 0, 1000) << QByteArray("gzip") << plenty << tooLarge << QByteArray();
    }

    void decode()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, coding);
        QFETCH(qint64, maxBytes);
        QFETCH(int, outcome);
        QFETCH(QByteArray, expected);
        const ContentCoding::Decoded got = ContentCoding::decode(body, coding, maxBytes);
        // Both parts count: rows that end in failed or tooLarge expect empty bytes, so a body that
        // broke halfway may not hand on the part already inflated.
        QCOMPARE(int(got.outcome), outcome);
        QCOMPARE(got.bytes, expected);
    }

    // An uncoded body is the answer as it came: its bytes are handed on, not
    // copied on the thread that read them, and come without the room past their
    // end all the same.
    void uncodedBodyIsHandedOn_data()
    {
        QTest::addColumn<QByteArray>("coding");
        QTest::addColumn<qsizetype>("room");
        for (const QByteArray &coding : {QByteArray(), QByteArray("identity")}) {
            // Points into the list's own element, which lives until the loop ends. The empty name
            // gets words in its place so that the row can be told apart.
            const char *const named = coding.isEmpty() ? "no coding" : coding.constData();
            QTest::addRow("%s, no room", named) << coding << qsizetype(0);
            QTest::addRow("%s, room past the end", named) << coding << qsizetype(32 * 1024);
        }
    }

    void uncodedBodyIsHandedOn()
    {
        QFETCH(QByteArray, coding);
        QFETCH(qsizetype, room);
        const qsizetype size = 3 << 20;
        QByteArray body(size, 'x');
        // Room has to be made before the address is taken below, since reserve() may move the
        // bytes.
        body.reserve(size + room);
        const char *const bytes = body.constData();
        // Moving the body in leaves no second owner here, which would force a copy. From here on
        // the old address serves for comparison alone.
        const ContentCoding::Decoded got =
            Async::waitFor(ContentCoding::decodeOffLoop(std::move(body), coding, qint64(1) << 30));
        QCOMPARE(int(got.outcome), int(ContentCoding::Outcome::ok));
        QCOMPARE(got.bytes, QByteArray(size, 'x'));
        QCOMPARE(got.bytes.capacity(), size);
        // The address is compared only with no room to give back, because shedding room may move
        // the bytes. The casts matter: QCOMPARE compares two const char pointers as strings, and a
        // copy would pass.
        if (room == 0)
            QCOMPARE(static_cast<const void *>(got.bytes.constData()), static_cast<const void *>(bytes));
    }

    // The column claims says whether claimedSize() finds a size to go by, and whole whether
    // inflateInto() then accepts the body. A row with claims false ends there, so its whole is not
    // looked at.
    void inflateInto_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("coding");
        QTest::addColumn<bool>("claims");
        QTest::addColumn<bool>("whole");
        const QByteArray text = R"({"name":"נגרות השרון","total":"1200.00"})";
        // 307,200 bytes, above the 128 KiB from which inflateInto() expects a single report for
        // one member.
        QByteArray large(300 * 1024, '\0');
        quint32 seed = 11;
        for (char &c : large) {
            seed = seed * 1103515245u + 12345u;
            // The top five bits give 32 values, from 'a' (0x61) to 0x80. So varied a text shrinks
            // by little more than three bits in eight, and the member stays large when compressed.
            c = char('a' + (seed >> 27));
        }
        const QByteArray member = GzipFixture::gzipOf(large);
        QByteArray wrongSum = member;
        wrongSum[wrongSum.size() - 8] = char(wrongSum[wrongSum.size() - 8] ^ 1);
        QTest::newRow("one member") << GzipFixture::gzipOf(text) << QByteArray("gzip") << true << true;
        QTest::newRow("one large member") << member << QByteArray("gzip") << true << true;
        // The words "in pieces" at the end of this name are read by inflateInto() to choose its
        // check, so they must stay. The first member holds nothing, so the last trailer's 307,200
        // is the true total.
        QTest::newRow("an empty member, then a large one, in pieces")
            << GzipFixture::gzipOf("") + member << QByteArray("gzip") << true << true;
        QTest::newRow("x-gzip beside identity") << GzipFixture::gzipOf(text) << QByteArray("identity, X-GZip") << true << true;
        QTest::newRow("an empty member, then the text") << GzipFixture::gzipOf("") + GzipFixture::gzipOf(text) << QByteArray("gzip") << true << true;
        // The last trailer gives the size of the short text alone, so the room made is too small
        // for both members. decode() can still join them; inflateInto() must refuse.
        QTest::newRow("two members: the size claimed is the last one's")
            << GzipFixture::gzipOf(large) + GzipFixture::gzipOf(text) << QByteArray("gzip") << true << false;
        QTest::newRow("claims a byte less") << GzipFixture::gzipOf(large, 0, large.size() - 1) << QByteArray("gzip") << true << false;
        QTest::newRow("claims a byte more") << GzipFixture::gzipOf(large, 0, large.size() + 1) << QByteArray("gzip") << true << false;
        // Deflate yields at most about 1032 bytes for one, so a body this short cannot hold
        // 4,294,967,280. The claim is turned down before any memory is asked for it.
        QTest::newRow("claims more than deflate codes in its length")
            << GzipFixture::gzipOf(text, 0, 0xFFFFFFF0) << QByteArray("gzip") << false << false;
        // Zero is still a claim, since only a negative size means none. The refusal has to come
        // from inflateInto(), given no room at all.
        QTest::newRow("claims nothing of a text") << GzipFixture::gzipOf(text, 0, 0) << QByteArray("gzip") << true << false;
        QTest::newRow("cut inside, the trailer kept") << member.first(member.size() / 2) + member.last(8)
                                                      << QByteArray("gzip") << true << false;
        QTest::newRow("wrong sum") << wrongSum << QByteArray("gzip") << true << false;
        // The last four bytes repeat the true size, so the claim is right. What must be noticed is
        // that the member ended eight bytes earlier.
        QTest::newRow("bytes after the member that claim its size")
            << member + QByteArray(4, '\0') + member.last(4) << QByteArray("gzip") << true << false;
        QByteArray summed = GzipFixture::gzipOf(text, 0x02);
        // Flag 0x02 promises a header checksum: the low 16 bits of the CRC-32 over the ten header
        // bytes, low byte first, right after them. A sum of 0x12345678 would be stored as 0x78
        // 0x56.
        const quint32 headerSum = GzipFixture::crc32Of(summed.first(10));
        QByteArray sum;
        sum.append(char(headerSum & 0xFF)).append(char((headerSum >> 8) & 0xFF));
        summed.insert(10, sum);
        QTest::newRow("a header with a checksum of its own") << summed << QByteArray("gzip") << true << true;
        QTest::newRow("a header that says a checksum follows, and none does")
            << GzipFixture::gzipOf(text, 0x02) << QByteArray("gzip") << true << false;
        QTest::newRow("deflate") << GzipFixture::zlibOf(text) << QByteArray("deflate") << false << false;
        QTest::newRow("gzip twice") << GzipFixture::gzipOf(GzipFixture::gzipOf(text)) << QByteArray("gzip, gzip") << false << false;
        QTest::newRow("gzip and another") << GzipFixture::gzipOf(text) << QByteArray("deflate, gzip") << false << false;
        QTest::newRow("no coding") << text << QByteArray() << false << false;
        // Ten bytes of header and eight of trailer make 18 before any data, so 17 cannot end in a
        // size.
        QTest::newRow("shorter than a member") << GzipFixture::gzipOf("").first(17) << QByteArray("gzip") << false << false;
    }

    // A body inflated as it comes, into text of the size it claims, is the body
    // decode() gives, or is refused where decode() fails or differs; what is
    // written is told in order, up to the whole: a large body of one member once,
    // whole, one of several in pieces.
    void inflateInto()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, coding);
        QFETCH(bool, claims);
        QFETCH(bool, whole);
        const qint64 claimed = ContentCoding::claimedSize(body, coding);
        QCOMPARE(claimed >= 0, claims);
        if (!claims)
            return;
        // The size comes from the body, so it is held below 64 MiB before a buffer of that size is
        // made.
        QVERIFY(claimed < (64 << 20));
        QByteArray out(qsizetype(claimed), '\0');
        QList<qsizetype> told;
        const bool got = ContentCoding::inflateInto(body, out.data(), out.size(), [&](qsizetype n) { told.append(n); });
        QCOMPARE(got, whole);
        const ContentCoding::Decoded decoded = ContentCoding::decode(body, coding, qint64(1) << 30);
        // After a refusal neither the buffer nor the reports are looked at; they may hold part of
        // a body.
        if (!got)
            return;
        QCOMPARE(int(decoded.outcome), int(ContentCoding::Outcome::ok));
        QCOMPARE(out, decoded.bytes);
        // Must come before last(), which may not be called on an empty list.
        QVERIFY(!told.isEmpty());
        QVERIFY(std::is_sorted(told.cbegin(), told.cend()));
        QCOMPARE(told.last(), out.size());
        // Each report is the count of bytes written so far, not the length of a piece. Several
        // members need at least three reports; one member above 128 KiB gives just one, of the
        // full size. Short bodies are held to neither.
        if (QByteArray(QTest::currentDataTag()).endsWith("in pieces"))
            QVERIFY(told.size() > 2);
        else if (out.size() > 128 * 1024)
            QCOMPARE(told, QList<qsizetype>{out.size()});
    }
};

PELVO_TEST_GUILESS_MAIN(TestContentCoding)
#include "tst_contentcoding.moc"
