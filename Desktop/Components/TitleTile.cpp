/*
 * Paints a fixed-size square with a vertical gradient and a centred white icon on top. The
 * gradient's colours are read through now() at each paint.
 */
#include "Desktop/Components/TitleTile.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Style/Palette.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr qreal ICON_SHARE = 0.62; // of the tile's side

} // namespace

TitleTile::TitleTile(const IconDef &icon, const Color &bottom, const Color &top, qreal size, qreal radius,
                     QWidget *parent)
    : QWidget(parent), icon(icon), bottom(bottom), top(top), side(size), radius(radius)
{
    setFixedSize(sizeHint());
}

QSize TitleTile::sizeHint() const
{
    return QSize(qRound(side), qRound(side));
}

void TitleTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF box(0, 0, side, side);
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    // Stop 0 is the top edge, so the pair is set in the reverse of the constructor's order.
    g.setColorAt(0, top.now());
    g.setColorAt(1, bottom.now());
    p.fillPath(Kit::rounded(box, radius), g);
    // The icon takes 62 % and the margins share the rest: a side of 50 gives 31, with 9.5 at each
    // edge.
    const qreal inner = side * ICON_SHARE;
    const QRectF iconBox((side - inner) / 2, (side - inner) / 2, inner, inner);
    Kit::paintIcon(p, icon, iconBox, W::c().white, true);
}
