#include "Mac/Platform/SingleInstance.h"
#include "mac/app/AppTestSupport.h"
#include "tests/TestMain.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <future>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace AppTest;

// One program per user: a later launch hands its items to the running one over a
// real local socket in a folder only the user may enter.
class TestSingleInstance : public QObject
{
    Q_OBJECT

    // Runs a later launch's claim on a thread of its own (it blocks until the
    // first instance answers) while this thread serves the first instance.
    static SingleInstance::Role claimApart(const QString &folder, const QStringList &items,
                                           int patienceMs = SingleInstance::PATIENCE_MS)
    {
        auto later = std::async(std::launch::async, [folder, items, patienceMs] {
            SingleInstance second(folder);
            return second.claim(items, patienceMs);
        });
        while (later.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return later.get();
    }

private Q_SLOTS:
    void laterLaunchHandsItsItemsOver()
    {
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("pelvo"));
        SingleInstance first(folder);
        QCOMPARE(first.claim({}), SingleInstance::Role::primary);
        QFileInfo info(folder);
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
                 QFile::Permissions());
        QSignalSpy spy(&first, &SingleInstance::received);

        const QStringList items{QStringLiteral("mirul://widget/due"), QStringLiteral("/tmp/קבלה.pdf")};
        QCOMPARE(claimApart(folder, items), SingleInstance::Role::handed);
        QVERIFY(spy.wait(2000) || spy.size() == 1);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toStringList(), items);

        // A launch without items asks for the window: an empty hand-off.
        QCOMPARE(claimApart(folder, {}), SingleInstance::Role::handed);
        QVERIFY(spy.size() == 2 || spy.wait(2000));
        QCOMPARE(spy.at(1).at(0).toStringList(), QStringList());
    }

    void socketLeftByAnEndedRunIsTakenOver()
    {
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("pelvo"));
        QVERIFY(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A bound socket file with nobody listening, as a crash leaves it.
        const QByteArray path = QFile::encodeName(folder + QStringLiteral("/instance"));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        qstrncpy(addr.sun_path, path.constData(), sizeof addr.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/instance")));

        SingleInstance first(folder);
        QCOMPARE(first.claim({QStringLiteral("mirul://widget/home")}), SingleInstance::Role::primary);
        QCOMPARE(claimApart(folder, {}), SingleInstance::Role::handed);
    }

    // A running instance that is busy (stopped, or in a long step) keeps its
    // socket: a later launch waits for its answer and otherwise ends, telling the
    // user; it never becomes a second instance beside it.
    void busyInstanceKeepsItsSocket_data()
    {
        QTest::addColumn<QString>("first");  // how the first instance behaves
        QTest::addColumn<int>("answerAfterMs"); // "accepts": when it answers, -1 never
        QTest::addColumn<int>("role");
        QTest::newRow("accepts, answers late") << "accepts" << 400 << int(SingleInstance::Role::handed);
        QTest::newRow("accepts, never answers") << "accepts" << -1 << int(SingleInstance::Role::busy);
        QTest::newRow("stopped, queue has room") << "stopped" << -1 << int(SingleInstance::Role::busy);
        QTest::newRow("stopped, queue full") << "full" << -1 << int(SingleInstance::Role::busy);
    }

    void busyInstanceKeepsItsSocket()
    {
        QFETCH(QString, first);
        QFETCH(int, answerAfterMs);
        QFETCH(int, role);
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("pelvo"));
        QVERIFY(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString path = folder + QStringLiteral("/instance");

        // The first instance: a server that reads and answers late or never, or
        // a process stopped with its socket listening, which accepts nothing.
        QLocalServer server;
        QStringList received;
        int stopped = -1;
        std::vector<int> queued;
        if (first == QLatin1String("accepts")) {
            QVERIFY(server.listen(path));
            connect(&server, &QLocalServer::newConnection, &server, [&] {
                QLocalSocket *peer = server.nextPendingConnection();
                if (answerAfterMs < 0)
                    return;
                QTimer::singleShot(answerAfterMs, peer, [peer, &received] {
                    const QByteArray bytes = peer->readAll();
                    received.append(QString::fromUtf8(bytes.mid(4)));
                    peer->write("1");
                    peer->flush();
                });
            });
        } else {
            stopped = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            qstrncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof addr.sun_path);
            QCOMPARE(::bind(stopped, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
            QCOMPARE(::listen(stopped, 0), 0);
            // Earlier launches fill its queue.
            for (int i = 0; first == QLatin1String("full") && i < 64; ++i) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                queued.push_back(fd);
                if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
                    break;
            }
        }
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

        const QStringList items{QStringLiteral("mirul://widget/due")};
        QCOMPARE(int(claimApart(folder, items, 1500)), role);
        if (role == int(SingleInstance::Role::handed))
            QCOMPARE(received, QStringList{QStringLiteral("[\"mirul://widget/due\"]")});
        // The socket is still the first instance's.
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        for (int fd : queued)
            ::close(fd);
        if (stopped >= 0)
            ::close(stopped);
    }

    // More items than a message holds, and items that are long together, go over
    // in parts, in order; an item too long for any message is left out and
    // counted, never taking the rest down with it.
    void largeHandOffGoesInParts()
    {
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("pelvo"));
        SingleInstance first(folder);
        QCOMPARE(first.claim({}), SingleInstance::Role::primary);
        QStringList received;
        connect(&first, &SingleInstance::received, this, [&received](const QStringList &items) { received += items; });

        QStringList items;
        for (int i = 0; i < SingleInstance::MAX_ITEMS + 30; ++i)
            items.append(QStringLiteral("/tmp/קבלה-") + QString::number(i) + QStringLiteral(".pdf"));
        for (int i = 0; i < 4; ++i)
            items.append(QStringLiteral("/tmp/") + QString(100 * 1024, QChar(u'a' + i)) + QStringLiteral(".pdf"));
        const QString tooLong = QStringLiteral("mirul://widget/doc?id=") + QString(int(SingleInstance::MAX_BYTES), u'x');
        items.insert(10, tooLong);

        auto later = std::async(std::launch::async, [folder, items] {
            SingleInstance second(folder);
            const SingleInstance::Role role = second.claim(items);
            return std::pair{role, second.leftOut()};
        });
        while (later.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        const auto [role, leftOut] = later.get();
        QCOMPARE(role, SingleInstance::Role::handed);
        QCOMPARE(leftOut, 1);
        QStringList expected = items;
        expected.removeAll(tooLong);
        QVERIFY(TestServer::waitUntil([&] { return received.size() >= expected.size(); }, 5000));
        QCOMPARE(received, expected);

        // Every part fits both limits.
        int dropped = -1;
        const QList<QStringList> parts = SingleInstance::parts(items, &dropped);
        QCOMPARE(dropped, 1);
        QVERIFY(parts.size() >= 3);
        for (const QStringList &part : parts)
            QVERIFY(part.size() <= SingleInstance::MAX_ITEMS);
        QCOMPARE(SingleInstance::parts({}), QList<QStringList>{QStringList()});
    }

    // The running instance's socket file removed (its runtime folder cleaned, say):
    // the instance makes it again, and a later launch still hands its items over
    // instead of becoming a second instance.
    void removedSocketIsMadeAgain_data()
    {
        QTest::addColumn<bool>("wholeFolder");
        QTest::newRow("the socket file") << false;
        QTest::newRow("the folder") << true;
    }

    void removedSocketIsMadeAgain()
    {
        QFETCH(bool, wholeFolder);
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("pelvo"));
        SingleInstance first(folder);
        QCOMPARE(first.claim({}), SingleInstance::Role::primary);
        QSignalSpy spy(&first, &SingleInstance::received);
        if (wholeFolder)
            QVERIFY(QDir(folder).removeRecursively());
        else
            QVERIFY(QFile::remove(first.socketPath()));
        QVERIFY(!QFileInfo::exists(first.socketPath()));
        QVERIFY(TestServer::waitUntil([&] { return QFileInfo::exists(first.socketPath()); }, 5000));
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ExeOther | QFile::ExeGroup),
                 QFile::Permissions());

        QCOMPARE(claimApart(folder, {QStringLiteral("mirul://widget/due")}), SingleInstance::Role::handed);
        QVERIFY(spy.size() == 1 || spy.wait(2000));
        QCOMPARE(spy.at(0).at(0).toStringList(), QStringList{QStringLiteral("mirul://widget/due")});
    }

    void folderOthersMayEnterIsRefused()
    {
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("pelvo"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        SingleInstance first(folder);
        // Without a safe place the program runs on its own, never on an open socket.
        QCOMPARE(first.claim({}), SingleInstance::Role::alone);
        QVERIFY(!QFileInfo::exists(first.socketPath()));
    }

    void badMessagesAreDropped()
    {
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("pelvo"));
        SingleInstance first(folder);
        QCOMPARE(first.claim({}), SingleInstance::Role::primary);
        QSignalSpy spy(&first, &SingleInstance::received);

        auto sendRaw = [&](const QByteArray &bytes) {
            auto run = std::async(std::launch::async, [path = first.socketPath(), bytes] {
                QLocalSocket s;
                s.connectToServer(path);
                if (!s.waitForConnected(1000))
                    return QByteArray("no connection");
                s.write(bytes);
                s.waitForBytesWritten(1000);
                s.waitForReadyRead(1000);
                return s.readAll();
            });
            while (run.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
                QCoreApplication::processEvents();
            return run.get();
        };
        auto framed = [](const QByteArray &body, quint32 size) -> QByteArray {
            QByteArray head(4, '\0');
            qToBigEndian<quint32>(size, head.data());
            return head + body;
        };
        // Too long a message, not JSON, not an array: refused in words, nothing received.
        QCOMPARE(sendRaw(framed("[]", quint32(SingleInstance::MAX_BYTES + 1))), QByteArray("0"));
        QCOMPARE(sendRaw(framed("not json", 8)), QByteArray("0"));
        QCOMPARE(sendRaw(framed("{\"a\":1}", 7)), QByteArray("0"));
        QCoreApplication::processEvents();
        QCOMPARE(spy.size(), 0);
        // A good one still goes through afterwards.
        QCOMPARE(sendRaw(framed("[\"mirul://widget/due\"]", 22)), QByteArray("1"));
        QCOMPARE(spy.size(), 1);
    }
};

PELVO_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
