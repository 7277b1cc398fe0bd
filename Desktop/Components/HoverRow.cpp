/*
 * Paints a fading highlight from an event filter on the view, so the view's own class needs no
 * code for it. Enter and leave events turn the flag and start the fade; the fade repaints the
 * view, and that Paint event comes back here to fill the rectangle at the fade's value.
 */
#include "Desktop/Components/HoverRow.h"

#include "Desktop/Components/Fade.h"
#include "Desktop/Components/Kit.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {
struct HoverRowStyle
{
    int fadeMs = 120;
};
const HoverRowStyle HOVERROW;
} // namespace

HoverRow *hoverRow(QWidget *view, qreal radius, const Color &color)
{
    auto *row = new HoverRow(view, radius, color);
    view->setAttribute(Qt::WA_Hover, true);
    view->installEventFilter(row);
    return row;
}

HoverRow::HoverRow(QWidget *v, qreal r, const Color &c)
    : QObject(v), view(v), radius(r), color(c), fade(new Kit::Fade(v))
{
}

HoverRow::~HoverRow()
{
    // Fade is no QObject, so no parent deletes it.
    delete fade;
}

qreal HoverRow::value() const
{
    return fade->value();
}

bool HoverRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != view)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
        // With WA_Hover one entry can bring both Enter and HoverEnter; the flag lets only the
        // first start the fade.
        if (!flag) {
            flag = true;
            fade->go(true, HOVERROW.fadeMs);
        }
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
    case QEvent::Hide:
        if (flag) {
            flag = false;
            fade->go(false, HOVERROW.fadeMs);
        }
        break;
    case QEvent::Paint:
        // Painted before the view paints itself, so it lies behind the content.
        if (fade->value() > 0) {
            // This painter ends with the block, before the view opens its own; a widget takes one
            // at a time.
            QPainter p(view);
            Kit::HighQuality hq(p);
            p.setOpacity(fade->value());
            p.fillPath(Kit::rounded(QRectF(view->rect()), radius), QColor(color));
        }
        break;
    default:
        break;
    }
    return false;
}
