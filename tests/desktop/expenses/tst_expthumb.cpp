// Thumbnails of photos: the camera's own small picture when it is large enough and
// shows the whole photo, turned as the photo is; the photo itself otherwise.

#include "Desktop/Expenses/ExpThumb.h"
#include "core/data/ExifFixture.h"
#include "tests/TestMain.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {

// A flat fill at quality 90 comes back close to its colour, so the centre pixel is enough to tell
// one picture from another.
QByteArray jpegOf(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return out;
}

// The limits leave room for JPEG loss: pure red is 255, 0, 0 and pure blue is 0, 0, 255.
bool reddish(const QImage &image)
{
    const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
    return c.red() > 200 && c.blue() < 60;
}

} // namespace

class TestExpThumb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cases_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<QSize>("thumb");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("maxSide");
        QTest::addColumn<bool>("fromCamera");
        QTest::addColumn<QSize>("shown");
        // The longer side becomes maxSide and the other follows: 120 × 140 / 160 = 105.
        QTest::newRow("camera thumbnail") << QSize(800, 600) << QSize(160, 120) << 0 << 140 << true << QSize(140, 105);
        // EXIF orientation 6 is a quarter turn, so 140×105 is expected as 105×140.
        QTest::newRow("turned a quarter") << QSize(800, 600) << QSize(160, 120) << 6 << 140 << true << QSize(105, 140);
        // 160 is less than the 200 asked for, so the photo is scaled: 600 × 200 / 800 = 150.
        QTest::newRow("too small for the size asked")
            << QSize(800, 600) << QSize(160, 120) << 0 << 200 << false << QSize(200, 150);
        // A 4:3 thumbnail cannot show a whole 16:9 photo. The photo gives 900 × 140 / 1600 =
        // 78.75, so 79.
        QTest::newRow("padded to another shape")
            << QSize(1600, 900) << QSize(160, 120) << 0 << 140 << false << QSize(140, 79);
        QTest::newRow("no thumbnail") << QSize(800, 600) << QSize() << 0 << 140 << false << QSize(140, 105);
    }
    void cases()
    {
        QFETCH(QSize, photo);
        QFETCH(QSize, thumb);
        QFETCH(int, orientation);
        QFETCH(int, maxSide);
        QFETCH(bool, fromCamera);
        QFETCH(QSize, shown);
        // The photo is blue and the thumbnail red, so the result's colour tells which one was
        // used.
        QByteArray bytes = jpegOf(photo, Qt::blue);
        // A default QSize is invalid, so the last row skips this block and passes a plain JPEG.
        if (thumb.isValid() || orientation) {
            ExifFixture::Options o;
            o.orientation = orientation;
            // Without a thumbnail the block still carries the orientation.
            bytes = ExifFixture::withThumbnail(bytes, thumb.isValid() ? jpegOf(thumb, Qt::red) : QByteArray(), o);
        }
        const QImage image = expThumb(bytes, maxSide);
        QVERIFY(!image.isNull());
        QCOMPARE(reddish(image), fromCamera);
        // One pixel either way allows for rounding of the scaled side.
        QVERIFY2(qAbs(image.width() - shown.width()) <= 1 && qAbs(image.height() - shown.height()) <= 1,
                 qPrintable(QStringLiteral("%1×%2").arg(image.width()).arg(image.height())));
    }
};

PELVO_TEST_MAIN(TestExpThumb)
#include "tst_expthumb.moc"
