#pragma once

#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// The desk environment: four values the shell (and the page frame) set on a widget
// for its whole subtree. A widget reads the value set on itself or on its nearest
// ancestor that set it; with none set it reads the default:
//
//   deskTab     the id of the tab the screen belongs to   default none
//   deskActive  whether that tab is in front              default true
//   deskWidth   width of the screen area (pixels)         default 0
//   pageHeight  visible height inside the page frame      default 0
//
// The shell, for each tab's screen:
//     DeskEnv::setDeskTab(screen, tab.id);
//     DeskEnv::setDeskActive(screen, tab.id == router.active());
// A reader that must follow changes watches them with itself as context:
//     DeskEnv::watch(this, DeskEnv::Key::deskActive, [this] { update(); });
// Main thread only.
class DeskEnv : public QObject
{
    Q_OBJECT

public:
    enum class Key : quint8 { deskTab, deskActive, deskWidth, pageHeight };

    static std::optional<QUuid> deskTab(const QWidget *widget);
    static bool deskActive(const QWidget *widget);
    static qreal deskWidth(const QWidget *widget);
    static qreal pageHeight(const QWidget *widget);

    // Sets the value for the widget and everything under it; a change is announced.
    static void setDeskTab(QWidget *widget, std::optional<QUuid> tab);
    static void setDeskActive(QWidget *widget, bool active);
    static void setDeskWidth(QWidget *widget, qreal width);
    static void setPageHeight(QWidget *widget, qreal height);

    // Calls `changed` whenever the key's value changes on `reader` or on one of its
    // ancestors. The connection ends with the reader.
    static QMetaObject::Connection watch(QWidget *reader, Key key, std::function<void()> changed);

    static DeskEnv &notifier();

Q_SIGNALS:
    // The key was set on `where` (the readers under it may see a new value).
    void changedAt(QWidget *where, DeskEnv::Key key);

private:
    DeskEnv() = default;
    static void set(QWidget *widget, Key key, const QVariant &value);
};
