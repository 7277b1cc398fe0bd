/*
 * Paints a tick box from a single flag: setOn changes the flag and asks for a repaint, and
 * paintEvent draws the look the flag calls for, with sizes from docExtrasStyle() and colours from
 * the palette read afresh at each paint.
 */
#include "Desktop/Docs/MTickMark.h"

#include "Desktop/Components/KitIcon.h"
#include "Desktop/Docs/DocExtrasStyle.h"
#include "Shared/Icons.h"

#include <QPainter>

MTickMark::MTickMark(bool on, QWidget *parent) : QWidget(parent), flag(on)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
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
    const qreal box = docExtrasStyle().tickBox;
    return QSize(int(box), int(box));
}

void MTickMark::paintEvent(QPaintEvent *)
{
    const DocExtrasStyle &st = docExtrasStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF box((width() - st.tickBox) / 2, (height() - st.tickBox) / 2, st.tickBox, st.tickBox);
    if (flag) {
        p.setPen(Qt::NoPen);
        p.setBrush(W::c().blue.now());
        p.drawPath(Kit::rounded(box, st.tickRadius));
        const QRectF icon(box.center().x() - st.tickIcon / 2, box.center().y() - st.tickIcon / 2, st.tickIcon,
                          st.tickIcon);
        Kit::paintIcon(p, Icons::Check(), icon, W::c().white.now(), false);
    } else {
        // Half the line width comes off each side, so a line centred on this path has its outer
        // edge on the box's edge and does not spill past it.
        const qreal half = st.tickLine / 2;
        Kit::strokeRounded(p, box.adjusted(half, half, -half, -half), st.tickRadius, st.tickLine,
                           W::c().stroke.now(), false);
    }
}
