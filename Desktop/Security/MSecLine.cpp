/*
 * Draws a divider whose inset side follows the layout direction, computed afresh at each paint.
 */
#include "Desktop/Security/MSecLine.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>

namespace {
struct LineStyle
{
    qreal lead = 68;
    qreal leadFull = 16;
    qreal trail = 16;
};
const LineStyle LINE;
} // namespace

MSecLine::MSecLine(bool full, QWidget *parent) : QWidget(parent), isFull(full)
{
    setFixedHeight(KitSizes::hairline);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QRectF MSecLine::lineRect() const
{
    const qreal lead = isFull ? LINE.leadFull : LINE.lead;
    // At width 400 the inset line is 400 - 68 - 16 = 316 long, from x = 68, or from 16 when
    // mirrored. Below 84 the length stops at 0 instead of going negative.
    const QRectF logical(lead, 0, qMax<qreal>(0, width() - lead - LINE.trail), 1);
    return Kit::mirrored(logical, width(), layoutDirection() == Qt::RightToLeft);
}

void MSecLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(lineRect(), QColor(W::c().divider));
}
