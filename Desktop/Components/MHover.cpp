/*
 * Turns enter, leave and hide events into one hover flag, then passes each change to the fade, the
 * watcher and the signal, in that order.
 */
#include "Desktop/Components/MHover.h"

#include "Desktop/Components/Fade.h"
#include "Desktop/Components/Kit.h"

#include <QEvent>
#include <QVBoxLayout>

MHover::MHover(qreal animate, QWidget *parent)
    : QWidget(parent), seconds(animate), fade(new Kit::Fade(this))
{
    setAttribute(Qt::WA_Hover, true);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
}

MHover::~MHover()
{
    delete fade;
}

void MHover::setContent(QWidget *content)
{
    if (body) {
        layout()->removeWidget(body);
        // Deferred, so that content replaced from its own handler can still finish it.
        body->deleteLater();
    }
    body = content;
    if (body)
        layout()->addWidget(body);
}

void MHover::onHover(std::function<void(bool)> content)
{
    watcher = std::move(content);
    if (watcher)
        watcher(flag);
}

qreal MHover::value() const
{
    return fade->value();
}

bool MHover::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
        setOn(true);
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
    case QEvent::Hide:
        setOn(false);
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void MHover::setOn(bool on)
{
    // Enter and HoverEnter can both arrive for one move; the repeat must not restart the fade or
    // notify twice.
    if (on == flag)
        return;
    // Set first, so that on() already gives the new state inside the watcher.
    flag = on;
    fade->go(on, qRound(seconds * 1000));
    if (watcher)
        watcher(on);
    Q_EMIT hoverChanged(on);
}
