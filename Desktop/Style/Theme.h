#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <optional>

QT_BEGIN_NAMESPACE
class QDBusVariant;
class QVariant;
QT_END_NAMESPACE

// The appearance in force, light or dark, and the interface's reading direction.
//
// The appearance follows the user's choice ("system", "light" or "dark", kept by
// SessionStore::theme()) and, under "system", the desktop's colour scheme read
// from the freedesktop settings portal (light where no portal answers). Colours
// are pairs resolved when painted (Color, W::c()), so a switch needs no rebuild:
// the theme repaints every window and tells the views that cache something.
//
// Start-up (once, on the main thread, after the QApplication exists):
//     Theme::shared().setChoice(store.theme());
//     Theme::shared().followDesktop();
// The account settings, after storing a new choice, call setChoice() again.
// A view that caches colours (a text document, a pixmap) connects to changed()
// with itself as context; plain painting needs nothing.
class Theme : public QObject
{
    Q_OBJECT

public:
    static Theme &shared(); // made on first use, lives for the process

    // Whether the dark values are in force. Safe on any thread.
    bool dark() const { return darkNow.load(std::memory_order_relaxed); }

    QString choice() const { return chosen; }
    // "light" and "dark" fix the appearance; anything else follows the desktop.
    void setChoice(const QString &choice);

    bool systemDark() const { return desktopDark; }
    // What the desktop asks for; the portal sets it, tests may too.
    void setSystemDark(bool dark);

    // Reads the desktop's colour scheme once (waiting a short while at most) and
    // follows its changes. Without a session bus or a portal the desktop counts
    // as light. Also gives the application palette the theme's colours, so that
    // Qt's own widgets (menus, scroll bars) match. Calling it again does nothing.
    void followDesktop();

    // The portal's "color-scheme" value, possibly wrapped in D-Bus variants:
    // true for 1 (prefers dark), false for 0 and 2, nothing when unreadable.
    static std::optional<bool> schemeIsDark(const QVariant &value);

    // The interface reads right to left when the language in force is Hebrew or
    // Arabic; views ask at the moment they lay out or paint.
    static bool rtl();
    static Qt::LayoutDirection direction();

Q_SIGNALS:
    // The appearance switched; windows have already been asked to repaint.
    void changed(bool dark);

private Q_SLOTS:
    void portalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    Theme();
    void apply(bool force);
    void applyApplicationPalette();

    QString chosen = QStringLiteral("system");
    bool desktopDark = false;
    bool following = false;
    std::atomic<bool> darkNow{false};
};
