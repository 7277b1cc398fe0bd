/*
 * Reduces a box to the square size and corner Icon paints from.
 */
#include "Desktop/Components/KitIcon.h"

#include <QPainter>

void Kit::paintIcon(QPainter &p, const IconDef &icon, const QRectF &box, const QColor &tint, bool filled)
{
    const qreal size = qMin(box.width(), box.height());
    if (size <= 0)
        return;
    // A 40 by 20 box at 0,0 gives size 20, corner 10,0.
    const QPointF topLeft(box.center().x() - size / 2, box.center().y() - size / 2);
    Icon{icon, size, tint, filled}.paint(p, topLeft);
}
