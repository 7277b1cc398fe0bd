// The answers' content coding undone by the transport itself: every coding it
// asks for, several members, and each way a body can fail to decode.

#include "Core/data/ContentCoding.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray zlibOf(const QByteArray &text)
{
    return qCompress(text).mid(4); // without Qt's length in front
}

QByteArray rawDeflateOf(const QByteArray &text)
{
    return zlibOf(text).mid(2).chopped(4); // without the zlib header and its checksum
}

QByteArray gzipOf(const QByteArray &text)
{
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    out += rawDeflateOf(text);
    for (const quint32 v : {crc32Of(text), quint32(text.size())})
        for (int i = 0; i < 4; ++i)
            out += char((v >> (8 * i)) & 0xFF);
    return out;
}

} // namespace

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
        const qint64 plenty = 1 << 20;
        QTest::newRow("none") << text << QByteArray() << plenty << ok << text;
        QTest::newRow("identity") << text << QByteArray("identity") << plenty << ok << text;
        QTest::newRow("gzip") << gzipOf(text) << QByteArray("gzip") << plenty << ok << text;
        QTest::newRow("x-gzip, any case") << gzipOf(text) << QByteArray(" X-GZip ") << plenty << ok << text;
        QTest::newRow("two gzip members") << gzipOf("ab") + gzipOf("cd") << QByteArray("gzip") << plenty << ok
                                          << QByteArray("abcd");
        QTest::newRow("deflate, zlib wrapped") << zlibOf(text) << QByteArray("deflate") << plenty << ok << text;
        QTest::newRow("deflate, raw") << rawDeflateOf(text) << QByteArray("deflate") << plenty << ok << text;
        QTest::newRow("two codings, last undone first") << gzipOf(zlibOf(text)) << QByteArray("deflate, gzip") << plenty
                                                        << ok << text;
        QTest::newRow("empty body") << QByteArray() << QByteArray("gzip") << plenty << ok << QByteArray();
        QTest::newRow("not gzip") << QByteArray("\x1f\x8b\x08 garbage") << QByteArray("gzip") << plenty << failed
                                  << QByteArray();
        QTest::newRow("cut short") << gzipOf(text).chopped(5) << QByteArray("gzip") << plenty << failed << QByteArray();
        QTest::newRow("bad checksum") << gzipOf(text).chopped(8) + QByteArray(8, '\0') << QByteArray("gzip") << plenty
                                      << failed << QByteArray();
        QTest::newRow("deflate, zlib wrapped, wrong sum")
            << zlibOf(text).chopped(1) + char(zlibOf(text).back() ^ 1) << QByteArray("deflate") << plenty << failed
            << QByteArray();
        QTest::newRow("deflate, zlib wrapped, sum cut off") << zlibOf(text).chopped(2) << QByteArray("deflate") << plenty
                                                            << failed << QByteArray();
        // The zlib stream's sum is taken in blocks of sixteen bytes and of a few
        // thousand: lengths on each side of both edges, of the largest bytes (the
        // sums' largest values) and of scattered ones.
        for (const qsizetype size : {1, 15, 16, 17, 4095, 4096, 4097, 65536 + 7, (1 << 20) - 3}) {
            QByteArray highest(size, '\xFF');
            QByteArray scattered(size, '\0');
            quint32 seed = 7;
            for (char &c : scattered) {
                seed = seed * 1103515245u + 12345u;
                c = char(seed >> 23);
            }
            QTest::addRow("deflate, zlib wrapped, %lld bytes of 0xFF", qlonglong(size))
                << zlibOf(highest) << QByteArray("deflate") << plenty << ok << highest;
            QTest::addRow("deflate, zlib wrapped, %lld scattered bytes", qlonglong(size))
                << zlibOf(scattered) << QByteArray("deflate") << plenty << ok << scattered;
            QByteArray wrong = zlibOf(scattered);
            wrong[wrong.size() - 3] = char(wrong[wrong.size() - 3] ^ 0x10); // the high half of the sum
            QTest::addRow("deflate, zlib wrapped, %lld scattered bytes, wrong sum", qlonglong(size))
                << wrong << QByteArray("deflate") << plenty << failed << QByteArray();
        }
        QTest::newRow("garbage after the end") << zlibOf(text) + "tail" << QByteArray("deflate") << plenty << failed
                                               << QByteArray();
        QTest::newRow("plain text called deflate") << text << QByteArray("deflate") << plenty << failed << QByteArray();
        QTest::newRow("a coding not asked for") << text << QByteArray("br") << plenty << failed << QByteArray();
        QTest::newRow("inflates past the cap") << gzipOf(QByteArray(4 << 20, '0')) << QByteArray("gzip") << plenty
                                               << tooLarge << QByteArray();
        QTest::newRow("at the cap") << gzipOf(QByteArray(1 << 20, '0')) << QByteArray("gzip") << plenty << ok
                                    << QByteArray(1 << 20, '0');
    }

    void decode()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, coding);
        QFETCH(qint64, maxBytes);
        QFETCH(int, outcome);
        QFETCH(QByteArray, expected);
        const ContentCoding::Decoded got = ContentCoding::decode(body, coding, maxBytes);
        QCOMPARE(int(got.outcome), outcome);
        QCOMPARE(got.bytes, expected);
    }
};

PELVO_TEST_GUILESS_MAIN(TestContentCoding)
#include "tst_contentcoding.moc"
