/*
 * Follows the keyboard focus with an event filter on the application and draws a ring around the
 * focused control, as its sibling in the same parent. A FocusIn by Tab or Backtab puts the ring up
 * through place(); the control's FocusOut, or another widget's FocusIn, takes it down through
 * drop(). In between, the control's moves, resizes, shows and hides bring the ring after it. The
 * filter returns false throughout, so events still reach their receivers.
 */
#include "Desktop/Components/FocusRing.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>
#include <QTextEdit>
#include <QWidget>

namespace FocusRing {
namespace {

struct RingStyle
{
    int outset = 3;     // the ring's distance outside the control
    qreal width = 2;    // the outline's thickness
    qreal radius = 7;   // the outline's corner radius
};
const RingStyle RING;

class Ring : public QWidget
{
public:
    explicit Ring(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        Kit::strokeRounded(p, QRectF(rect()), RING.radius, RING.width, W::c().blue, true);
    }
};

bool ownLook(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QPlainTextEdit *>(w);
}

class Watch : public QObject
{
public:
    // Both pointers turn null by themselves when the control, or the parent that owns the ring, is
    // destroyed.
    QPointer<QWidget> on;
    QPointer<Ring> shown;

    void place()
    {
        if (!on || !shown || !on->parentWidget())
            return;
        // The ring is its parent's child: beside the parent's edge it comes in over
        // the control's own border there instead of being cut off.
        const QRect around = on->geometry().adjusted(-RING.outset, -RING.outset, RING.outset, RING.outset);
        // In a larger parent, a control of 100 by 30 at (0, 0) asks for (-3, -3, 106, 36) and gets
        // (0, 0, 103, 33).
        shown->setGeometry(around & on->parentWidget()->rect());
        shown->raise();
        shown->setVisible(on->isVisible());
    }

    void drop()
    {
        if (on)
            on->removeEventFilter(this);
        on = nullptr;
        if (shown)
            shown->deleteLater();
        shown = nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut && watched == on) {
            drop();
            return false;
        }
        if (watched == on) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                place();
                break;
            default:
                break;
            }
            return false;
        }
        if (event->type() == QEvent::FocusIn) {
            auto *w = qobject_cast<QWidget *>(watched);
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Window objects get a FocusIn too, and they are no widgets.
            if (!w || w != QApplication::focusWidget())
                return false;
            // Done before the reason is looked at, so that focus by a click also clears an old
            // ring.
            drop();
            const bool byKeys = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
            if (!byKeys || ownLook(w) || !w->parentWidget() || w->isWindow())
                return false;
            on = w;
            w->installEventFilter(this);
            shown = new Ring(w->parentWidget());
            place();
        }
        return false;
    }
};

// Returns a reference to the pointer so that install() can fill it; until then it is null, which
// target() and ring() allow for.
Watch *&watch()
{
    static Watch *w = nullptr;
    return w;
}

} // namespace

void install()
{
    if (watch() || !qApp)
        return;
    watch() = new Watch;
    qApp->installEventFilter(watch());
}

QWidget *target()
{
    return watch() ? watch()->on.data() : nullptr;
}

QWidget *ring()
{
    return watch() ? watch()->shown.data() : nullptr;
}

} // namespace FocusRing
