#pragma once

#include <QObject>

#include <atomic>
#include <optional>

QT_BEGIN_NAMESPACE
class QDBusVariant;
class QVariant;
QT_END_NAMESPACE

// Light or dark, as the desktop asks through the freedesktop settings portal's
// "color-scheme" (1 prefers dark; 0, 2 and no answer are light). The widget's
// colours pick their value from dark() when painted, so a switch only repaints.
//
// Start-up (main thread, once the QApplication exists): Appearance::shared().follow().
class Appearance : public QObject
{
    Q_OBJECT

public:
    static Appearance &shared(); // made on first use, lives for the process

    // Safe on any thread.
    bool dark() const { return isDark.load(std::memory_order_relaxed); }
    // What the desktop asks for; the portal sets it, tests may too.
    void setDark(bool dark);

    // Reads the portal once (waiting a short while at most) and follows its
    // changes. Without a session bus or a portal the desktop counts as light.
    // Calling it again does nothing.
    void follow();

    // The portal's value, possibly wrapped in D-Bus variants: true for 1, false
    // for 0 and 2, nothing when unreadable.
    static std::optional<bool> schemeIsDark(const QVariant &value);

Q_SIGNALS:
    void changed(bool dark);

private Q_SLOTS:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    Appearance() = default;

    bool following = false;
    std::atomic<bool> isDark{false};
};
