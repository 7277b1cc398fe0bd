#pragma once

#include "Desktop/Background/WindowPlace.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QAbstractNativeEventFilter;
class QDBusServiceWatcher;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;
QT_END_NAMESPACE

class AppModel;
class Notifications;
class WidgetFeedFile;
class MMenuPanel;

// The program's presence outside its main window: the tray item (the brand
// letter with the open-alert count drawn in, a click opening the tray panel, a
// context menu with the panel's actions for trays that send no click), the
// launcher badge with the same count, the open-at-login entry, a one-minute tick
// that keeps the widget data file, the change check and the mailbox status fresh
// while the window is in the background, the watched folder's start and stop, and
// tell(), the way background work speaks to the user.
//
// One switch, "menubar.on" (on unless it holds false), decides whether the tray
// item exists, whether the program opens at login, and whether closing the last
// window quits (it does not while the switch is on). The login entry follows only
// a switch the user has set: before that nothing is added to the session's
// autostart (nor taken out of it).
//
// Whatever the desktop lacks (a tray, a session bus) is simply left out: the
// program never shows a window that cannot be reached, nor an error box.
class Background : public QObject
{
    Q_OBJECT

public:
    static constexpr int TICK_MS = 60 * 1000;
    static inline const QString MENUBAR_KEY = QStringLiteral("menubar.on");

    // panelDocs: whether the panel reads the documents (else it shows no shipping alerts).
    Background(AppModel &app, WidgetFeedFile &feed, bool panelDocs, QObject *parent = nullptr);
    ~Background() override;

    // The program's agent over AppModel::shared(), made on first use.
    static Background &shared();

    // Once, after the main window exists: notifications, tray item and login
    // entry, the first apply, following the model, the one-minute tick.
    void start();

    static bool menuBarOn();
    // What the account settings call after writing the switch.
    void applyMenuBar();
    // Badge, tray count, folder watching and widget feed follow the model.
    void apply();

    // Tells the user a Hebrew source text: a toast while the program is active with
    // its window shown, otherwise a desktop notification.
    void tell(const QString &message);

    // The window to bring back: the first top-level window that is shown or
    // minimised (the tray panel and dialogs excluded).
    QWidget *mainWindow() const;
    // Brings it back (raised and activated), or opens a new one with openWindow.
    void showMainWindow();
    std::function<void()> openWindow;

    // Goes to a place of the main window; the window's router sets it.
    std::function<void(WindowPlace place, const QString &id)> navigator;
    void go(WindowPlace place, const QString &id = QString());
    // Follows a link of the desktop widget ("mirul://widget/due", ".../home",
    // ".../camera", ".../doc?d=<document>&b=<business>"): brings the window back
    // and, in `ready`, goes where the link leads.
    void openWidgetLink(const QUrl &link);

    // The watched invoices folder: started in `ready`, stopped otherwise, forgotten
    // on sign-out; its waiting files are added or ignored from their notification
    // (false when the file no longer waits). Set by the folder's owner.
    struct Folder
    {
        std::function<void()> run;
        std::function<void()> stop;
        std::function<void()> signedOut;
        std::function<bool(const QString &key)> add;
        std::function<bool(const QString &key)> ignore;
    };
    Folder folder;
    // Files dropped on the panel become expenses (set by the intake's owner).
    std::function<void(const QList<QUrl> &files)> intakeDrop;

    // Whether the program is the active application; tests replace it.
    std::function<bool()> isActive;
    // Whether the desktop shows a tray now (empty: trayNow()); tests replace it.
    std::function<bool()> trayAvailable;
    // The tray's watcher on the session bus, and under X11 a tray manager taking
    // the tray's selection: while the switch is on and no tray icon exists, either's
    // coming makes the icon.
    static inline const QString TRAY_WATCHER = QStringLiteral("org.kde.StatusNotifierWatcher");
    static bool trayNow();

    // The tray panel: toggled by a click on the tray item.
    void togglePanel();
    void showPanel();
    void closePanel();
    MMenuPanel *panel() const;

    // For tests and the settings screen.
    QSystemTrayIcon *status() const { return tray; }
    Notifications &notify() const { return *notifier; }
    // The count the badge and the tray show now.
    qint64 shownCount() const { return count; }
    // The tray's icon picture: the brand letter, a count badge when count ≥ 1 and,
    // for a development build, the yellow dot.
    static QImage glyph(qint64 count, bool dev, int side = 64);

    // The open-at-login entry: $XDG_CONFIG_HOME/autostart/<app id>.desktop.
    static QString autostartPath();
    static QByteArray autostartEntry(const QString &program);
    // An argument of a desktop entry's Exec line, quoted where needed.
    static QString execQuoted(const QString &arg);
    // The launcher badge signal (com.canonical.Unity.LauncherEntry Update).
    static void sendBadge(qint64 count);

    // Reacts to a button or a click of a notification.
    void notificationAction(const QString &action, const QString &key);

private:
    void follow();
    void scheduleApply();
    void makeStatus();
    void watchTray();
    void trayCame();
    void applyLogin(bool on);
    void tick();
    void updateStatus();
    QMenu *buildMenu();

    AppModel &app;
    WidgetFeedFile &feed;
    bool panelDocs;
    Notifications *notifier;
    QSystemTrayIcon *tray = nullptr;
    QMenu *trayMenu = nullptr;
    QDBusServiceWatcher *trayWatch = nullptr;
    std::unique_ptr<QAbstractNativeEventFilter> xTrayWatch;
    QPointer<MMenuPanel> shownPanel;
    QTimer *refresh = nullptr;
    bool wasReady = false;
    bool started = false;
    bool applyQueued = false;
    qint64 count = 0;
    std::optional<qint64> badgeSent;
};
