/*
 * Turns a bare button into a hand-cursor control that runs a stored action on click and reports
 * hover changes. Subclasses do the painting and may override hoverUpdated.
 */
#include "Mac/Components/MHandButton.h"

#include "Mac/Components/PointingHand.h"

#include <QEvent>

MHandButton::MHandButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, true);
    PointingHand::apply(this, true);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (run)
            run();
    });
}

void MHandButton::setAction(std::function<void()> action)
{
    run = std::move(action);
}

bool MHandButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

bool MHandButton::event(QEvent *e)
{
    switch (e->type()) {
    // Qt can send both kinds of event for one entry; setHover drops the repeat.
    case QEvent::Enter:
    case QEvent::HoverEnter:
        setHover(true);
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        setHover(false);
        break;
    // A button hidden under the pointer would otherwise come back still looking hovered.
    case QEvent::Hide:
        setHover(false);
        break;
    default:
        break;
    }
    return QAbstractButton::event(e);
}

void MHandButton::setHover(bool on)
{
    if (hoverFlag == on)
        return;
    // Stored first, so the handler and the listeners see the new state.
    hoverFlag = on;
    hoverUpdated(on);
    Q_EMIT hoverChanged(on);
}

void MHandButton::hoverUpdated(bool)
{
    update();
}
