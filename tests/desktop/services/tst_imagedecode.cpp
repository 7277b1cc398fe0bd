// Pictures from outside decoded within the pixel budget and the size asked for,
// upright, in the pool: a picture that claims too many pixels is refused by its
// header before it is decoded.

#include "Desktop/Platform/ImageDecode.h"
#include "tests/TestMain.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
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
