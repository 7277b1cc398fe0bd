/*
 * Paints the shared logo drawing centred in a widget whose size is fixed at construction; the
 * theme is not consulted.
 */
#include "Desktop/Icons/GoogleG.h"

#include "Shared/Logo.h"

#include <QPainter>
#include <QtMath>

GoogleG::GoogleG(qreal size, QWidget *parent) : QWidget(parent), side(size)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
}

QSize GoogleG::sizeHint() const
{
    return QSize(qCeil(side), qCeil(side));
}

void GoogleG::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A side of 20.5 in 21 pixels is inset by 0.25.
    p.translate((width() - side) / 2, (height() - side) / 2);
    Logo::drawGoogleG(p, QSizeF(side, side));
}
