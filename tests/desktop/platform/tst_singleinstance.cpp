#include "Core/data/I18n.h"
#include "Desktop/Components/MConfirm.h"
#include "Desktop/Platform/SingleInstance.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLocalServer>
#include <QMessageBox>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <atomic>
#include <csignal>
#include <functional>
#include <memory>
#include <future>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace AppTest;

namespace {

// A process of its own that holds the instance's lock (an flock on its file), as
// a running instance elsewhere would; -1 when it could not be started.
pid_t holdLockElsewhere(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only what is safe after a fork of a threaded process.
        const int fd = ::open(file.constData(), O_RDWR | O_CREAT, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        const char one = '1';
        if (::write(ready[1], &one, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char got = 0;
    const bool held = pid > 0 && ::read(ready[0], &got, 1) == 1;
    ::close(ready[0]);
    if (!held && pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// Gives a file to another user (nobody's), as a folder left by someone else is;
// false where this process may not.
bool giveAway(const QString &path)
{
    return ::lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
}

using Setup = std::function<bool(const QString &folder)>;

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(SingleInstance::Role)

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
    // The notice of a refused folder, in each language: its path reads as written
    // (kept left to right inside the Hebrew line), and its one button is the
    // interface's word, not Qt's English.
    void unsafeFolderIsToldInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("ok");
        QTest::newRow("Hebrew") << "he" << QStringLiteral("לא ניתן לפתוח את Pelvo: התיקייה ") << QStringLiteral("אישור");
        QTest::newRow("English") << "en" << QStringLiteral("Pelvo cannot open: the folder ") << QStringLiteral("OK");
    }
    void unsafeFolderIsToldInTheUsersLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, start);
        QFETCH(QString, ok);
        I18n::decide(lang, {}, &I18n::bundled);
        const auto back = qScopeGuard([] { I18n::decide(QStringLiteral("he"), {}, &I18n::bundled); });
        const QString text = SingleInstance::unsafeText(QStringLiteral("/run/user/1000/pelvo"));
        QVERIFY2(text.startsWith(start + QChar(0x2066) + QStringLiteral("/run/user/1000/pelvo") + QChar(0x2069) + u' '),
                 qPrintable(text));

        bool closed = false;
        MConfirm::tell(text, [&closed] { closed = true; });
        QMessageBox *box = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<QMessageBox *>(w); found && found->isVisible())
                    box = found;
            }
            return box != nullptr;
        }, Hang::MS));
        QCOMPARE(box->text(), text);
        QCOMPARE(box->button(QMessageBox::Ok)->text(), ok);
        box->button(QMessageBox::Ok)->click();
        QVERIFY(closed);
    }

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
        QVERIFY(spy.size() == 1 || spy.wait(Hang::MS));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toStringList(), items);

        // A launch without items asks for the window: an empty hand-off.
        QCOMPARE(claimApart(folder, {}), SingleInstance::Role::handed);
        QVERIFY(spy.size() == 2 || spy.wait(Hang::MS));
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
        QVERIFY(TestServer::waitUntil([&] { return received.size() >= expected.size(); }));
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
        QVERIFY(TestServer::waitUntil([&] { return QFileInfo::exists(first.socketPath()); }));
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ExeOther | QFile::ExeGroup),
                 QFile::Permissions());
        // The lock's file made again is held, too.
        {
            SingleInstance second(folder);
            QVERIFY(QFile::remove(first.socketPath()));
            QCOMPARE(second.claim({}, 300), SingleInstance::Role::busy);
        }
        QVERIFY(TestServer::waitUntil([&] { return QFileInfo::exists(first.socketPath()); }));

        QCOMPARE(claimApart(folder, {QStringLiteral("mirul://widget/due")}), SingleInstance::Role::handed);
        QVERIFY(spy.size() == 1 || spy.wait(Hang::MS));
        QCOMPARE(spy.at(0).at(0).toStringList(), QStringList{QStringLiteral("mirul://widget/due")});
    }

    // The instance is whoever holds the lock, not whoever finds no socket file: a
    // launch while the running instance's file is gone (and not made again yet)
    // waits for it and ends busy, never becoming a second instance; the file back,
    // it hands its items over.
    void socketFileGoneIsNoVacancy()
    {
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("pelvo"));
        SingleInstance first(folder);
        QCOMPARE(first.claim({}), SingleInstance::Role::primary);
        QSignalSpy spy(&first, &SingleInstance::received);
        QVERIFY(QFile::remove(first.socketPath()));
        {
            // On this thread, so the first instance cannot make its file meanwhile.
            SingleInstance second(folder);
            QCOMPARE(second.claim({QStringLiteral("mirul://widget/due")}, 300), SingleInstance::Role::busy);
            QVERIFY(!QFileInfo::exists(first.socketPath()));
        }
        QVERIFY(TestServer::waitUntil([&] { return QFileInfo::exists(first.socketPath()); }));
        QCOMPARE(claimApart(folder, {QStringLiteral("mirul://widget/due")}), SingleInstance::Role::handed);
        QVERIFY(spy.size() == 1 || spy.wait(Hang::MS));
    }

    // An instance that is ending takes no hand-off: a later launch finds no socket
    // (its file does not come back), waits while the lock is held, and a launch
    // once the ending one has gone runs as the instance with its own items.
    void endingInstanceTakesNoHandOff()
    {
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("pelvo"));
        auto first = std::make_unique<SingleInstance>(folder);
        QCOMPARE(first->claim({}), SingleInstance::Role::primary);
        QSignalSpy spy(first.get(), &SingleInstance::received);
        first->stopListening();
        QVERIFY(!QFileInfo::exists(first->socketPath()));
        QCOMPARE(SingleInstance::send(first->socketPath(), {QStringLiteral("mirul://widget/due")}),
                 SingleInstance::Sent::refused);
        {
            // On this thread, so the first instance could make its file meanwhile.
            SingleInstance second(folder);
            QCOMPARE(second.claim({QStringLiteral("mirul://widget/due")}, 300), SingleInstance::Role::busy);
        }
        QCoreApplication::processEvents();
        QVERIFY(!QFileInfo::exists(first->socketPath()));
        QCOMPARE(spy.size(), 0);
        first.reset();
        SingleInstance third(folder);
        QCOMPARE(third.claim({QStringLiteral("mirul://widget/due")}, 300), SingleInstance::Role::primary);
    }

    // The socket file removed over and over while launches run: each one hands
    // its items over or ends busy; none becomes an instance beside the first.
    void socketRemovedDuringLaunches()
    {
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("pelvo"));
        SingleInstance first(folder);
        QCOMPARE(first.claim({}), SingleInstance::Role::primary);
        std::atomic<bool> stop = false;
        std::thread remover([&stop, path = first.socketPath()] {
            while (!stop) {
                QFile::remove(path);
                std::this_thread::sleep_for(std::chrono::milliseconds(2)); // load, not a wait for an outcome
            }
        });
        QList<SingleInstance::Role> roles;
        for (int i = 0; i < 12; ++i)
            roles.append(claimApart(folder, {}, 2000));
        stop = true;
        remover.join();
        for (const SingleInstance::Role role : std::as_const(roles))
            QVERIFY2(role == SingleInstance::Role::handed || role == SingleInstance::Role::busy,
                     QByteArray::number(int(role)).constData());
    }

    // The lock goes with the instance however it ends: a later launch becomes
    // the instance after the first one closed, or after a process that held the
    // lock was killed; while that process lives, a launch without an answering
    // socket ends busy.
    void lockGoesWithItsProcess_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("the instance ended") << false;
        QTest::newRow("a process killed") << true;
    }

    void lockGoesWithItsProcess()
    {
        QFETCH(bool, killed);
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("pelvo"));
        const QString lock = SingleInstance(folder).lockPath();
        if (killed) {
            QVERIFY(QDir().mkpath(folder));
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            pid_t holder = holdLockElsewhere(lock);
            QVERIFY(holder > 0);
            auto reap = qScopeGuard([&holder] {
                if (holder > 0) {
                    ::kill(holder, SIGKILL);
                    ::waitpid(holder, nullptr, 0);
                }
            });
            {
                SingleInstance second(folder);
                QCOMPARE(second.claim({}, 300), SingleInstance::Role::busy);
            }
            QCOMPARE(::kill(holder, SIGKILL), 0);
            QCOMPARE(::waitpid(holder, nullptr, 0), holder);
            holder = -1;
        } else {
            SingleInstance first(folder);
            QCOMPARE(first.claim({}), SingleInstance::Role::primary);
        }
        // The file is left, held by nobody.
        QVERIFY(QFileInfo::exists(lock));
        SingleInstance next(folder);
        QCOMPARE(next.claim({}), SingleInstance::Role::primary);
        QCOMPARE(claimApart(folder, {}), SingleInstance::Role::handed);
    }

    // The folder as a launch finds it: one of the user's own that others may
    // enter is made private and the launch becomes the instance; one that cannot
    // be made safe ends the launch (unsafe), never an instance without the lock
    // or on an open socket.
    void folderIsMadePrivateOrTheLaunchEnds_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<SingleInstance::Role>("role");

        const auto folderAt = [](mode_t mode) {
            return Setup([mode](const QString &folder) {
                return QDir().mkpath(folder) && ::chmod(QFile::encodeName(folder).constData(), mode) == 0;
            });
        };
        const auto othersFolder = [](mode_t mode) {
            return Setup([mode](const QString &folder) {
                return QDir().mkpath(folder) && ::chmod(QFile::encodeName(folder).constData(), mode) == 0
                       && giveAway(folder);
            });
        };
        QTest::newRow("own, others may enter") << folderAt(0755) << SingleInstance::Role::primary;
        QTest::newRow("own, the group may enter") << folderAt(0710) << SingleInstance::Role::primary;
        QTest::newRow("own, anyone may write") << folderAt(0777) << SingleInstance::Role::primary;
        QTest::newRow("own, sticky and open") << folderAt(01777) << SingleInstance::Role::primary;
        QTest::newRow("another user's, private") << othersFolder(0700) << SingleInstance::Role::unsafe;
        QTest::newRow("another user's, open") << othersFolder(0755) << SingleInstance::Role::unsafe;
        QTest::newRow("a link to a private folder") << Setup([](const QString &folder) {
            return QDir().mkpath(folder + QStringLiteral("-real"))
                   && QFile::link(folder + QStringLiteral("-real"), folder);
        }) << SingleInstance::Role::unsafe;
        QTest::newRow("a file") << Setup([](const QString &folder) {
            QFile file(folder);
            return file.open(QIODevice::WriteOnly);
        }) << SingleInstance::Role::unsafe;
        QTest::newRow("another user's socket in an open folder") << Setup([](const QString &folder) {
            if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), 0777) != 0)
                return false;
            const QString path = folder + QStringLiteral("/instance");
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(path);
            if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
                return false;
            std::copy(name.begin(), name.end(), address.sun_path);
            const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                               && ::listen(fd, 1) == 0;
            ::close(fd); // the file stays and refuses, as an ended run's would
            return bound && giveAway(path);
        }) << SingleInstance::Role::unsafe;
        QTest::newRow("another user's lock file") << Setup([](const QString &folder) {
            QFile lock(folder + QStringLiteral("/instance.lock"));
            return QDir().mkpath(folder) && ::chmod(QFile::encodeName(folder).constData(), 0700) == 0
                   && lock.open(QIODevice::WriteOnly) && giveAway(lock.fileName());
        }) << SingleInstance::Role::unsafe;
    }

    void folderIsMadePrivateOrTheLaunchEnds()
    {
        QFETCH(Setup, setup);
        QFETCH(SingleInstance::Role, role);

        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("pelvo"));
        if (!setup(folder))
            QSKIP("a file could not be given to another user here");
        SingleInstance first(folder);
        QCOMPARE(first.claim({}), role);
        if (role == SingleInstance::Role::primary) {
            struct stat st {};
            QVERIFY(::lstat(QFile::encodeName(folder).constData(), &st) == 0);
            QCOMPARE(st.st_mode & 07777, mode_t(0700));
            // The instance the folder now keeps: a later launch hands over to it.
            QCOMPARE(claimApart(folder, {}), SingleInstance::Role::handed);
        } else {
            // Nothing listens, so nothing of a later launch reaches another user.
            QCOMPARE(SingleInstance::send(first.socketPath(), {}), SingleInstance::Sent::refused);
            QCOMPARE(SingleInstance(folder).claim({}), SingleInstance::Role::unsafe);
        }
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
#include "tests/server/Hang.h"
