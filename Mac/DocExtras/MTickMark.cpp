/*
 * Shows a fixed-size tick whose picture depends on one flag; changing the flag repaints it and
 * nothing else.
 */
#include "Mac/DocExtras/MTickMark.h"

#include "Mac/Components/Kit.h"
#include "Mac/Components/KitIcon.h"
#include "Mac/Palette.h"

#include <QPainter>

namespace {
struct TickStyle
{
    int side = 20;
    qreal radius = 5;
    qreal check = 14;
    qreal outline = 1.5;
};
const TickStyle TICK;
} // namespace

MTickMark::MTickMark(bool on, QWidget *parent) : QWidget(parent), flag(on)
{
    setFixedSize(TICK.side, TICK.side);
    // Mouse events pass through to the widget underneath, so a click on the tick reaches the row.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MTickMark::setOn(bool on)
{
    if (on == flag)
        return;
    flag = on;
    update();
}

QSize MTickMark::sizeHint() const
{
    return QSize(TICK.side, TICK.side);
}

void MTickMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF box(rect());
    if (flag) {
        p.fillPath(Kit::rounded(box, TICK.radius), QColor(W::c().blue));
        // Centres the check: 14 inside 20 leaves 3 on each side.
        const QRectF mark(box.center().x() - TICK.check / 2, box.center().y() - TICK.check / 2, TICK.check, TICK.check);
        Kit::paintIcon(p, Icons::Check(), mark, W::c().white, false);
    } else {
        Kit::strokeRounded(p, box, TICK.radius, TICK.outline, W::c().stroke, true);
    }
}
