#include "Shared/Icon.h"

#include "Core/data/I18n.h"

#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QTransform>

namespace {

constexpr qreal DESIGN_BOX = 24;
constexpr qreal MITER_LIMIT = 10;

QPainterPath withRule(QPainterPath path, Qt::FillRule rule)
{
    path.setFillRule(rule);
    return path;
}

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
    const QRectF frame(topLeft, QSizeF(size, size));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setLayoutDirection(Qt::LeftToRight);
    if (flipped(icon)) {
        const QPointF c = frame.center();
        p.translate(c);
        p.scale(-1, 1);
        p.translate(-c);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    if (icon.solid) {
        p.drawPath(withRule(shape(icon.fillPath, frame), Qt::OddEvenFill));
        p.restore();
        return;
    }
    if (filled) {
        for (const QPainterPath &part : icon.parts)
            p.drawPath(withRule(shape(part, frame), Qt::WindingFill));
    } else if (!icon.fills.isEmpty()) {
        p.drawPath(withRule(shape(icon.fillPath, frame), Qt::WindingFill));
    }
    // A zero width would be Qt's one-pixel cosmetic pen: a fill icon that takes
    // this branch draws no line at all.
    const qreal width = lineWidth(icon, size);
    if (width > 0) {
        QPen pen(tint, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setMiterLimit(MITER_LIMIT);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape(icon.path, frame));
    }
    p.restore();
}
