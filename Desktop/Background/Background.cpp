#include "Desktop/Background/Background.h"

#include "Core/UserDefaults.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppStart.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/integrations/IntegrationsStore.h"
#include "Core/ui/watch/ChangeWatch.h"
#include "Desktop/Background/MMenuPanel.h"
#include "Desktop/Background/Notifications.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/WidgetFeed/WidgetFeedFile.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/AppId.h"
#include "Desktop/Style/RubikFont.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrlQuery>
#include <QVariantMap>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

Background::Background(AppModel &app, WidgetFeedFile &feed, bool panelDocs, QObject *parent)
    : QObject(parent), isActive([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }),
      app(app), feed(feed), panelDocs(panelDocs), notifier(new Notifications(this))
{
    notifier->onAction = [this](const QString &action, const QString &key) { notificationAction(action, key); };
}

Background::~Background()
{
    if (shownPanel)
        delete shownPanel.data();
    delete tray;
    delete trayMenu;
}

Background &Background::shared()
{
    static Background *agent
        = new Background(AppModel::shared(), WidgetFeedFile::shared(), AppStart::configured());
    return *agent;
}

bool Background::menuBarOn()
{
    const auto stored = UserDefaults::standard()->value(MENUBAR_KEY);
    if (stored && stored->isBool())
        return stored->toBool();
    // Unset, the switch is off: the program starts at log-in, stays in the tray and
    // keeps working with its window closed only once the user has asked for it, all
    // three being the one switch. A log-in entry that an earlier version wrote on
    // its first launch stands for an answer of that user's, and keeps it on.
    return QFileInfo::exists(autostartPath());
}

void Background::start()
{
    if (started)
        return;
    started = true;
    notifier->setup();
    applyMenuBar();
    apply();
    follow();
    refresh = new QTimer(this);
    refresh->setInterval(TICK_MS);
    connect(refresh, &QTimer::timeout, this, &Background::tick);
    refresh->start();
}

void Background::follow()
{
    connect(&AppStores::of(app).alerts(), &AlertsStore::alertsChanged, this, &Background::scheduleApply);
    connect(&app, &AppModel::phaseChanged, this, &Background::scheduleApply);
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, &Background::scheduleApply);
}

void Background::scheduleApply()
{
    // Several fields change together (sign-out clears the business and the count
    // and moves the phase): one apply after the burst sees them all.
    if (applyQueued)
        return;
    applyQueued = true;
    QTimer::singleShot(0, this, [this] {
        applyQueued = false;
        apply();
    });
}

void Background::apply()
{
    const Phase phase = app.phase();
    const bool ready = phase == Phase::ready;
    if (wasReady && phase == Phase::signedOut && folder.signedOut)
        folder.signedOut();
    wasReady = ready;
    count = ready ? AppStores::of(app).alerts().alerts() : 0;

    if (badgeSent != count) {
        sendBadge(count);
        badgeSent = count;
    }
    updateStatus();

    if (ready) {
        if (folder.run)
            folder.run();
    } else if (folder.stop) {
        folder.stop();
    }
    feed.tick(ready);
}

void Background::updateStatus()
{
    if (!tray)
        return;
    tray->setIcon(QIcon(QPixmap::fromImage(glyph(count, isDevBuild()))));
    tray->setToolTip(count >= 1 ? QStringLiteral("Pelvo · ") + QString::number(count) : QStringLiteral("Pelvo"));
}

void Background::applyMenuBar()
{
    const bool on = menuBarOn();
    if (on && !tray) {
        makeStatus();
    } else if (!on && tray) {
        closePanel();
        tray->hide();
        delete tray;
        tray = nullptr;
        delete trayMenu;
        trayMenu = nullptr;
    }
    // Starting at log-in is the user's choice: the entry follows the switch once
    // the user has set it, never its default. An entry an earlier version wrote
    // stays as it is until the user sets the switch.
    const auto stored = UserDefaults::standard()->value(MENUBAR_KEY);
    if (stored && stored->isBool())
        applyLogin(on);
}

namespace {

// Qt's own X connection; none off X11.
xcb_connection_t *xConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Whether an XEmbed tray manager holds the selection _NET_SYSTEM_TRAY_S<screen>
// of Qt's own screen (the one of DISPLAY, ":N.S", as Qt's connection took it).
bool xTrayManagerThere()
{
    xcb_connection_t *connection = xConnection();
    if (!connection)
        return false;
    char *host = nullptr;
    int display = 0;
    int screen = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    std::free(host);
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, quint16(name.size()), name.constData()), nullptr);
    const xcb_atom_t selection = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    if (selection == XCB_ATOM_NONE) // never interned: no manager ever took it
        return false;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

} // namespace

bool Background::trayNow()
{
    // Qt settles once per process whether the bus's tray (StatusNotifierItem) is
    // there, on its first question: asked before the tray's watcher is up (a
    // log-in, where the panel starts after the program), it would say no for
    // good, and under X11 place the icon later through the XEmbed tray, which a
    // panel of the bus's tray alone never hosts. So Qt is asked only once a tray
    // is there: the watcher on the bus, or under X11 an XEmbed tray manager.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const bool watcher =
        bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(TRAY_WATCHER);
    if (!watcher && !xTrayManagerThere())
        return false;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

namespace {

// An XEmbed tray manager (the panel of an X11 desktop without the bus's tray)
// takes the selection _NET_SYSTEM_TRAY_S<screen>, then tells every client with a
// MANAGER message on the root window, whose structure events Qt's connection
// receives. Qt docks again only an icon it has already placed; an icon never made
// waits for that message. Messages of other managers (the clipboard's, the
// settings daemon's) are rare, and only make the tray be asked again.
class XTrayManagerWatch : public QAbstractNativeEventFilter
{
public:
    XTrayManagerWatch(xcb_atom_t manager, std::function<void()> came) : manager(manager), came(std::move(came)) {}

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE
            && static_cast<const xcb_client_message_event_t *>(message)->type == manager)
            came();
        return false;
    }

private:
    xcb_atom_t manager;
    std::function<void()> came;
};

// Nothing off X11 (Wayland has no XEmbed tray).
std::unique_ptr<QAbstractNativeEventFilter> watchXTrayManager(std::function<void()> came)
{
    xcb_connection_t *connection = xConnection();
    if (!connection)
        return nullptr;
    static constexpr char name[] = "MANAGER";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return nullptr;
    auto watch = std::make_unique<XTrayManagerWatch>(atom->atom, std::move(came));
    std::free(atom);
    QCoreApplication::instance()->installNativeEventFilter(watch.get());
    return watch;
}

} // namespace

void Background::watchTray()
{
    if (!trayWatch) {
        trayWatch = new QDBusServiceWatcher(TRAY_WATCHER, QDBusConnection::sessionBus(),
                                            QDBusServiceWatcher::WatchForRegistration, this);
        connect(trayWatch, &QDBusServiceWatcher::serviceRegistered, this, &Background::trayCame);
    }
    if (!xTrayWatch && QGuiApplication::platformName() == QLatin1String("xcb")) {
        // The message arrives while Qt reads the connection's events: the icon
        // is made after, from the event loop.
        xTrayWatch = watchXTrayManager(
            [this] { QMetaObject::invokeMethod(this, &Background::trayCame, Qt::QueuedConnection); });
    }
}

void Background::trayCame()
{
    if (menuBarOn() && !tray)
        makeStatus();
}

void Background::makeStatus()
{
    // A desktop without a tray gets none: the window stays the way in. A tray
    // that comes later (the panel of a session that starts after the program)
    // gets the icon then.
    if (!(trayAvailable ? trayAvailable() : trayNow())) {
        watchTray();
        return;
    }
    tray = new QSystemTrayIcon();
    trayMenu = new QMenu();
    connect(trayMenu, &QMenu::aboutToShow, this, [this] { buildMenu(); });
    tray->setContextMenu(trayMenu);
    connect(tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            togglePanel();
    });
    updateStatus();
    tray->show();
}

QMenu *Background::buildMenu()
{
    // The panel's actions, for trays that only open a menu.
    trayMenu->clear();
    const bool ready = app.phase() == Phase::ready;
    if (ready) {
        trayMenu->addAction(I18n::t(QStringLiteral("+ מסמך חדש")), this, [this] {
            showMainWindow();
            go(WindowPlace::wclient);
        });
        if (app.me() && app.me()->permissions.contains(QStringLiteral("expenses.edit")))
            trayMenu->addAction(I18n::t(QStringLiteral("+ הוצאה חדשה")), this, [this] {
                showMainWindow();
                go(WindowPlace::newExpense);
            });
        if (AppStores::of(app).integrations().mailAlert())
            trayMenu->addAction(I18n::t(mailTitle(0, AppStores::of(app).integrations().mailAlert()->waiting)), this, [this] {
                showMainWindow();
                go(WindowPlace::received);
            });
        trayMenu->addSeparator();
    }
    trayMenu->addAction(I18n::t(QStringLiteral("פתיחת Pelvo")), this, [this] { showMainWindow(); });
    if (ready)
        trayMenu->addAction(I18n::t(QStringLiteral("התנתקות")), this, [this] { app.logout(); });
    return trayMenu;
}

QString Background::autostartPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/autostart/") + appId() + QStringLiteral(".desktop");
}

QString Background::execQuoted(const QString &arg)
{
    // The Exec key's rules: an argument with a reserved character is quoted, and
    // inside the quotes ", `, $ and \ take a backslash; "%" is always doubled.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = arg.isEmpty();
    for (const QChar c : arg)
        quote = quote || reserved.contains(c);
    QString out;
    for (const QChar c : arg) {
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            out.append(u'\\');
        if (c == u'%')
            out.append(u'%');
        out.append(c);
    }
    if (quote)
        out = u'"' + out + u'"';
    // A string value of the entry takes its own escapes: a backslash is doubled.
    out.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return out;
}

QByteArray Background::autostartEntry(const QString &program)
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Pelvo\nExec=")
                   + execQuoted(program) + QStringLiteral(" --background\nTerminal=false\n"
                                                          "X-GNOME-Autostart-enabled=true\n");
    text.remove(u'\r');
    return text.toUtf8();
}

void Background::applyLogin(bool on)
{
    // Failures are dropped: nothing to show, tried again at the next switch.
    const QString path = autostartPath();
    if (on) {
        const QByteArray entry = autostartEntry(QCoreApplication::applicationFilePath());
        QFile existing(path);
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == entry)
            return;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(entry);
        file.commit();
    } else if (QFileInfo::exists(path)) {
        QFile::remove(path);
    }
}

void Background::sendBadge(qint64 count)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const QString appUri = QStringLiteral("application://") + appId() + QStringLiteral(".desktop");
    const QByteArray hash = QCryptographicHash::hash(appUri.toUtf8(), QCryptographicHash::Md5).toHex();
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/com/canonical/unity/launcherentry/") + QString::fromLatin1(hash),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    QVariantMap properties;
    properties.insert(QStringLiteral("count"), qint64(count >= 1 ? count : 0));
    properties.insert(QStringLiteral("count-visible"), count >= 1);
    signal << appUri << properties;
    bus.send(signal);
}

void Background::tick()
{
    feed.tick(false);
    if (app.phase() == Phase::ready && !(isActive && isActive())) {
        AppStores::of(app).changeWatch().freshCheck(true);
        AppStores::of(app).integrations().loadMailAlert();
    }
}

void Background::tell(const QString &message)
{
    if (isActive && isActive() && mainWindow()) {
        app.toast(message);
        return;
    }
    notifier->say(message);
}

QWidget *Background::mainWindow() const
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w == shownPanel.data())
            continue;
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Window && type != Qt::Dialog)
            continue;
        // A dialog is never the window to bring back: a question box or file
        // panel left without a parent would stand in for the hidden main window,
        // which would then not come back.
        if (w->parentWidget() || qobject_cast<QDialog *>(w))
            continue;
        if (w->isVisible() || w->isMinimized())
            return w;
    }
    return nullptr;
}

void Background::showMainWindow()
{
    if (QWidget *w = mainWindow()) {
        if (w->isMinimized())
            w->showNormal();
        w->show();
        w->raise();
        w->activateWindow();
    } else if (openWindow) {
        openWindow();
    }
}

void Background::go(WindowPlace place, const QString &id)
{
    if (navigator)
        navigator(place, id);
}

void Background::openWidgetLink(const QUrl &link)
{
    showMainWindow();
    if (app.phase() != Phase::ready)
        return;
    const QString key = link.path().mid(1);
    if (key == QLatin1String("due")) {
        go(WindowPlace::due);
    } else if (key == QLatin1String("camera")) {
        go(WindowPlace::newPhoto);
    } else if (key == QLatin1String("doc")) {
        const QUrlQuery query(link);
        const QString d = query.queryItemValue(QStringLiteral("d"), QUrl::FullyDecoded);
        const QString b = query.queryItemValue(QStringLiteral("b"), QUrl::FullyDecoded);
        if (d.isEmpty())
            return;
        if (!b.isEmpty() && (!BusinessStore::of(app).business() || BusinessStore::of(app).business()->id != b)) {
            BusinessStore::of(app).switchBusiness(b);
            return;
        }
        go(WindowPlace::docs);
        go(WindowPlace::doc, d);
    } else {
        go(WindowPlace::home);
    }
}

MMenuPanel *Background::panel() const
{
    return shownPanel.data();
}

void Background::togglePanel()
{
    if (shownPanel && shownPanel->isVisible()) {
        closePanel();
        return;
    }
    showPanel();
}

void Background::showPanel()
{
    if (!tray)
        return;
    closePanel();
    auto *panel = new MMenuPanel(app, *this, panelDocs, [this] { closePanel(); });
    panel->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    shownPanel = panel;
    panel->adjustSize();
    // Under the tray item when the tray tells where it is, else at the pointer;
    // always inside the screen.
    QRect item = tray->geometry();
    QPoint at = item.isValid() ? QPoint(item.center().x() - panel->width() / 2, item.bottom() + 4)
                               : QCursor::pos() - QPoint(panel->width() / 2, 0);
    if (QScreen *screen = QGuiApplication::screenAt(item.isValid() ? item.center() : QCursor::pos())) {
        const QRect area = screen->availableGeometry();
        if (at.y() + panel->height() > area.bottom())
            at.setY((item.isValid() ? item.top() : QCursor::pos().y()) - panel->height() - 4);
        at.setX(qBound(area.left(), at.x(), area.right() - panel->width()));
        at.setY(qBound(area.top(), at.y(), area.bottom() - panel->height()));
    }
    panel->move(at);
    panel->show();
    panel->activateWindow();
}

void Background::closePanel()
{
    if (shownPanel)
        shownPanel->close();
    shownPanel = nullptr;
}

void Background::notificationAction(const QString &action, const QString &key)
{
    if (!key.isEmpty()) {
        if (action == Notifications::ADD && folder.add && folder.add(key))
            return;
        if (action == Notifications::IGNORE && folder.ignore && folder.ignore(key))
            return;
        if (action == Notifications::DEFAULT) {
            showMainWindow();
            go(WindowPlace::folder);
        }
        return;
    }
    if (action == Notifications::DEFAULT)
        showMainWindow();
}

namespace {
// The status item's glyph, in units of an 18-point grid.
struct TrayGlyphStyle
{
    qreal grid = 18;
    qreal plateInset = 0.5;
    qreal plate = 17;
    qreal letterSize = 16;
    qreal letterWeight = Type::BOLD;
    qreal devShift = 1; // the letter moves aside for the development mark
    QPointF devCentre{3.2, 3.6}; // from the top trailing corner
    qreal devRim = 4.2;
    qreal dev = 3;
    qreal badgeSize = 8.5;
    qreal badgeHeight = 9.5;
    qreal badgePad = 3;
    int badgeMax = 99;
    Color plateFill = W::c().trayPlate;
    Color letterInk = W::c().trayInk;
    Color devFill = W::c().trayDev;
    Color badgeFill = W::c().trayBadge;
    Color badgeInk = W::c().trayBadgeInk;
};
const TrayGlyphStyle &TRAY()
{
    static const TrayGlyphStyle style;
    return style;
}
} // namespace

QImage Background::glyph(qint64 count, bool dev, int side)
{
    const TrayGlyphStyle &st = TRAY();
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal unit = side / st.grid;
    QFont font = Kit::font(st.letterSize * unit, st.letterWeight);
    p.setFont(font);
    // Tray themes are unknown: a dark letter on a light disc reads on any of them.
    p.setPen(Qt::NoPen);
    p.setBrush(st.plateFill.now());
    p.drawEllipse(QRectF(st.plateInset * unit, st.plateInset * unit, st.plate * unit, st.plate * unit));
    const QString letter = QStringLiteral("P");
    const QFontMetricsF metrics(font);
    const qreal w = metrics.horizontalAdvance(letter);
    const qreal x = (side - w) / 2 - (dev ? st.devShift * unit : 0);
    const qreal baseline = (side - metrics.height()) / 2 + metrics.ascent();
    p.setPen(st.letterInk.now());
    p.drawText(QPointF(x, baseline), letter);
    if (dev) {
        const QPointF centre(side - st.devCentre.x() * unit, st.devCentre.y() * unit);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(Qt::NoPen);
        p.setBrush(W::c().shade.now());
        p.drawEllipse(centre, st.devRim * unit, st.devRim * unit);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setBrush(st.devFill.now());
        p.drawEllipse(centre, st.dev * unit, st.dev * unit);
    }
    if (count >= 1) {
        // The count on a red capsule in the lower corner, as launchers draw badges.
        const QString text =
            count > st.badgeMax ? QString::number(st.badgeMax) + QLatin1Char('+') : QString::number(count);
        QFont small = Kit::font(st.badgeSize * unit, st.letterWeight);
        const QFontMetricsF m(small);
        const qreal h = st.badgeHeight * unit;
        const qreal bw = qMax(h, m.horizontalAdvance(text) + st.badgePad * unit);
        const QRectF badge(side - bw, side - h, bw, h);
        p.setPen(Qt::NoPen);
        p.setBrush(st.badgeFill.now());
        p.drawRoundedRect(badge, h / 2, h / 2);
        p.setFont(small);
        p.setPen(st.badgeInk.now());
        p.drawText(badge, Qt::AlignCenter, text);
    }
    return image;
}
