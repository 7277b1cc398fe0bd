// Pictures from outside decoded within the pixel budget and the size asked for,
// upright, in the pool: a picture that claims too many pixels is refused by its
// header before it is decoded, and so is one that claims few but would decode to
// more (a GIF's screen, an icon's PNG), in a thumbnail too.

#include "Desktop/Expenses/ExpThumb.h"
#include "Desktop/Platform/ImageDecode.h"
#include "tests/TestMain.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QList>
#include <QRect>
#include <QTest>

namespace {

QByteArray encodedAs(const QImage &image, const char *format,
                     QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setTransformation(turn);
    writer.write(image);
    return bytes;
}

QImage filled(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(Qt::darkCyan);
    return image;
}

void le16(QByteArray &out, int v)
{
    out += char(v & 0xFF);
    out += char(v >> 8 & 0xFF);
}

// A GIF of two colours whose frames (in the second colour) lie where given on a
// logical screen. The pixels go uncompressed: a clear code before every two of
// them keeps each code at three bits.
QByteArray gifOf(QSize screen, const QList<QRect> &frames)
{
    QByteArray out("GIF89a");
    le16(out, screen.width());
    le16(out, screen.height());
    out += QByteArray("\x80\0\0" "\0\0\0" "\xFF\xFF\xFF", 9); // a table of two, then its colours
    for (const QRect &frame : frames) {
        out += ',';
        le16(out, frame.x());
        le16(out, frame.y());
        le16(out, frame.width());
        le16(out, frame.height());
        out += char(0);
        out += char(2); // codes of three bits: clear 4, end 5
        QByteArray data;
        quint32 bits = 0;
        int held = 0;
        const auto put = [&](int code) {
            bits |= quint32(code) << held;
            held += 3;
            for (; held >= 8; held -= 8, bits >>= 8)
                data += char(bits & 0xFF);
        };
        for (qint64 i = 0; i < qint64(frame.width()) * frame.height(); ++i) {
            if (i % 2 == 0)
                put(4);
            put(1);
        }
        put(5);
        if (held > 0)
            data += char(bits & 0xFF);
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            out += char(block.size());
            out += block;
        }
        out += char(0);
    }
    out += ';';
    return out;
}

// An icon file of one entry whose directory says 16 × 16 and which holds the PNG given.
QByteArray iconHolding(const QByteArray &png)
{
    QByteArray out;
    le16(out, 0);
    le16(out, 1);
    le16(out, 1);
    out += QByteArray("\x10\x10\0\0", 4);
    le16(out, 1);
    le16(out, 32);
    le16(out, int(png.size() & 0xFFFF));
    le16(out, int(png.size() >> 16));
    le16(out, 22);
    le16(out, 0);
    return out + png;
}

// The 31 bytes a fuzz run found: a frame 7 high on a screen of 2586 × 2048, the
// reader telling 2586 × 7 and decoding the whole screen.
const QByteArray GIF_FOUND = QByteArray::fromBase64("R0lGODlhGgoACABoCCzShwcA8GAAAAAASf//BAABAA==");

bool near(const QSize &a, const QSize &b)
{
    return qAbs(a.width() - b.width()) <= 1 && qAbs(a.height() - b.height()) <= 1;
}

} // namespace

class TestImageDecode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("fit");
        QTest::addColumn<QSize>("size"); // of the picture made; invalid: none
        QTest::newRow("png within, no fit") << encodedAs(filled(300, 200), "png") << QSize() << QSize(300, 200);
        QTest::newRow("png made smaller") << encodedAs(filled(300, 200), "png") << QSize(60, 60) << QSize(60, 40);
        QTest::newRow("never made larger") << encodedAs(filled(30, 20), "png") << QSize(60, 60) << QSize(30, 20);
        QTest::newRow("jpeg decoded small") << encodedAs(filled(1600, 800), "jpeg") << QSize(200, 200) << QSize(200, 100);
        QTest::newRow("turned jpeg stands upright")
            << encodedAs(filled(400, 100), "jpeg", QImageIOHandler::TransformationRotate90) << QSize(50, 50)
            << QSize(12, 50);
        // 6000 × 6000 is over the budget: refused, though its file is small.
        QTest::newRow("over the budget") << encodedAs(filled(6000, 6000, QImage::Format_Mono), "png") << QSize(100, 100)
                                         << QSize();
        QTest::newRow("not a picture") << QByteArray("%PDF-1.7 no picture") << QSize() << QSize();
        QTest::newRow("empty") << QByteArray() << QSize(10, 10) << QSize();
    }

    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, fit);
        QFETCH(QSize, size);
        const QImage image = ImageDecode::decode(bytes, fit);
        QCOMPARE(image.isNull(), !size.isValid());
        if (size.isValid()) {
            QVERIFY2(qAbs(image.width() - size.width()) <= 1 && qAbs(image.height() - size.height()) <= 1,
                     qPrintable(QStringLiteral("%1x%2").arg(image.width()).arg(image.height())));
        }
        // The same in the pool, answered on this thread.
        const QImage pooled = Async::waitFor(ImageDecode::decodeInPool(bytes, fit));
        QCOMPARE(pooled.size(), image.size());
    }

    // The budget holds for what the decoder allocates, not only for the size the
    // reader tells: the first frame's, or the icon's directory entry. A budget of a
    // fuzz run's share (2^22) shows the crafted ones over it at a small cost.
    void decodedSizeHeld_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<QSize>("size");  // decoded whole; invalid: refused
        QTest::addColumn<QSize>("thumb"); // expThumb(bytes, 40) within its own budget
        const qint64 whole = ImageDecode::PIXEL_BUDGET;
        const qint64 share = qint64(1) << 22;
        QTest::newRow("the GIF found") << GIF_FOUND << whole << QSize() << QSize();
        QTest::newRow("GIF screen over the budget, frame within")
            << gifOf(QSize(2100, 2100), {QRect(0, 0, 1, 1)}) << share << QSize() << QSize(40, 40);
        QTest::newRow("animated GIF within") << gifOf(QSize(60, 40), {QRect(0, 0, 60, 40), QRect(10, 10, 20, 20)})
                                             << share << QSize(60, 40) << QSize(40, 27);
        QTest::newRow("icon holding a PNG over the budget")
            << iconHolding(encodedAs(filled(2100, 2100, QImage::Format_Mono), "png")) << share << QSize()
            << QSize(40, 40);
        QTest::newRow("icon holding a PNG within")
            << iconHolding(encodedAs(filled(16, 16), "png")) << share << QSize(16, 16) << QSize(16, 16);
        QTest::newRow("PNG within") << encodedAs(filled(300, 200), "png") << share << QSize(300, 200)
                                    << QSize(40, 27);
    }

    void decodedSizeHeld()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, budget);
        QFETCH(QSize, size);
        QFETCH(QSize, thumb);
        const QImage image = ImageDecode::decode(bytes, QSize(), budget);
        QVERIFY2(size.isValid() ? image.size() == size : image.isNull(),
                 qPrintable(QStringLiteral("%1x%2").arg(image.width()).arg(image.height())));
        // Refused before a pixel is decoded, not only once the picture came out.
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QCOMPARE(ImageDecode::pixelsToDecode(bytes, QImageReader(&buffer).size()) > budget, !size.isValid());
        // Asked to fit, the same picture or none.
        QCOMPARE(ImageDecode::decode(bytes, QSize(30, 30), budget).isNull(), !size.isValid());
        const QImage small = expThumb(bytes, 40);
        QVERIFY2(thumb.isValid() ? near(small.size(), thumb) : small.isNull(),
                 qPrintable(QStringLiteral("thumb %1x%2").arg(small.width()).arg(small.height())));
    }

    // A 5,600 × 5,600 logo (a small file) is within the budget.
    void largeLogoWithin()
    {
        const QByteArray bytes = encodedAs(filled(5600, 5600, QImage::Format_Mono), "png");
        QVERIFY(bytes.size() < 200 * 1024);
        const QImage image = ImageDecode::decode(bytes, QSize(300, 250));
        QCOMPARE(image.size(), QSize(250, 250));
    }
};

PELVO_TEST_MAIN(TestImageDecode)
#include "tst_imagedecode.moc"
