#include "Desktop/Components/MMark.h"

#include <QPainter>
#include <QtMath>

MMark::MMark(Kit::Symbol symbol, qreal size, const Color &ink, QWidget *parent)
    : QWidget(parent), shape(symbol), side(size), ink(ink)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

QSize MMark::sizeHint() const
{
    const int s = qCeil(side);
    return {s, s};
}

void MMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::paintSymbol(p, shape, QRectF(rect()), side, ink.now(), true, layoutDirection() == Qt::RightToLeft);
}
