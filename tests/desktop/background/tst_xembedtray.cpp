// The tray agent on an X11 desktop whose tray is the XEmbed one (no tray watcher on
// the session bus), over a real X server and a tray manager of the test's own on a
// connection of its own (tst_xembedtray.sh starts Xvfb and a private bus): the icon
// docks when the manager is there at start, when it comes after the program (a
// log-in, where the panel starts later), and again when the manager is restarted,
// always one icon.

#include "TrayAgentTest.h"
#include "tests/TestMain.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <QTest>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

using namespace ModelTest;

namespace {

xcb_atom_t internAtom(xcb_connection_t *c, const QByteArray &name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(name.size()), name.constData()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// A tray manager as the freedesktop tray protocol has it, for one screen: it owns
// _NET_SYSTEM_TRAY_S<screen> with a window of its own, announces that with a MANAGER
// message on the root window, and takes each window that asks to be docked
// (SYSTEM_TRAY_REQUEST_DOCK) into its window. Going, it closes its connection: the
// server destroys the window and the selection has no owner.
class XTrayManager : public QObject
{
public:
    ~XTrayManager() override
    {
        delete reader;
        if (c)
            xcb_disconnect(c);
    }

    bool start()
    {
        int screenNumber = 0;
        c = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(c))
            return false;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        const xcb_window_t root = it.data->root;
        opcode = internAtom(c, "_NET_SYSTEM_TRAY_OPCODE");
        const xcb_atom_t selection = internAtom(c, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber));
        manager = internAtom(c, "MANAGER");
        if (!opcode || !selection || !manager)
            return false;
        tray = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, tray, root, 0, 0, 64, 24, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          it.data->root_visual, 0, nullptr);
        xcb_map_window(c, tray);
        xcb_set_selection_owner(c, tray, selection, XCB_CURRENT_TIME);
        xcb_get_selection_owner_reply_t *owner =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
        const bool owns = owner && owner->owner == tray;
        std::free(owner);
        if (!owns)
            return false;
        xcb_client_message_event_t announce{};
        announce.response_type = XCB_CLIENT_MESSAGE;
        announce.format = 32;
        announce.window = root;
        announce.type = manager;
        announce.data.data32[0] = XCB_CURRENT_TIME;
        announce.data.data32[1] = selection;
        announce.data.data32[2] = tray;
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char *>(&announce));
        xcb_flush(c);
        reader = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read);
        connect(reader, &QSocketNotifier::activated, this, &XTrayManager::read);
        read(); // what the replies above already took off the socket
        return true;
    }

    QList<quint32> docked; // the windows that asked, in order
    xcb_atom_t manager = XCB_ATOM_NONE; // the announcement's message type

private:
    void read()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
                if (message->type == opcode && message->data.data32[1] == 0 /* SYSTEM_TRAY_REQUEST_DOCK */) {
                    const xcb_window_t icon = message->data.data32[2];
                    xcb_reparent_window(c, icon, tray, 0, 0);
                    xcb_map_window(c, icon);
                    xcb_flush(c);
                    docked.append(icon);
                }
            }
            std::free(event);
        }
    }

    xcb_connection_t *c = nullptr;
    QSocketNotifier *reader = nullptr;
    xcb_atom_t opcode = XCB_ATOM_NONE;
    xcb_window_t tray = XCB_WINDOW_NONE;
};

// The tray managers' announcements as the program's own X connection has read them.
class Announcements : public QAbstractNativeEventFilter
{
public:
    explicit Announcements(xcb_atom_t manager) : manager(manager)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if (type == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE
            && static_cast<const xcb_client_message_event_t *>(message)->type == manager)
            ++seen;
        return false;
    }

    const xcb_atom_t manager;
    int seen = 0;
};

// Whether a window is one of the program's own top-level windows.
bool programWindow(quint32 window)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [window](QWidget *w) { return w->internalWinId() && quint32(w->internalWinId()) == window; });
}

} // namespace

class TestXEmbedTray : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void docks_data();
    void docks();
};

void TestXEmbedTray::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("no X server (run through tst_xembedtray.sh)");
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    // The desktop of this test has no tray on the bus: Qt's own X11 tray is the one.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(Background::TRAY_WATCHER).value());
    useMemoryDefaults();
    DesktopTest::useLang(QStringLiteral("he"));
}

void TestXEmbedTray::init()
{
    // The tray manager of the row before has gone once Qt has seen its window go.
    QVERIFY(until([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }));
}

void TestXEmbedTray::docks_data()
{
    QTest::addColumn<bool>("trayFirst");
    QTest::addColumn<int>("restarts");
    QTest::newRow("tray before the program") << true << 0;
    QTest::newRow("tray after the program") << false << 0;
    QTest::newRow("tray after the program, restarted") << false << 1;
}

void TestXEmbedTray::docks()
{
    QFETCH(bool, trayFirst);
    QFETCH(int, restarts);
    TrayAgentFixture tray;
    QVERIFY(tray.start());
    Background &agent = *tray.agent;
    auto manager = std::make_unique<XTrayManager>();
    if (trayFirst) {
        // The tray was there before the program: its announcement is past news
        // by the time the program asks for the tray.
        QVERIFY(manager->start());
        Announcements heard(manager->manager);
        QVERIFY(until([&heard] { return heard.seen == 1; }));
    }
    agent.start();
    if (!trayFirst) {
        // Nothing is shown that no tray holds; the manager's coming makes the icon.
        QVERIFY(!agent.status());
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        QVERIFY(manager->start());
    }
    QVERIFY(until([&manager] { return manager->docked.size() == 1; }));
    QSystemTrayIcon *icon = agent.status();
    QVERIFY(icon && icon->isVisible());
    QVERIFY(programWindow(manager->docked.first()));

    for (int i = 0; i < restarts; ++i) {
        manager.reset();
        QVERIFY(until([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }));
        manager = std::make_unique<XTrayManager>();
        QVERIFY(manager->start());
        QVERIFY(until([&manager] { return manager->docked.size() == 1; }));
        QCOMPARE(agent.status(), icon); // the same icon docks again, no second one
        QVERIFY(programWindow(manager->docked.first()));
    }
    QVERIFY(settle());
    QCOMPARE(agent.status(), icon);
    QCOMPARE(manager->docked.size(), 1);
}

PELVO_TEST_MAIN(TestXEmbedTray)
#include "tst_xembedtray.moc"
