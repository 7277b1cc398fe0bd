// Reading a file the user named: only a regular file, opened without blocking,
// refused by its size before it is read.

#include "Core/LocalFile.h"
#include "tests/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <future>

#include <sys/stat.h>
#include <unistd.h>

// Puts one path, size limit and link rule through both LocalFile::open and LocalFile::read, and
// expects the two to agree. kinds_data() names a kind of path and the outcome due, and kinds()
// builds that path in a temporary folder and checks it. On success the bytes, the size and further
// descriptors from again() have to match; on failure there are no bytes and no descriptor.
// largeFileWhole() checks content and limit on a file of some megabytes.
class TestLocalFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("refuseLinks");
        QTest::addColumn<qint64>("limit");
        // kinds() picks its branch by the sign alone, so this relies on no Failure having a
        // negative value.
        QTest::addColumn<int>("outcome"); // -1 read, else the LocalFile::Failure
        const int unreadable = int(LocalFile::Failure::unreadable);
        const int tooLarge = int(LocalFile::Failure::tooLarge);
        QTest::newRow("file") << "file" << false << qint64(100) << -1;
        // The limit is inclusive: real.pdf holds the five bytes "%PDF-", so 5 lets it through and
        // 4, in the next row, does not.
        QTest::newRow("file at the limit") << "file" << false << qint64(5) << -1;
        QTest::newRow("file a byte over") << "file" << false << qint64(4) << tooLarge;
        QTest::newRow("empty file") << "empty" << false << qint64(0) << -1;
        QTest::newRow("huge sparse file, refused unread") << "sparse" << false << qint64(1 << 20) << tooLarge;
        QTest::newRow("fifo") << "fifo" << false << qint64(100) << unreadable;
        QTest::newRow("folder") << "folder" << false << qint64(100) << unreadable;
        QTest::newRow("device") << "device" << false << qint64(100) << unreadable;
        QTest::newRow("missing") << "missing" << false << qint64(100) << unreadable;
        QTest::newRow("link followed") << "link" << false << qint64(100) << -1;
        QTest::newRow("link refused") << "link" << true << qint64(100) << unreadable;
        QTest::newRow("link to a fifo") << "fifolink" << false << qint64(100) << unreadable;
        QTest::newRow("no path") << "nothing" << false << qint64(100) << unreadable;
    }

    void kinds()
    {
        QFETCH(QString, kind);
        QFETCH(bool, refuseLinks);
        QFETCH(qint64, limit);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real.pdf"));
        {
            QFile f(real);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-");
        }
        const QString fifo = dir.filePath(QStringLiteral("fifo.pdf"));
        // Nothing ever opens the writing end, so a plain blocking open for reading would wait here
        // for a writer.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Nothing exists under this name yet. The "missing" row has no branch below and uses the
        // path just as it is.
        QString path = dir.filePath(QStringLiteral("named.pdf"));
        if (kind == u"file") {
            path = real;
        } else if (kind == u"empty") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == u"sparse") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(qint64(1) << 40)); // a terabyte of nothing: reading it would never end
        } else if (kind == u"fifo") {
            path = fifo;
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == u"device") {
            // A device like this reports a size of 0 and yields bytes without end, so a size check
            // alone would let it through; its kind has to be what refuses it.
            path = QStringLiteral("/dev/zero");
        } else if (kind == u"link") {
            QVERIFY(QFile::link(real, path));
        } else if (kind == u"fifolink") {
            QVERIFY(QFile::link(fifo, path));
        } else if (kind == u"nothing") {
            path.clear();
        }
        // On a thread of its own, so a read that blocked would fail the test, not hang it.
        // The open alone (for a file sent in pieces) checks alike.
        const LocalFile::Links links = refuseLinks ? LocalFile::Links::refuse : LocalFile::Links::follow;
        auto reading = std::async(std::launch::async, [path, limit, links] {
            LocalFile::Opened opened = LocalFile::open(path, limit, links);
            return std::pair(LocalFile::read(path, limit, links), std::move(opened));
        });
        QVERIFY(reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready);
        const auto [got, opened] = reading.get();
        // Both are empty when the file was read; otherwise both hold the same reason.
        QCOMPARE(opened.failure, got.failure);
        if (outcome < 0) {
            QVERIFY(!got.failure);
            QCOMPARE(got.bytes, kind == u"empty" ? QByteArray() : QByteArray("%PDF-"));
            QVERIFY(opened.fd() >= 0);
            QCOMPARE(opened.size(), got.bytes.size());
            // Once more for a request sent again: a descriptor of its own over the
            // same file, as checked, that outlives the first.
            LocalFile::Opened first = opened.again();
            const LocalFile::Opened second = first.again();
            // Putting a failure in place of first drops what it held, so the checks below show
            // that second does not depend on it.
            first = LocalFile::Opened(LocalFile::Failure::unreadable);
            QVERIFY(!second.failure);
            QVERIFY(second.fd() >= 0 && second.fd() != opened.fd());
            QCOMPARE(second.size(), opened.size());
            QByteArray back(qsizetype(second.size()), '\0');
            // pread takes its own offset, so the result does not hang on a file position that
            // descriptors may share. For the empty file it asks for 0 bytes and gets 0.
            QCOMPARE(::pread(second.fd(), back.data(), size_t(back.size()), 0), ssize_t(back.size()));
            QCOMPARE(back, got.bytes);
        } else {
            QVERIFY(got.failure);
            QCOMPARE(int(*got.failure), outcome);
            QVERIFY(got.bytes.isEmpty());
            QCOMPARE(opened.fd(), -1);
            // A failed open stays failed: again() repeats the same reason and gives no descriptor.
            QCOMPARE(opened.again().failure, opened.failure);
            QCOMPARE(opened.again().fd(), -1);
        }
    }

    // A file larger than one read piece comes whole.
    void largeFileWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.zip"));
        // The 17 bytes past 3 MiB leave a short tail after any piece sized by a power of two from
        // 32 bytes up.
        QByteArray bytes(3 * 1024 * 1024 + 17, '\0');
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // QFile buffers its writes, so without the close the file on disk could still be short
        // when it is read.
        f.close();
        QCOMPARE(LocalFile::read(path, bytes.size()).bytes, bytes);
        QCOMPARE(LocalFile::read(path, bytes.size() - 1).failure, std::optional(LocalFile::Failure::tooLarge));
    }
};

PELVO_TEST_GUILESS_MAIN(TestLocalFile)
#include "tst_localfile.moc"
