// The camera thumbnail inside a JPEG's Exif block: found in either byte order, and
// refused whenever an offset or a length leads outside the block or the bytes are
// not what they claim to be.

#include "Core/data/ExifThumb.h"
#include "core/data/ExifFixture.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

// Neither is a picture that decodes: only the bytes matter here.
const QByteArray PHOTO = QByteArray("\xFF\xD8\xFF\xDB\x00\x04\x00\x00\xFF\xDA\x00\x02\xFF\xD9", 14);
const QByteArray THUMB = QByteArray("\xFF\xD8small-jpeg\xFF\xD9", 14);

} // namespace

class TestExifThumb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void found_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<int>("orientation");
        QTest::newRow("little endian") << false << 0;
        QTest::newRow("big endian") << true << 0;
        QTest::newRow("with an orientation") << false << 6;
        QTest::newRow("big endian, orientation") << true << 8;
    }
    void found()
    {
        QFETCH(bool, bigEndian);
        QFETCH(int, orientation);
        ExifFixture::Options o;
        o.bigEndian = bigEndian;
        o.orientation = orientation;
        const auto thumb = exifThumbnail(ExifFixture::withThumbnail(PHOTO, THUMB, o));
        QVERIFY(thumb.has_value());
        QCOMPARE(*thumb, THUMB);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const auto with = [](const ExifFixture::Options &o, const QByteArray &thumb = THUMB) {
            return ExifFixture::withThumbnail(PHOTO, thumb, o);
        };
        ExifFixture::Options past;
        past.offsetShift = 1000;
        ExifFixture::Options longer;
        longer.lengthShift = 1;
        ExifFixture::Options huge;
        huge.lengthShift = 0x7FFFFFF0;
        ExifFixture::Options negative;
        negative.offsetShift = -100000;
        ExifFixture::Options unlinked;
        unlinked.linkSecond = false;
        const QByteArray good = with({});
        QTest::newRow("no JPEG") << QByteArray("GIF89a....");
        QTest::newRow("no Exif") << PHOTO;
        QTest::newRow("offset past the block") << with(past);
        QTest::newRow("length past the block") << with(longer);
        QTest::newRow("length wraps") << with(huge);
        QTest::newRow("offset before the block") << with(negative);
        QTest::newRow("no second directory") << with(unlinked);
        QTest::newRow("thumbnail not a JPEG") << with({}, QByteArray("PNG-bytes-here"));
        QTest::newRow("segment cut short") << good.left(40);
        QTest::newRow("segment longer than the file") << good.left(good.size() - PHOTO.size() - 3);
        QByteArray badOrder = good;
        badOrder.replace(12, 4, QByteArray("XX*\0", 4));
        QTest::newRow("unknown byte order") << badOrder;
        // An Exif block after the picture data is not read.
        QTest::newRow("after the picture data")
            << QByteArray("\xFF\xD8\xFF\xDA\x00\x02", 6) + good.mid(2);
    }
    void refused()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!exifThumbnail(bytes).has_value());
    }
};

PELVO_TEST_APPLESS_MAIN(TestExifThumb)
#include "tst_exifthumb.moc"
