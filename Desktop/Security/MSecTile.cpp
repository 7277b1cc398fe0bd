/*
 * Paints a rounded square in the tint's wash and sets an icon in its middle, both sizes being
 * fixed.
 */
#include "Desktop/Security/MSecTile.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Icons/MIcon.h"

#include <QPainter>

namespace {
struct TileStyle
{
    int side = 40;
    qreal icon = 22;
    qreal radius = 12;
};
const TileStyle TILE;
} // namespace

MSecTile::MSecTile(const IconDef &icon, const SecKit::Tint &tint, QWidget *parent)
    : QWidget(parent), pair(tint), glyph(new MIcon(icon, TILE.icon, tint.icon, false, this))
{
    setFixedSize(TILE.side, TILE.side);
    // (40 - 22) / 2 = 9 on each side. Without a layout this one placement is enough, because the
    // tile cannot be resized.
    const int at = qRound((TILE.side - TILE.icon) / 2);
    glyph->setGeometry(at, at, qRound(TILE.icon), qRound(TILE.icon));
}

void MSecTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), TILE.radius), pair.wash.now());
}
