/*
 * Keeps a widget's cursor in step with two conditions, the switch and the widget's enabled state,
 * through a child object that filters the widget's events.
 */
#include "Desktop/Components/PointingHand.h"

#include <QEvent>
#include <QWidget>

PointingHand *PointingHand::apply(QWidget *view, bool on)
{
    // Looking among the direct children first keeps one hand per widget, so a repeated call adds
    // no second filter.
    PointingHand *hand = view->findChild<PointingHand *>(QString(), Qt::FindDirectChildrenOnly);
    if (!hand) {
        hand = new PointingHand(view);
        view->installEventFilter(hand);
    }
    hand->setOn(on);
    return hand;
}

PointingHand::PointingHand(QWidget *v) : QObject(v), view(v) {}

void PointingHand::setOn(bool on)
{
    enabledHand = on;
    refresh();
}

bool PointingHand::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view && event->type() == QEvent::EnabledChange)
        refresh();
    return QObject::eventFilter(watched, event);
}

void PointingHand::refresh()
{
    if (enabledHand && view->isEnabled())
        view->setCursor(Qt::PointingHandCursor);
    else
        view->unsetCursor();
}
