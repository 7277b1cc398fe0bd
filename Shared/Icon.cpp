#include "Shared/Icon.h"

#include "Core/data/I18n.h"

#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QTransform>

namespace {

constexpr qreal DESIGN_BOX = 24;
constexpr qreal MITER_LIMIT = 10;

} // namespace

bool Icon::flipped(const IconDef &icon)
{
    if (!icon.mirror)
        return false;
    const QString lang = I18n::lang();
    return lang != QLatin1String("he") && lang != QLatin1String("ar");
}

QPainterPath Icon::shape(const QPainterPath &d, const QRectF &r)
{
    const QTransform t(r.width() / DESIGN_BOX, 0, 0, r.height() / DESIGN_BOX, r.x(), r.y());
    return t.map(d);
}

qreal Icon::lineWidth(const IconDef &icon, qreal size)
{
    return icon.strokeWidth * size / DESIGN_BOX;
}

void Icon::paint(QPainter &p, QPointF topLeft) const
{
    if (!(size > 0))
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setLayoutDirection(Qt::LeftToRight);
    // One transform from the design box onto the frame (flipped about its centre
    // when the language asks), then the stored paths as they are.
    const qreal k = size / DESIGN_BOX;
    if (flipped(icon))
        p.setTransform(QTransform(-k, 0, 0, k, topLeft.x() + size, topLeft.y()), true);
    else
        p.setTransform(QTransform(k, 0, 0, k, topLeft.x(), topLeft.y()), true);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    if (icon.solid) {
        p.drawPath(icon.fillPath); // even-odd: inner outlines are holes
        p.restore();
        return;
    }
    if (filled) {
        for (const QPainterPath &part : icon.parts)
            p.drawPath(part);
    } else if (!icon.fills.isEmpty()) {
        p.drawPath(icon.fillPath);
    }
    // A zero width would be Qt's one-pixel cosmetic pen: a fill icon that takes
    // this branch draws no line at all.
    if (icon.strokeWidth > 0) {
        QPen pen(tint, icon.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); // design units
        pen.setMiterLimit(MITER_LIMIT);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(icon.path);
    }
    p.restore();
}
