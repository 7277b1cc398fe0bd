// The tray agent on an X11 desktop whose panel offers only the bus's tray (a
// StatusNotifierItem watcher, no XEmbed tray manager) and starts after the program,
// as at a log-in: over a real X server and a private bus (tst_bustray.sh), a fake
// watcher of the test's own, on a connection and a thread of its own, comes once
// the agent has started, and the program's icon registers with it. Qt settles
// once per process whether the bus's tray is there, on its first question: this
// test is a process of its own, where nothing asked Qt before.

#include "TrayAgentTest.h"
#include "tests/TestMain.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSystemTrayIcon>
#include <QTest>
#include <QThread>

using namespace ModelTest;

namespace {

// The watcher as Qt's tray needs it: a host is there, and every item that
// registers is recorded.
class FakeTrayWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)

public:
    bool hostRegistered() const { return true; }

    QStringList items()
    {
        QMutexLocker hold(&lock);
        return registered;
    }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &service)
    {
        QMutexLocker hold(&lock);
        registered.append(service);
    }

private:
    QMutex lock;
    QStringList registered;
};

const QString WATCHER_BUS = QStringLiteral("fake-tray-watcher");
const QString WATCHER_PATH = QStringLiteral("/StatusNotifierWatcher");

} // namespace

class TestBusTray : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void watcherComesLater();

private:
    QThread watcherThread;
    FakeTrayWatcher *watcher = nullptr;
};

void TestBusTray::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("no X server (run through tst_bustray.sh)");
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(Background::TRAY_WATCHER).value());
    useMemoryDefaults();
    DesktopTest::useLang(QStringLiteral("he"));
}

void TestBusTray::cleanupTestCase()
{
    if (!watcher)
        return;
    QMetaObject::invokeMethod(
        watcher,
        [this] {
            QDBusConnection(WATCHER_BUS).unregisterService(Background::TRAY_WATCHER);
            delete watcher;
        },
        Qt::BlockingQueuedConnection);
    watcherThread.quit();
    watcherThread.wait();
    QDBusConnection::disconnectFromBus(WATCHER_BUS);
}

void TestBusTray::watcherComesLater()
{
    TrayAgentFixture tray;
    QVERIFY(tray.start());
    Background &agent = *tray.agent;
    agent.start();
    QVERIFY(!agent.status()); // no tray yet: nothing is shown

    watcher = new FakeTrayWatcher;
    watcher->moveToThread(&watcherThread);
    watcherThread.start();
    bool registered = false;
    QMetaObject::invokeMethod(
        watcher,
        [this, &registered] {
            QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, WATCHER_BUS);
            registered = bus.registerObject(WATCHER_PATH, watcher,
                                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
                         && bus.registerService(Background::TRAY_WATCHER);
        },
        Qt::BlockingQueuedConnection);
    QVERIFY(registered);

    // The icon is made once the watcher is there, and goes to the bus's tray.
    QVERIFY(until([&agent] { return agent.status() != nullptr; }));
    QSystemTrayIcon *icon = agent.status();
    QVERIFY(icon->isVisible());
    QVERIFY(until([this] { return watcher->items().size() == 1; }));
    // The item registered is the program's own (Qt serves it on a connection of its own).
    const uint owner = QDBusConnection::sessionBus().interface()->servicePid(watcher->items().first()).value();
    QCOMPARE(qint64(owner), QCoreApplication::applicationPid());
    QVERIFY(settle());
    QCOMPARE(agent.status(), icon);
    QCOMPARE(watcher->items().size(), 1);
}

PELVO_TEST_MAIN(TestBusTray)
#include "tst_bustray.moc"
