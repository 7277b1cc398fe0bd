/*
 * Paints the shared logo drawing centred in a fixed square, reading the theme's dark flag at each
 * paint.
 */
#include "Desktop/Icons/BixolAppIcon.h"

#include "Desktop/Style/Theme.h"
#include "Shared/Logo.h"

#include <QPainter>
#include <QtMath>

BixolAppIcon::BixolAppIcon(qreal size, QWidget *parent) : QWidget(parent), side(size)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
}

QSize BixolAppIcon::sizeHint() const
{
    // A side of 20.5 takes 21 whole pixels, so no edge is clipped.
    return QSize(qCeil(side), qCeil(side));
}

void BixolAppIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.translate((width() - side) / 2, (height() - side) / 2);
    Logo::drawBixolAppIcon(p, QSizeF(side, side), Theme::shared().dark());
}
