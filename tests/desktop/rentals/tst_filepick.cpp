// Picking a file for the cheque and bill readings: PDF, JPEG and PNG pass as
// they are whatever their names say, another picture becomes JPEG under a ".jpg"
// name, bytes that are no picture pass as read, the 20 MiB limit holds exactly,
// and a cancelled panel hands nothing on.

#include "Core/Task.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Rentals/MPhotoFileSquares.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Encodes a small solid-colour image in memory, so the rows hold real bytes of the asked format
// and need no picture files on disk.
QByteArray pictureBytes(const char *format)
{
    QImage img(24, 16, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return out;
}

// Returns the full path. The QFile closes as it goes out of scope, which flushes the bytes before
// the caller reads the path. The path is good only while the caller's QTemporaryDir lives, since
// that removes the folder when destroyed.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

} // namespace

class TestCheckFilePick : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTest::setUp(); }
    // Runs after each test function and each data row. The hook set in squaresAskTheirKinds
    // captures that function's locals by reference, so it must not outlive them.
    void cleanup() { FilePanels::hooks().openFiles = nullptr; }

    void prepared_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sentName");
        QTest::addColumn<bool>("unchanged");
        // Name and content disagree on purpose: the PNG bytes decide, and the ".gif" name is kept.
        QTest::newRow("png named as gif") << pictureBytes("PNG") << "scan.gif" << "scan.gif" << true;
        QTest::newRow("jpeg") << pictureBytes("JPEG") << "cheques.jpeg" << "cheques.jpeg" << true;
        QTest::newRow("pdf") << QByteArray("%PDF-1.7 bill") << "bill.pdf" << "bill.pdf" << true;
        // The one row whose bytes change; only the suffix of the name is replaced, "scan.bmp" to
        // "scan.jpg".
        QTest::newRow("bmp becomes jpeg") << pictureBytes("BMP") << "scan.bmp" << "scan.jpg" << false;
        QTest::newRow("no picture") << QByteArray("just text") << "notes.txt" << "notes.txt" << true;
        // An empty file still gives a result, with no bytes in it, unlike the missing file in
        // sizeLimit.
        QTest::newRow("empty") << QByteArray() << "empty.png" << "empty.png" << true;
    }
    void prepared()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QString, sentName);
        QFETCH(bool, unchanged);
        QTemporaryDir dir;
        const auto file = CheckFilePick::prepare(writeFile(dir, name, bytes));
        QVERIFY(file);
        QCOMPARE(file->second, sentName);
        if (unchanged) {
            QCOMPARE(file->first, bytes);
        } else {
            // Re-encoded bytes depend on the JPEG encoder, so only the marker that opens a JPEG is
            // checked.
            QVERIFY(file->first.startsWith("\xFF\xD8\xFF"));
        }
    }

    void sizeLimit()
    {
        QTemporaryDir dir;
        // 20 * 1024 * 1024 = 20,971,520 bytes, the largest size accepted; the next line adds one
        // byte and expects no result.
        const QByteArray exact(20'971'520, 'x');
        QVERIFY(CheckFilePick::prepare(writeFile(dir, QStringLiteral("exact.bin"), exact)));
        QVERIFY(!CheckFilePick::prepare(writeFile(dir, QStringLiteral("over.bin"), exact + 'x')));
        QVERIFY(!CheckFilePick::prepare(dir.filePath(QStringLiteral("missing.pdf"))));
    }

    void squaresAskTheirKinds()
    {
        QTemporaryDir dir;
        const QString pdf = writeFile(dir, QStringLiteral("b.pdf"), QByteArray("%PDF-1.4"));
        QList<QStringList> asked;
        // The hook reads this by reference at each call, so clearing it later makes the second
        // pick return the PDF.
        bool cancel = true;
        FilePanels::hooks().openFiles = [&](const QStringList &types, bool many) {
            // Recorded before the answer is chosen, so a cancelled pick counts too.
            asked.append(types);
            Q_ASSERT(!many);
            return cancel ? QStringList{} : QStringList{pdf};
        };
        QList<QString> got;
        MPhotoFileSquares squares(QStringLiteral("צילום הצ׳קים"),
                                  [&](const QByteArray &, const QString &name) { got.append(name); });
        squares.resize(420, 100);
        squares.show();
        QTest::mouseClick(squares.photoSquare(), Qt::LeftButton);
        QVERIFY(AppTest::until([&] { return asked.size() == 1; }));
        Async::drain(); // the pick's end has been handled
        QVERIFY(got.isEmpty()); // cancelled: nothing handed on
        QVERIFY(!asked.first().contains(QStringLiteral("application/pdf")));
        QVERIFY(asked.first().contains(QStringLiteral("image/heic")));
        cancel = false;
        QTest::mouseClick(squares.fileSquare(), Qt::LeftButton);
        QVERIFY(AppTest::until([&] { return got.size() == 1; }));
        QVERIFY(asked.last().contains(QStringLiteral("application/pdf")));
        // The handler gets the bare file name, not the full path the panel returned.
        QCOMPARE(got.first(), QStringLiteral("b.pdf"));
    }
};

PELVO_TEST_MAIN(TestCheckFilePick)
#include "tst_filepick.moc"
