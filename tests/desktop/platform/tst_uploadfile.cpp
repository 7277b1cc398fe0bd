// What goes to the server from a file on this computer: kinds told by content,
// photos converted or scaled, the two size limits with their messages, and the
// identifier that stays the same for the same bytes in one business.

#include "IntakeFixtures.h"
#include "desktop/platform/HeicFixture.h"
#include "Core/data/ApiException.h"
#include "Desktop/Platform/UploadFile.h"
#include "Desktop/Expenses/Intake/FileIntake.h"
#include "tests/TestMain.h"

#include "Core/Task.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>


#include <cstring>
#include <sys/stat.h>

using namespace IntakeFixtures;

namespace {

// Bytes that cannot be decoded give a null image, whose size is 0 by 0, so a size check on the
// result fails without a separate test.
QImage decoded(const QByteArray &bytes)
{
    QImage image;
    image.loadFromData(bytes);
    return image;
}



} // namespace

class TestUploadFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kinds_data();
    void kinds();
    void limits_data();
    void limits();
    void vanishedFile();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void shrink_data();
    void shrink();
    void shrinkPaintsTransparencyWhite();
    void stableId();
    void jpgName_data();
    void jpgName();

private:
    // One folder for the whole run. Rows reuse the names "file" and "limit" in it, so a row must
    // overwrite or remove what the row before it left.
    QTemporaryDir dir;
};

void TestUploadFile::kinds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Not accepted means that forServer() returns no value. The third column matters only for
    // accepted rows: true means that the bytes were made into a JPEG, false that they go out
    // untouched.
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("converted");

    // The 40 by 30 size is checked again in kinds() after the conversion, so both places must
    // change together.
    const QImage photo = picture(40, 30);
    QTest::newRow("pdf") << pdf() << true << false;
    QTest::newRow("jpeg") << encoded(photo, "jpeg") << true << false;
    QTest::newRow("png") << encoded(photo, "png") << true << false;
    QTest::newRow("tiff") << encoded(photo, "tiff") << true << true;
    QTest::newRow("bmp") << encoded(photo, "bmp") << true << true;
    QTest::newRow("webp") << encoded(photo, "webp") << true << true;
    // The HEIF decoder is loaded with the first such photo, not with the program.
    if (const QByteArray heif = heic(photo); !heif.isEmpty())
        QTest::newRow("heic") << heif << true << true;
    // Formats Qt draws that are text, not photos.
    QTest::newRow("xpm") << encoded(photo, "xpm") << false << false;
    // PBM stores one bit a pixel, so the picture is reduced to black and white before it is
    // written.
    QTest::newRow("pbm") << encoded(photo.convertToFormat(QImage::Format_Mono), "pbm") << false << false;
    QTest::newRow("svg") << QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)")
                         << false << false;
    QTest::newRow("text") << QByteArray("שלום, זו לא חשבונית\n") << false << false;
    // The first four bytes are the signature of a ZIP archive, which is what a modern workbook is.
    // The space after them also ends the hex escape, which would otherwise take in following hex
    // digits.
    QTest::newRow("spreadsheet") << QByteArrayLiteral("PK\x03\x04 not really a workbook") << false << false;
    QTest::newRow("empty") << QByteArray() << false << false;
    // A picture that cannot be decoded has to come back as no value, just as plain text does.
    QTest::newRow("bitmap beyond the allocation limit") << hugeBmp() << false << false;
}

void TestUploadFile::kinds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    QFETCH(bool, converted);
    const std::optional<UploadFile::Prepared> ready = UploadFile::forServer(bytes);
    QCOMPARE(ready.has_value(), accepted);
    if (!ready)
        return;
    QCOMPARE(ready->converted, converted);
    if (!converted) {
        QCOMPARE(ready->data, bytes); // passed through byte for byte
        return;
    }
    // A JPEG stream begins with the bytes FF D8 FF, so this tells the format by content. The size
    // below shows that a small picture is converted without being scaled.
    QVERIFY(ready->data.startsWith("\xFF\xD8\xFF"));
    QCOMPARE(decoded(ready->data).size(), QSize(40, 30));

    // load() reads the same from disk and answers the same.
    const QString path = dir.filePath(QStringLiteral("file"));
    // Reached by the converted rows alone, because the others returned above. The comparison
    // covers the whole Prepared value, the flag as well as the bytes.
    QVERIFY(write(path, bytes));
    QCOMPARE(FileIntake::load(path), *ready);
}

void TestUploadFile::limits_data()
{
    // The limits are binary although the messages say MB: 20 x 1024 x 1024 = 20,971,520 bytes to
    // send and 60 x 1024 x 1024 = 62,914,560 bytes to read from disk. Both are inclusive, so a
    // file of exactly that size passes and one byte more is too large. An empty code means that
    // loading succeeds.
    QTest::addColumn<QByteArray>("lead");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("sparse");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message"); // of a file too large: it names the limit it passed

    QTest::newRow("pdf at the limit") << QByteArray("%PDF-1.7\n") << qint64(20'971'520) << false << QString() << QString();
    QTest::newRow("pdf a byte over") << QByteArray("%PDF-1.7\n") << qint64(20'971'521) << false << QStringLiteral("too_large")
                                      << QStringLiteral("הקובץ גדול מ-20MB");
    QTest::newRow("png over, never re-encoded") << QByteArray("\x89PNG\r\n\x1a\n") << qint64(20'971'521) << false
                                                << QStringLiteral("too_large") << QStringLiteral("הקובץ גדול מ-20MB");
    // The text is far over the sending limit too, yet the answer is "unsupported": the kind is
    // judged before the 20 MiB limit is applied.
    QTest::newRow("on disk at 60 MiB: read, then unsupported")
        << QByteArray("plain text") << qint64(62'914'560) << true << QStringLiteral("unsupported") << QString();
    QTest::newRow("on disk a byte over 60 MiB, never read")
        << QByteArray("plain text") << qint64(62'914'561) << true << QStringLiteral("too_large")
        << QStringLiteral("הקובץ גדול מ-60MB");
    QTest::newRow("empty") << QByteArray() << qint64(0) << false << QStringLiteral("unsupported") << QString();
}

void TestUploadFile::limits()
{
    QFETCH(QByteArray, lead);
    QFETCH(qint64, size);
    QFETCH(bool, sparse);
    QFETCH(QString, code);
    QFETCH(QString, message);
    const QString path = dir.filePath(QStringLiteral("limit"));
    {
        // The block closes the file, which flushes the buffered writes, before load() looks at its
        // size.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The lead decides the kind and the rest is filler. For the PDF at the limit that is 9
        // bytes of lead and 20,971,511 of 'x'. A sparse file reads as zeros after its lead.
        f.write(lead);
        if (sparse)
            QVERIFY(f.resize(size)); // a hole: the size attribute without the blocks
        else
            f.write(QByteArray(size - lead.size(), 'x'));
    }
    // Stays empty when nothing is thrown, which is what the row at the limit expects of its code.
    QString got;
    QString said;
    try {
        const UploadFile::Prepared ready = FileIntake::load(path);
        QCOMPARE(ready.data.size(), size);
    } catch (const ApiException &e) {
        got = e.code;
        said = e.message;
        // The two refusals differ in HTTP status as well: 413 for content too large, 422 for
        // content that cannot be processed.
        QCOMPARE(e.status, code == u"too_large" ? 413 : 422);
    }
    QCOMPARE(got, code);
    if (code == u"too_large")
        QCOMPARE(said, message);
    if (code == u"unsupported")
        QCOMPARE(said, UNSUPPORTED);
    // Keeps files of up to 60 MiB from lying in the shared folder until the run ends.
    QFile::remove(path);
}

void TestUploadFile::vanishedFile()
{
    // A path with nothing behind it must surface as an ApiException with its own code, distinct
    // from "unsupported", which is for bytes that were read and not recognised.
    try {
        FileIntake::load(dir.filePath(QStringLiteral("gone.pdf")));
        QFAIL("a missing file was read");
    } catch (const ApiException &e) {
        QCOMPARE(e.code, QStringLiteral("unreadable"));
        QCOMPARE(e.message, QStringLiteral("לא הצלחנו לקרוא את הקובץ"));
    }
}

// Only a regular file is read, and opening never waits: a FIFO named like a
// receipt (whose plain open would wait for a writer for good), a folder or a
// device is refused at once; a link is followed for a drop and refused for the
// watched folder. In the pool, so the test itself cannot hang the main thread.
void TestUploadFile::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    // The enum travels through the table as an int and is cast back where read() is called.
    QTest::addColumn<int>("links"); // FileIntake::Links
    QTest::addColumn<bool>("read");
    const int follow = int(FileIntake::Links::follow);
    const int refuse = int(FileIntake::Links::refuse);
    QTest::newRow("fifo named .pdf") << "fifo" << follow << false;
    QTest::newRow("folder named .pdf") << "folder" << follow << false;
    QTest::newRow("a device") << "device" << follow << false;
    QTest::newRow("link to a pdf, dropped") << "link" << follow << true;
    QTest::newRow("link to a pdf, from the folder") << "link" << refuse << false;
    QTest::newRow("plain pdf, from the folder") << "file" << refuse << true;
}

void TestUploadFile::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(int, links);
    QFETCH(bool, read);
    // A new folder for each row, since five of the six rows would otherwise compete for names such
    // as receipt.pdf and mkfifo() or link() fails on a name that exists.
    QTemporaryDir here;
    const QString target = here.filePath(QStringLiteral("real.pdf"));
    QVERIFY(write(target, pdf()));
    QString path = here.filePath(QStringLiteral("receipt.pdf"));
    // Each branch puts something different behind the path. The device is /dev/zero, which never
    // reaches an end, so reading it to the end would not finish. The plain file uses the real PDF
    // directly.
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"folder")
        QVERIFY(QDir().mkpath(path));
    else if (kind == u"device")
        path = QStringLiteral("/dev/zero");
    else if (kind == u"link")
        QVERIFY(QFile::link(target, path));
    else
        path = target;

    Task<UploadFile::Prepared> reading = FileIntake::read(path, FileIntake::Links(links));
    // The event loop runs while the read is under way, and a read that blocks makes this line fail
    // after Hang::MS instead of stopping the run.
    QVERIFY(QTest::qWaitFor([&] { return reading.isDone(); }, Hang::MS));
    try {
        // The task is done by now, so this only takes its result or throws its ApiException. A
        // file that was read although the row expects a refusal fails on the next line.
        const UploadFile::Prepared ready = Async::waitFor(std::move(reading));
        QVERIFY(read);
        QCOMPARE(ready.data, pdf());
    } catch (const ApiException &e) {
        QVERIFY2(!read, qPrintable(e.code));
        QCOMPARE(e.code, QStringLiteral("unreadable"));
        QCOMPARE(e.message, QStringLiteral("לא הצלחנו לקרוא את הקובץ"));
    }
}

void TestUploadFile::shrink_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("same");
    // A default QSize is invalid. Where "same" is false, an invalid size means that shrink() is to
    // return nothing at all, as for the text row.
    QTest::addColumn<QSize>("size"); // of the JPEG made, upright

    const auto turn = QImageIOHandler::TransformationRotate90;
    QTest::newRow("pdf") << pdf() << true << QSize();
    QTest::newRow("jpeg of 2400 by 1600") << encoded(picture(2400, 1600), "jpeg") << true << QSize();
    // The long side is held to 2400 pixels. Here the other becomes 1000 x 2400 / 2401 = 999.6,
    // which may round either way; shrink() allows one pixel of difference for that.
    QTest::newRow("jpeg of 2401 by 1000") << encoded(picture(2401, 1000), "jpeg") << false << QSize(2400, 999);
    // Small enough already, yet still made into a JPEG: only JPEG and PDF bytes can come back
    // unchanged.
    QTest::newRow("png of 100 by 100") << encoded(picture(100, 100), "png") << false << QSize(100, 100);
    QTest::newRow("turned jpeg, small: kept with its turn") << encoded(picture(1000, 500), "jpeg", turn) << true << QSize();
    // Turned by 90 degrees, 3000 by 1000 stands as 1000 by 3000. Scaling by 2400 / 3000 = 0.8
    // gives 800 by 2400.
    QTest::newRow("turned jpeg, large: upright") << encoded(picture(3000, 1000), "jpeg", turn) << false << QSize(800, 2400);
    QTest::newRow("text") << QByteArray("not a picture") << false << QSize();
}

void TestUploadFile::shrink()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, same);
    QFETCH(QSize, size);
    const std::optional<QByteArray> out = UploadFile::shrink(bytes);
    // Has to come before the check on the size, because these rows carry an invalid size too and
    // would otherwise be taken for refusals.
    if (same) {
        QCOMPARE(out, std::optional<QByteArray>(bytes));
        return;
    }
    QCOMPARE(out.has_value(), size.isValid());
    if (!out)
        return;
    QVERIFY(out->startsWith("\xFF\xD8\xFF"));
    QBuffer buffer;
    buffer.setData(*out);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies a turn stored in the file's metadata, so the size compared is the one a person sees,
    // whether the pixels were turned or only marked as turned.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    QVERIFY(qAbs(image.width() - size.width()) <= 1);
    QVERIFY(qAbs(image.height() - size.height()) <= 1);
}

void TestUploadFile::shrinkPaintsTransparencyWhite()
{
    // JPEG has no transparency, and a fully transparent pixel here has black underneath. Dropping
    // the alpha channel alone would give a black picture.
    QImage clear(20, 20, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const std::optional<QByteArray> out = UploadFile::shrink(encoded(clear, "png"));
    QVERIFY(out);
    // The middle of the 20 by 20 picture. JPEG is lossy, so near white, above 245 in each channel,
    // is enough.
    const QColor corner = decoded(*out).pixelColor(10, 10);
    QVERIFY2(corner.red() > 245 && corner.green() > 245 && corner.blue() > 245, qPrintable(corner.name()));
}

void TestUploadFile::stableId()
{
    // The expected text is fixed on purpose: a change in how the identifier is derived would give
    // the same file a new one, and this line would show it.
    const QString id = UploadFile::stableId(QStringLiteral("b1"), "abc");
    QCOMPARE(id, QStringLiteral("a025c1b6-e9dd-13b7-b1a0-1b372317e6d8")); // SHA-256 of "b1abc"
    QCOMPARE(UploadFile::stableId(QStringLiteral("b1"), "abc"), id);
    QVERIFY(UploadFile::stableId(QStringLiteral("b2"), "abc") != id);
    // Empty input still gives a full identifier: 32 hex digits in groups of 8, 4, 4, 4 and 12,
    // with dashes at 8, 13, 18 and 23, which makes 36 characters.
    const QString empty = UploadFile::stableId(QString(), QByteArray());
    QCOMPARE(empty.size(), 36);
    for (int dash : {8, 13, 18, 23})
        QCOMPARE(empty.at(dash), u'-');
}

void TestUploadFile::jpgName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sent");
    QTest::newRow("tiff") << QStringLiteral("scan.tiff") << QStringLiteral("scan.jpg");
    // Only the part after the last dot is replaced. A name without a dot, as in the next row, gets
    // the extension added.
    QTest::newRow("two dots") << QStringLiteral("קבלה.מרץ.heic") << QStringLiteral("קבלה.מרץ.jpg");
    QTest::newRow("no extension") << QStringLiteral("scan") << QStringLiteral("scan.jpg");
}

void TestUploadFile::jpgName()
{
    QFETCH(QString, name);
    QTEST(UploadFile::jpgName(name), "sent");
}

PELVO_TEST_MAIN(TestUploadFile)
#include "tst_uploadfile.moc"
#include "tests/server/Hang.h"
