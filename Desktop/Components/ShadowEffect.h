#pragma once

#include "Desktop/Components/Kit.h"

#include <QGraphicsEffect>
#include <QList>

namespace Kit {

// Draws shadows of a whole widget outside its own rectangle (toasts, the pick
// bar, the raised grey button): the widget's painted alpha, blurred, under it.
class ShadowEffect : public QGraphicsEffect
{
public:
    explicit ShadowEffect(QList<Shadow> shadows, QObject *parent = nullptr);
    void setShadows(QList<Shadow> shadows);
    QRectF boundingRectFor(const QRectF &rect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    QList<Shadow> list;
};

} // namespace Kit
