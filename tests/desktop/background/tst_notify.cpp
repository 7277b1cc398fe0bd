// Notifications over the freedesktop notification service on a private session
// bus (see tst_notify.sh), answered by a fake service of this test running on a
// connection and a thread of its own: what is posted for a message and for a new
// file of the watched folder, how buttons and clicks come back, and the removal
// of a file's notice. Also the launcher badge signal.

#include "desktop/DesktopTest.h"
#include "TrayAgentTest.h"
#include "Core/UserDefaults.h"
#include "Desktop/Background/Background.h"
#include "Desktop/Background/Notifications.h"
#include "Desktop/Watch/FolderWatch.h"
#include "Desktop/WidgetFeed/WidgetFeedFile.h"
#include "Desktop/Platform/AppId.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QMutex>
#include <QMutexLocker>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QVariantMap>

using namespace ModelTest;

namespace {

// One Notify call as the fake received it, plus the id it answered with. The call's last argument,
// an int, is not kept.
struct Posted
{
    QString app;
    // Zero asks for a new notice; any other value is the id of the notice to replace.
    uint replaces = 0;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    uint id = 0;
};

// The notification service as the test needs it: records every call.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // Guards the four fields below: the slots run on the service thread while the tests read and
    // change the fields from their own. It is not recursive, so posts() and closes() must not be
    // called while holding it.
    QMutex lock;
    QList<Posted> posted;
    QList<uint> closedIds;
    // Without "body-markup" at first, so bodies are expected as plain text; markupEscaped() adds
    // it for its own run.
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    // Raised before use, so the first id given is 41. init() leaves it alone, so a new notice does
    // not get an id that an earlier test already saw.
    uint next = 40;

    // Hands out a copy made under the lock, so a test can go through it while the service thread
    // appends more.
    QList<Posted> posts()
    {
        QMutexLocker hold(&lock);
        return posted;
    }
    QList<uint> closes()
    {
        QMutexLocker hold(&lock);
        return closedIds;
    }

public Q_SLOTS:
    // Answers as the service does: a new notice gets the next id, a replacement keeps its own.
    // With next at 40, two new notices get 41 and 42; a call with replaces 41 then returns 41 and
    // leaves next at 42.
    uint Notify(const QString &app, uint replaces, const QString &icon, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int)
    {
        QMutexLocker hold(&lock);
        Posted p{app, replaces, icon, summary, body, actions, hints, replaces ? replaces : ++next};
        posted.append(p);
        return p.id;
    }
    // Only records the id. No NotificationClosed goes back, so when idOf() falls to 0 after a
    // remove(), that is the doing of Notifications itself and not an echo from here.
    void CloseNotification(uint id)
    {
        QMutexLocker hold(&lock);
        closedIds.append(id);
    }
    QStringList GetCapabilities()
    {
        QMutexLocker hold(&lock);
        return capabilities;
    }
};

// A name within this process, not on the bus: QDBusConnection(FAKE_BUS) finds the same connection
// again from either thread.
const QString FAKE_BUS = QStringLiteral("fake-notifications");

// Sends a signal from the connection that owns the service name, as the real service would. The
// service's name serves as the interface too. The types in args go onto the wire as they are, so
// ids have to be passed as uint (2u, not 2).
void emitFromService(const QString &member, const QVariantList &args)
{
    QDBusMessage signal = QDBusMessage::createSignal(Notifications::PATH, Notifications::SERVICE, member);
    signal.setArguments(args);
    QDBusConnection(FAKE_BUS).send(signal);
}

} // namespace

class TestNotify : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    // Takes the whole message, so the arguments are kept as they came; the map among them still
    // has to be unpacked with qdbus_cast.
    void badgeSeen(const QDBusMessage &message) { badges.append(message.arguments()); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void message();
    void folderFile();
    void markupEscaped();
    void buttonsAndClicks();
    void removeCloses();
    void foreignIdsIgnored();
    void agentWiring();
    void trayComesLater();
    void folderWatchNotices();
    void badgeSignal();

private:
    // The fake answers here, so it can reply even while the test's thread is blocked in a call to
    // the bus.
    QThread serviceThread;
    // Stays null when initTestCase() skips, which cleanupTestCase() relies on.
    FakeNotifications *fake = nullptr;
    std::unique_ptr<Notifications> notify;
    // What onAction reported, in order: the action's name and the key of the file, which is empty
    // for a plain message.
    QList<QPair<QString, QString>> actions;
    QList<QVariantList> badges;
};

void TestNotify::initTestCase()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus (run through tst_notify.sh)");
    useMemoryDefaults();
    DesktopTest::useLang(QStringLiteral("he"));
    fake = new FakeNotifications;
    // Has to happen from the thread that made the object, and the object may have no parent.
    fake->moveToThread(&serviceThread);
    serviceThread.start();
    bool registered = false;
    // Runs on the service thread, so the connection is made and the object registered there. The
    // call blocks until the lambda is done, which is what lets it write to a local variable by
    // reference.
    QMetaObject::invokeMethod(
        fake,
        [this, &registered] {
            QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, FAKE_BUS);
            // The object goes first and the name second, so whoever sees the name on the bus finds
            // the object already there.
            registered = bus.registerObject(Notifications::PATH, fake, QDBusConnection::ExportAllSlots)
                         && bus.registerService(Notifications::SERVICE);
        },
        Qt::BlockingQueuedConnection);
    QVERIFY(registered);
}

void TestNotify::cleanupTestCase()
{
    // Qt Test calls this even after initTestCase() has skipped, and then there is no thread to
    // stop.
    if (!fake)
        return;
    // Deleted on its own thread, while that thread's event loop still runs; after quit() this
    // blocking call would never return.
    QMetaObject::invokeMethod(fake, [this] { delete fake; }, Qt::BlockingQueuedConnection);
    serviceThread.quit();
    serviceThread.wait();
    QDBusConnection::disconnectFromBus(FAKE_BUS);
}

// Starts each test with an empty record and a Notifications of its own, so the counts in the tests
// begin at zero. The capabilities and the id counter carry over from test to test.
void TestNotify::init()
{
    {
        // Held in a block of its own: the fake could not answer a call while the lock is taken, so
        // it is released before setup().
        QMutexLocker hold(&fake->lock);
        fake->posted.clear();
        fake->closedIds.clear();
    }
    notify = std::make_unique<Notifications>();
    notify->setup();
    actions.clear();
    notify->onAction = [this](const QString &action, const QString &key) { actions.append({action, key}); };
}

void TestNotify::message()
{
    QVERIFY(notify->available());
    notify->say(QStringLiteral("הקובץ נשלח לקריאה"));
    // Posting does not wait for the service, so the test waits until the call has been recorded on
    // the other thread.
    QVERIFY(until([this] { return fake->posts().size() == 1; }));
    const Posted p = fake->posts().first();
    QCOMPARE(p.app, QStringLiteral("Pelvo"));
    QCOMPARE(p.summary, QStringLiteral("Pelvo"));
    QCOMPARE(p.body, QStringLiteral("הקובץ נשלח לקריאה"));
    // Actions come as a flat list of pairs, name then label: here one pair, the click on the
    // notice itself.
    QCOMPARE(p.actions, (QStringList{"default", "Pelvo"}));
    QVERIFY(!p.hints.contains(QStringLiteral("category")));
    // The service finds the program by its desktop entry and shows its icon.
    QCOMPARE(p.hints.value(QStringLiteral("desktop-entry")).toString(), appId());
    QCOMPARE(p.hints.value(QStringLiteral("image-path")).toString(), QStringLiteral("pelvo"));
    QCOMPARE(p.icon, QStringLiteral("pelvo"));

    DesktopTest::useLang(QStringLiteral("en"));
    notify->say(QStringLiteral("הקובץ נשלח לקריאה"));
    QVERIFY(until([this] { return fake->posts().size() == 2; }));
    QCOMPARE(fake->posts().last().body, I18n::t(QStringLiteral("הקובץ נשלח לקריאה")));
    QCOMPARE(fake->posts().last().summary, QStringLiteral("Pelvo")); // the name is never translated
    // Put back, because the later tests compare with the Hebrew texts.
    DesktopTest::useLang(QStringLiteral("he"));
}

void TestNotify::folderFile()
{
    notify->folderFile(QStringLiteral("inv.pdf|1200|1700000000"), QStringLiteral("/home/dana/Downloads/inv.pdf"),
                       QStringLiteral("Downloads"));
    QVERIFY(until([this] { return fake->posts().size() == 1; }));
    const Posted p = fake->posts().first();
    // The Latin name set apart from the Hebrew around it, with no space between.
    QCOMPARE(p.summary, QStringLiteral("קובץ חדש ב\u2068Downloads\u2069"));
    // Only the last part of the path is shown: /home/dana/Downloads/inv.pdf gives inv.pdf.
    QCOMPARE(p.body, QStringLiteral("inv.pdf"));
    // Three pairs: the click on the notice, with an empty label, then the two buttons with their
    // names.
    QCOMPARE(p.actions, (QStringList{"default", "", "folder_add", "הוספה", "folder_ignore", "התעלמות"}));
    // A category of the vendor's own form, beside the standard ones.
    QCOMPARE(p.hints.value(QStringLiteral("category")).toString(), QStringLiteral("x-pelvo.folder_file"));
    QCOMPARE(p.hints.value(QStringLiteral("desktop-entry")).toString(), appId());
    QCOMPARE(p.icon, QStringLiteral("pelvo"));
    // The fake records a post before its reply has reached Notifications, so the id under the key
    // may come a little later than the post.
    QVERIFY(until([this, p] { return notify->idOf(QStringLiteral("inv.pdf|1200|1700000000")) == p.id; }));
}

void TestNotify::markupEscaped()
{
    {
        QMutexLocker hold(&fake->lock);
        fake->capabilities.append(QStringLiteral("body-markup"));
    }
    // Made after the capability was added, whereas the one from init() was set up before it.
    Notifications fresh;
    fresh.folderFile(QStringLiteral("k"), QStringLiteral("/tmp/a<b>&c.pdf"), QStringLiteral("tmp"));
    QVERIFY(until([this] { return fake->posts().size() == 1; }));
    // The folder is cut off and each special character is escaped once: "<" becomes "&lt;", and
    // the "&" of that is not escaped again.
    QCOMPARE(fake->posts().first().body, QStringLiteral("a&lt;b&gt;&amp;c.pdf"));
    QMutexLocker hold(&fake->lock);
    // init() does not reset the capabilities, so without this the later tests would run with
    // markup on.
    fake->capabilities.removeAll(QStringLiteral("body-markup"));
}

void TestNotify::buttonsAndClicks()
{
    notify->folderFile(QStringLiteral("k1"), QStringLiteral("/x/a.pdf"), QStringLiteral("x"));
    notify->say(QStringLiteral("שלום"));
    QVERIFY(until([this] { return notify->idOf(QStringLiteral("k1")) != 0 && fake->posts().size() == 2; }));
    const uint fileId = notify->idOf(QStringLiteral("k1"));
    // A plain message has no key to ask idOf() for, so its id is taken from the fake; it was
    // posted second, hence index 1.
    const uint messageId = fake->posts().at(1).id;
    // Two recorded posts do not yet mean that the message's reply has arrived. Until it has, its
    // id is unknown to Notifications and a click on it would match nothing.
    settle();
    emitFromService(QStringLiteral("ActionInvoked"), {fileId, QStringLiteral("folder_add")});
    emitFromService(QStringLiteral("ActionInvoked"), {messageId, QStringLiteral("default")});
    QVERIFY(until([this] { return actions.size() == 2; }));
    QCOMPARE(actions.at(0), (QPair<QString, QString>{"folder_add", "k1"}));
    QCOMPARE(actions.at(1), (QPair<QString, QString>{"default", ""}));

    // Once the service says it closed, the notice is forgotten.
    emitFromService(QStringLiteral("NotificationClosed"), {fileId, 2u});
    QVERIFY(until([this] { return notify->idOf(QStringLiteral("k1")) == 0; }));
}

void TestNotify::removeCloses()
{
    notify->remove({}); // nothing
    notify->folderFile(QStringLiteral("k1"), QStringLiteral("/x/a.pdf"), QStringLiteral("x"));
    notify->folderFile(QStringLiteral("k2"), QStringLiteral("/x/b.pdf"), QStringLiteral("x"));
    QVERIFY(until([this] { return notify->idOf(QStringLiteral("k1")) && notify->idOf(QStringLiteral("k2")); }));
    const uint id1 = notify->idOf(QStringLiteral("k1"));
    // A key that was never posted is passed over: the one close expected below is k1's.
    notify->remove({QStringLiteral("k1"), QStringLiteral("unknown")});
    QVERIFY(until([this] { return !fake->closes().isEmpty(); }));
    // Leaves time for a wrong second close to show up before the list is compared.
    settle();
    QCOMPARE(fake->closes(), QList<uint>{id1});
    QCOMPARE(notify->idOf(QStringLiteral("k1")), 0u);
    QVERIFY(notify->idOf(QStringLiteral("k2")) != 0);

    // Removed before the service answered: closed as soon as its id is known.
    notify->folderFile(QStringLiteral("k3"), QStringLiteral("/x/c.pdf"), QStringLiteral("x"));
    // No event loop runs between the two calls, so the reply with the id cannot have been handled
    // yet.
    notify->remove({QStringLiteral("k3")});
    QVERIFY(until([this] { return fake->closes().size() == 2; }));
    QCOMPARE(notify->idOf(QStringLiteral("k3")), 0u);
}

// Signals from the service can concern other programs' notices. The fake counts up from 41 and
// never gives out 999 here, so the action must not be reported.
void TestNotify::foreignIdsIgnored()
{
    emitFromService(QStringLiteral("ActionInvoked"), {999u, QStringLiteral("folder_add")});
    settle();
    QVERIFY(actions.isEmpty());
}

// Checks the way through the agent: a button pressed on a file's notice ends in folder.add with
// that file's key. The hook is replaced, so no real file is needed.
void TestNotify::agentWiring()
{
    Fixture f;
    QVERIFY(f.start());
    DesktopTest::settledStore(f);
    WidgetFeedFile feed(*f.model);
    Background agent(*f.model, feed, false);
    QStringList added;
    agent.folder.add = [&added](const QString &key) {
        added.append(key);
        return true;
    };
    // Makes the program count as being in the background, which decides where tell() goes below.
    agent.isActive = [] { return false; };
    agent.start();
    agent.notify().folderFile(QStringLiteral("k9"), QStringLiteral("/x/z.pdf"), QStringLiteral("x"));
    QVERIFY(until([&agent] { return agent.notify().idOf(QStringLiteral("k9")) != 0; }));
    emitFromService(QStringLiteral("ActionInvoked"), {agent.notify().idOf(QStringLiteral("k9")), QStringLiteral("folder_add")});
    QVERIFY(until([&added] { return added == QStringList{"k9"}; }));

    // tell() in the background posts a notification, not a toast.
    const int before = int(fake->posts().size());
    // The file's notice above is already in the record, so the count is compared with the one
    // taken just before.
    agent.tell(QStringLiteral("הקובץ נשלח לקריאה"));
    QVERIFY(until([this, before] { return fake->posts().size() == before + 1; }));
    QCOMPARE(fake->posts().last().body, QStringLiteral("הקובץ נשלח לקריאה"));
    QVERIFY(!f.model->toast());
}

// The tray's watcher starts after the program, as at a log-in: the agent waits for
// it on the bus and makes the tray icon when it comes, without asking Qt's tray
// before (Qt keeps its first answer). The offscreen platform has no tray of its
// own, so the test's answer stands in for Qt's once the watcher is there.
void TestNotify::trayComesLater()
{
    QVERIFY(!Background::trayNow());
    TrayAgentFixture tray;
    QVERIFY(tray.start());
    Background &agent = *tray.agent;
    agent.trayAvailable = [] {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(Background::TRAY_WATCHER).value();
    };
    agent.start();
    QVERIFY(!agent.status());

    bool registered = false;
    // Only the name is taken on the bus, with no watcher object behind it: the agent needs no more
    // than the name's coming to ask trayAvailable again.
    QMetaObject::invokeMethod(
        fake, [&registered] { registered = QDBusConnection(FAKE_BUS).registerService(Background::TRAY_WATCHER); },
        Qt::BlockingQueuedConnection);
    QVERIFY(registered);
    QVERIFY(until([&agent] { return agent.status() != nullptr; }));
    QVERIFY(agent.status()->isVisible());
    // Gives the name up again, so that the tests after this one run on a bus without a tray
    // watcher.
    QMetaObject::invokeMethod(
        fake, [] { QDBusConnection(FAKE_BUS).unregisterService(Background::TRAY_WATCHER); },
        Qt::BlockingQueuedConnection);
}

// The watched folder's notices go through the service: at most five a scan, each
// titled with the folder's name and carrying the file name; ignoring a file
// closes its notice, switching the watch off closes the rest.
void TestNotify::folderWatchNotices()
{
    Fixture f;
    QVERIFY(f.start());
    AppModel &app = DesktopTest::settledStore(f);
    Me me;
    me.userId = QStringLiteral("u1");
    me.permissions = {QStringLiteral("expenses.edit")};
    AppModelTest::setMe(app, me);
    AppModelTest::setPhase(app, Phase::ready);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto store = std::make_shared<MemoryUserDefaults>();
    store->setText(FolderWatch::KEY_PATH, dir.path());
    // Passes a way to get the object, not the object itself, since init() replaces notify for each
    // test.
    FolderWatch::Hooks hooks = FolderWatch::notices([this] { return notify.get(); });
    // The clock is fixed an hour ahead, so a file written a moment from now looks about 3600
    // seconds old.
    const double now = double(QDateTime::currentSecsSinceEpoch()) + 3600; // every file has settled
    hooks.now = [now] { return now; };
    FolderWatch watch(app, store, hooks);
    watch.setOn(true);
    // The folder is still empty at this point, so the six files made next all count as new.
    // Written before the baseline was done, they could have become part of it.
    QVERIFY(until([&] { return !watch.isListing(); })); // the baseline, in the pool
    for (int i = 0; i < 6; ++i) {
        QFile file(dir.filePath(QStringLiteral("חשבונית-%1.pdf").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4");
    }
    watch.scan();
    QVERIFY(until([&] { return !watch.isListing(); }));
    // All six files wait, though only MAX_NOTICES of them get a notice: the limit is on notices,
    // not on files.
    QCOMPARE(watch.waiting().size(), 6);
    QVERIFY(until([this] { return fake->posts().size() == FolderWatch::MAX_NOTICES; }));
    // Gives a notice beyond the limit time to arrive before the exact count is checked.
    settle();
    QCOMPARE(fake->posts().size(), FolderWatch::MAX_NOTICES);
    const QString folderName = QFileInfo(dir.path()).fileName();
    QCOMPARE(fake->posts().first().summary, QStringLiteral("קובץ חדש ב\u2068") + folderName + QStringLiteral("\u2069"));
    QCOMPARE(fake->posts().first().body, QStringLiteral("חשבונית-0.pdf"));

    const FolderWatch::Waiting first = watch.waiting().first();
    // The notice can be closed by its id only once that is known, and the test needs the same id
    // to compare with.
    QVERIFY(until([&] { return notify->idOf(first.key) != 0; }));
    const uint firstId = notify->idOf(first.key);
    watch.drop(first);
    QVERIFY(until([this, firstId] { return fake->closes() == QList<uint>{firstId}; }));

    watch.setOn(false);
    // The dropped file's close is already recorded, so this total means the remaining notices were
    // closed too; the file that had no notice adds nothing.
    QVERIFY(until([this] { return fake->closes().size() == FolderWatch::MAX_NOTICES; }));
    QVERIFY(watch.waiting().isEmpty());
}

void TestNotify::badgeSignal()
{
    // A second connection, so the signal is received as another program on the bus would receive
    // it.
    QDBusConnection listener =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("badge-listener"));
    // Empty service and path match any sender and any object; the interface and the signal's name
    // do the choosing.
    QVERIFY(listener.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                             QStringLiteral("Update"), this, SLOT(badgeSeen(QDBusMessage))));
    QGuiApplication::setDesktopFileName(QStringLiteral("co.pelvo.app"));
    // init() does not clear this list.
    badges.clear();
    Background::sendBadge(12);
    Background::sendBadge(0);
    QVERIFY(until([this] { return badges.size() == 2; }));
    QCOMPARE(badges.at(0).at(0).toString(), QStringLiteral("application://co.pelvo.app.desktop"));
    // The first argument names the program by its desktop file, the second holds the properties as
    // a D-Bus map, which a plain toMap() would not unpack.
    const QVariantMap on = qdbus_cast<QVariantMap>(badges.at(0).at(1));
    QCOMPARE(on.value(QStringLiteral("count")).toLongLong(), 12);
    QCOMPARE(on.value(QStringLiteral("count-visible")).toBool(), true);
    const QVariantMap off = qdbus_cast<QVariantMap>(badges.at(1).at(1));
    // A count of 0 hides the badge instead of showing a zero.
    QCOMPARE(off.value(QStringLiteral("count-visible")).toBool(), false);
    listener.disconnect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                        QStringLiteral("Update"), this, SLOT(badgeSeen(QDBusMessage)));
    QDBusConnection::disconnectFromBus(QStringLiteral("badge-listener"));
}

PELVO_TEST_MAIN(TestNotify)
#include "tst_notify.moc"
