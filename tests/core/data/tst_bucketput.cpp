/*
 * Runs BucketPut::put against a local scripted server and checks what reaches the server, what the
 * progress callback hears, which error kind a failure carries, and that no tail copy stays on
 * disk. An offset above 0 makes put send a temporary copy of the rest of the file, so
 * initTestCase() must first point the temporary folder at one that only these calls write to.
 * Tests script the server's reply before they call put, and take the request count beforehand to
 * tell whether anything was sent. Leftover removal, fileSize() and backupZipName() are checked as
 * well.
 */
#include "Core/data/BucketPut.h"
#include "tests/TestMain.h"

#include "tests/server/TestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

class TestBucketPut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void wholeFile_data();
    void wholeFile();
    void resumed_data();
    void resumed();
    void statuses_data();
    void statuses();
    void transferFailure();
    void badAddress_data();
    void badAddress();
    void missingFile();
    void offsetAtOrPastEnd_data();
    void offsetAtOrPastEnd();
    void tailReadableByUserAlone();
    void leftoversOfAKilledRunRemoved();
    void cancelled();
    void sizes();
    void zipNames_data();
    void zipNames();

private:
    QString makeFile(const QString &name, qsizetype size);
    QStringList leftovers() const;

    // Fixtures go into work and tail copies into temp, so a fixture can never be counted by
    // leftovers().
    QTemporaryDir work;
    QTemporaryDir temp;
    TestServer server;
};

void TestBucketPut::initTestCase()
{
    QVERIFY(work.isValid() && temp.isValid());
    // The tail copies go to the temporary folder; give them one of their own so
    // the test sees exactly what a call leaves behind.
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // If the variable had no effect, leftovers() would look into a folder nobody writes to, and
    // each check that it is empty would pass without proving anything.
    QCOMPARE(QDir::tempPath(), QDir(temp.path()).canonicalPath());
    QVERIFY(server.start());
}

void TestBucketPut::init()
{
    // Runs before each test and each data row, so that a reply scripted for one cannot answer the
    // next.
    server.clearScripts();
}

QString TestBucketPut::makeFile(const QString &name, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte
    // 256 is (1792 + 1) & 0xFF = 1. A body cut at a wrong offset therefore differs from the
    // expected one, even when it is off by exactly 256.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    const QString path = work.filePath(name);
    // Data rows reuse a name; opening with WriteOnly truncates, so nothing of a longer earlier
    // fixture remains.
    QFile f(path);
    // QVERIFY leaves by a plain return, which a function returning a value cannot use, hence
    // qFatal.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != size)
        qFatal("cannot write the fixture");
    return path;
}

QStringList TestBucketPut::leftovers() const
{
    return QDir(temp.path()).entryList({"upload-rest-*"}, QDir::Files);
}

static QByteArray contents(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void TestBucketPut::wholeFile_data()
{
    QTest::addColumn<qint64>("from");
    QTest::newRow("offset 0") << qint64(0);
    // An offset below 0 counts as 0: the whole file goes out, without a Content-Range.
    QTest::newRow("negative offset") << qint64(-5);
}

void TestBucketPut::wholeFile()
{
    QFETCH(qint64, from);
    const QString path = makeFile("whole.zip", 3 * 1024 * 1024 + 17);
    server.on("PUT", "/bucket/*", ScriptedReply(200).body("ignored"));

    const int before = server.requestCount();
    QList<qint64> reports;
    Async::waitFor(BucketPut::put(server.baseUrl() + "/bucket/a.zip?sig=x%2By", path, from,
                                  [&reports](qint64 at) { reports.append(at); }));

    QCOMPARE(server.requestCount(), before + 1);
    const RecordedRequest r = server.lastRequest();
    QCOMPARE(r.method, QByteArray("PUT"));
    // The escaped %2B has to arrive as it was given; decoded to a plus sign, it would be a
    // different query.
    QCOMPARE(r.target, QByteArray("/bucket/a.zip?sig=x%2By"));
    QCOMPARE(r.header("Content-Type"), QByteArray("application/zip"));
    QVERIFY(!r.hasHeader("Content-Range"));
    // The bucket is not the app's own server, so the session and the app's headers must not travel
    // with the file.
    QVERIFY(!r.hasHeader("Cookie") && !r.hasHeader("Authorization") && !r.hasHeader("X-Pelvo-Lang"));
    QCOMPARE(r.body, contents(path));
    QVERIFY(leftovers().isEmpty());

    QVERIFY(!reports.isEmpty());
    QVERIFY(reports.first() > 0);
    QCOMPARE(reports.last(), fileSize(path));
    // Progress may repeat a value but never goes back.
    QVERIFY(std::is_sorted(reports.cbegin(), reports.cend()));
}

void TestBucketPut::resumed_data()
{
    QTest::addColumn<qint64>("from");
    QTest::newRow("offset 1") << qint64(1);
    // 1048579 bytes, just over 1 MiB, so the copy has to start at an offset that is no multiple of
    // a round block size.
    QTest::newRow("past the first chunk") << qint64(1024 * 1024 + 3);
}

void TestBucketPut::resumed()
{
    QFETCH(qint64, from);
    const qint64 size = 2 * 1024 * 1024 + 100;
    const QString path = makeFile("resume.zip", size);
    server.on("PUT", "/bucket/*", ScriptedReply(201));

    QList<qint64> reports;
    Async::waitFor(BucketPut::put(server.url("/bucket/r.zip").toString(), path, from,
                                  [&reports](qint64 at) { reports.append(at); }));

    const RecordedRequest r = server.lastRequest();
    // The range's last position is inclusive, hence size - 1: from offset 1 of 2097252 bytes it
    // reads "bytes 1-2097251/2097252", and the Content-Length below is 2097251.
    QCOMPARE(r.header("Content-Range"),
             "bytes " + QByteArray::number(from) + "-" + QByteArray::number(size - 1) + "/" + QByteArray::number(size));
    QCOMPARE(r.body, contents(path).mid(from));
    QCOMPARE(r.header("Content-Length"), QByteArray::number(size - from));
    QVERIFY(leftovers().isEmpty());
    QVERIFY(!reports.isEmpty());
    // Progress counts from the start of the whole file, not of the tail: after resuming at 1 the
    // first report is above 1 and the last is the full 2097252, one more than the bytes sent.
    QVERIFY(reports.first() > from);
    QCOMPARE(reports.last(), size);
}

void TestBucketPut::statuses_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("ok");
    QTest::newRow("200") << 200 << true;
    QTest::newRow("201") << 201 << true;
    // Success is narrower than 2xx: 204 and 206 are refused like the 4xx and 5xx rows.
    QTest::newRow("204") << 204 << false;
    QTest::newRow("206") << 206 << false;
    QTest::newRow("308") << 308 << false;
    QTest::newRow("403") << 403 << false;
    QTest::newRow("500") << 500 << false;
}

void TestBucketPut::statuses()
{
    QFETCH(int, status);
    QFETCH(bool, ok);
    const QString path = makeFile("s.zip", 1000);
    server.on("PUT", "/bucket/*", ScriptedReply(status).body("<Error/>"));
    try {
        // Offset 10 makes the call go through a tail copy, so the check for leftovers covers the
        // failing statuses too. A null progress callback is allowed.
        Async::waitFor(BucketPut::put(server.baseUrl() + "/bucket/s.zip", path, 10, nullptr));
        QVERIFY(ok);
    } catch (const BucketPutError &e) {
        QVERIFY2(!ok, e.what());
        QCOMPARE(e.kind, BucketPutError::Kind::badServerResponse);
        QCOMPARE(e.status, status);
    }
    QVERIFY(leftovers().isEmpty());
}

void TestBucketPut::transferFailure()
{
    const QString path = makeFile("t.zip", 4096);
    server.on("PUT", "/bucket/*", ScriptedReply::closeConnection());
    try {
        Async::waitFor(BucketPut::put(server.baseUrl() + "/bucket/t.zip", path, 100, nullptr));
        QFAIL("the upload succeeded");
    } catch (const BucketPutError &e) {
        // A connection closed without a reply has no status to report, so the kind is transfer and
        // the cause is in e.network.
        QCOMPARE(e.kind, BucketPutError::Kind::transfer);
        QVERIFY(e.network != QNetworkReply::NoError);
    }
    QVERIFY(leftovers().isEmpty());

    // Bytes that are no HTTP reply must also end in a BucketPutError, here on the whole-file path
    // with offset 0.
    server.on("PUT", "/bucket/*", ScriptedReply::raw("not http at all\r\n\r\n"));
    QVERIFY_THROWS_EXCEPTION(BucketPutError,
                             Async::waitFor(BucketPut::put(server.baseUrl() + "/bucket/t.zip", path, 0, nullptr)));
}

void TestBucketPut::badAddress_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("not a URL") << "http://exa mple.com/x";
    QTest::newRow("no scheme") << "bucket/x.zip";
    QTest::newRow("local file") << "file:///tmp/x.zip";
    QTest::newRow("plain http to another host") << "http://storage.example.com/x.zip";
    // The loopback address does not excuse a wrong scheme.
    QTest::newRow("ftp") << "ftp://127.0.0.1/x.zip";
    QTest::newRow("empty") << "";
}

void TestBucketPut::badAddress()
{
    QFETCH(QString, url);
    const int before = server.requestCount();
    try {
        // The file does not even exist: the address is checked first.
        Async::waitFor(BucketPut::put(url, work.filePath("none.zip"), 5, nullptr));
        QFAIL("the upload started");
    } catch (const BucketPutError &e) {
        QCOMPARE(e.kind, BucketPutError::Kind::badURL);
    }
    // A refused address must not cause a request or, as checked next, a tail copy.
    QCOMPARE(server.requestCount(), before);
    QVERIFY(leftovers().isEmpty());
}

void TestBucketPut::missingFile()
{
    const int before = server.requestCount();
    try {
        Async::waitFor(BucketPut::put(server.baseUrl() + "/bucket/m.zip", work.filePath("missing.zip"), 5, nullptr));
        QFAIL("the upload started");
    } catch (const BucketPutError &e) {
        // With a good address, the missing file is found before anything is sent.
        QCOMPARE(e.kind, BucketPutError::Kind::file);
    }
    QCOMPARE(server.requestCount(), before);
    QVERIFY(leftovers().isEmpty());
}

void TestBucketPut::offsetAtOrPastEnd_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<bool>("ok");
    // An offset equal to the size means that everything was sent already: 4096 of 4096 returns
    // normally, while 4097 is a file error. For the empty file, offset 1 is already past the end.
    QTest::newRow("at the end: nothing left") << qsizetype(4096) << qint64(4096) << true;
    QTest::newRow("one past the end") << qsizetype(4096) << qint64(4097) << false;
    QTest::newRow("any offset of an empty file") << qsizetype(0) << qint64(1) << false;
}

void TestBucketPut::offsetAtOrPastEnd()
{
    QFETCH(qsizetype, size);
    QFETCH(qint64, from);
    QFETCH(bool, ok);
    const QString path = makeFile("end.zip", size);
    const int before = server.requestCount();
    QList<qint64> reports;
    try {
        Async::waitFor(BucketPut::put(server.baseUrl() + "/bucket/end.zip", path, from,
                                      [&reports](qint64 at) { reports.append(at); }));
        QVERIFY(ok);
    } catch (const BucketPutError &e) {
        QVERIFY(!ok);
        QCOMPARE(e.kind, BucketPutError::Kind::file);
    }
    // These hold for success and failure alike: with nothing left to send, put makes no request
    // and the callback is never called.
    QCOMPARE(server.requestCount(), before);
    QVERIFY(reports.isEmpty());
    QVERIFY(leftovers().isEmpty());
}

void TestBucketPut::tailReadableByUserAlone()
{
    const QString path = makeFile("p.zip", 64 * 1024);
    server.on("PUT", "/bucket/*", ScriptedReply::never());
    const int before = server.requestCount();
    Task<void> upload = BucketPut::put(server.baseUrl() + "/bucket/p.zip", path, 10, nullptr);
    // The reply never comes, so once the request has arrived the call is still under way and its
    // tail copy can be inspected on disk.
    QVERIFY(server.waitForRequests(before + 1));
    const QStringList tails = leftovers();
    QCOMPARE(tails.size(), 1);
    const QFileDevice::Permissions mode = QFileInfo(QDir(temp.path()).filePath(tails.first())).permissions();
    QVERIFY(mode & QFileDevice::ReadOwner);
    // The tail holds the user's data in a temporary folder, so group and others may neither read
    // nor write it.
    QCOMPARE(mode & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                     | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    upload.cancel();
    // The task has to be awaited after cancel(): the cancellation surfaces here as CancelledError,
    // and only then is the copy expected to be gone.
    QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(upload)));
    QVERIFY(leftovers().isEmpty());
}

// A killed run leaves its tail copy behind: the next start removes it, and only
// it: not the copy of a call still under way, nor a file of another name, a
// folder or a link of that name.
void TestBucketPut::leftoversOfAKilledRunRemoved()
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const auto touch = [&](const QString &name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write("tail") == 4;
    };
    // The one entry to be removed: a plain file with the prefix, a UUID-shaped middle and .zip.
    // Each entry below misses one of these conditions.
    const QString left = QStringLiteral("upload-rest-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0.zip");
    QVERIFY(touch(left));
    QVERIFY(touch(QStringLiteral("upload-rest-notes.zip")));
    QVERIFY(touch(QStringLiteral("report.zip")));
    QVERIFY(dir.mkdir(QStringLiteral("upload-rest-11111111-2222-3333-4444-555555555555.zip")));
    const QString target = work.filePath(QStringLiteral("keep.zip"));
    QVERIFY(QFile(target).open(QIODevice::WriteOnly));
    // The link's name fits the pattern, so only its being a link protects it; the target is
    // checked at the end in case a removal followed the link.
    QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("upload-rest-AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE.zip"))));

    // A call under way holds its copy.
    const QString path = makeFile("held.zip", 64 * 1024);
    server.on("PUT", "/bucket/*", ScriptedReply::never());
    const int before = server.requestCount();
    Task<void> upload = BucketPut::put(server.baseUrl() + "/bucket/held.zip", path, 10, nullptr);
    QVERIFY(server.waitForRequests(before + 1));
    QCOMPARE(leftovers().size(), 1);
    // The return value is the number of files removed; the copy in temp belongs to the running
    // call and must be skipped although its name fits.
    QCOMPARE(BucketPut::removeLeftovers(temp.path()), 0);
    QCOMPARE(leftovers().size(), 1);
    upload.cancel();
    QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(upload)));

    QCOMPARE(BucketPut::removeLeftovers(folder.path()), 1);
    QVERIFY(!dir.exists(left));
    // Five entries were made and one removed, which leaves the notes file, the report, the folder
    // and the link. QDir::System lists the link even if its target were gone.
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 4);
    QVERIFY(QFile::exists(target));
}

void TestBucketPut::cancelled()
{
    const QString path = makeFile("c.zip", 64 * 1024);
    server.on("PUT", "/bucket/*", ScriptedReply::never());
    const int before = server.requestCount();
    // Offset 1000 ensures that there is a tail copy for the cancelled call to clean up.
    Task<void> upload = BucketPut::put(server.baseUrl() + "/bucket/c.zip", path, 1000, nullptr);
    QVERIFY(server.waitForRequests(before + 1));
    upload.cancel();
    QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(upload)));
    QVERIFY(leftovers().isEmpty());
}

void TestBucketPut::sizes()
{
    QCOMPARE(fileSize(makeFile("five.bin", 5)), 5);
    QCOMPARE(fileSize(makeFile("empty.bin", 0)), 0);
    // A missing file gives 0, the same as an empty one, so a caller cannot tell the two apart by
    // size.
    QCOMPARE(fileSize(work.filePath("no-such-file")), 0);
}

void TestBucketPut::zipNames_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("sumit with a year") << "/home/u/sumit_2024.zip" << "sumit-backup.zip";
    QTest::newRow("capital S") << "/home/u/Sumit_2024.zip" << "morning-backup.zip";
    // Both words occur in this name and ezcount wins, so the order in which they are tried
    // matters.
    QTest::newRow("ezcount first") << "/x/ezcount-sumit.zip" << "ezcount-backup.zip";
    QTest::newRow("paperless bare") << "/x/paperless" << "paperless-backup.zip";
    // Only the last part of the path is searched; a match in a folder name falls through to the
    // morning default. The match is also case-sensitive, as the "capital S" row shows.
    QTest::newRow("folder name does not count") << "/sumit/export.zip" << "morning-backup.zip";
    QTest::newRow("anything else") << "backup.zip" << "morning-backup.zip";
}

void TestBucketPut::zipNames()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QCOMPARE(backupZipName(file), name);
}

PELVO_TEST_GUILESS_MAIN(TestBucketPut)
#include "tst_bucketput.moc"
