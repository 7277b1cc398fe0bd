/*
 * Paints a widget's shadows from its own rendered alpha, then the widget over them. The shadow
 * list drives both the bounding rectangle and the drawing, so the two must use the same blur
 * radius and offset.
 */
#include "Desktop/Components/ShadowEffect.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace Kit {

ShadowEffect::ShadowEffect(QList<Shadow> shadows, QObject *parent)
    : QGraphicsEffect(parent), list(std::move(shadows))
{
}

void ShadowEffect::setShadows(QList<Shadow> shadows)
{
    list = std::move(shadows);
    updateBoundingRect();
    update();
}

QRectF ShadowEffect::boundingRectFor(const QRectF &rect) const
{
    QRectF out = rect;
    for (const Shadow &s : list) {
        // A box radius of 4 gives a pad of 14 on each side.
        const qreal pad = 3 * shadowBoxRadius(s.blur) + 2;
        out |= rect.translated(s.offset).adjusted(-pad, -pad, pad, pad);
    }
    return out;
}

void ShadowEffect::draw(QPainter *painter)
{
    if (list.isEmpty()) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (source.isNull())
        return;
    const QImage alpha = source.toImage().convertToFormat(QImage::Format_Alpha8);
    const QTransform restore = painter->worldTransform();
    // The pixmap is already in device coordinates; the painter's transform would apply twice.
    painter->setWorldTransform(QTransform());
    const qreal dpr = source.devicePixelRatio();
    for (const Shadow &s : list) {
        const QImage shade = shadowImage(alpha, s.color.now(), qRound(shadowBoxRadius(s.blur) * dpr));
        painter->drawImage(offset + (s.offset * dpr).toPoint(), shade);
    }
    // Drawn last to cover the shadows; among those, later list entries lie on top.
    painter->drawPixmap(offset, source);
    painter->setWorldTransform(restore);
}

} // namespace Kit
