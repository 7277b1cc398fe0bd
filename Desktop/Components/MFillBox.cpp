/*
 * Fills its whole rectangle with one rounded shape, asking the colour for its current value at
 * each paint.
 */
#include "Desktop/Components/MFillBox.h"

#include "Desktop/Components/Kit.h"

#include <QPainter>

MFillBox::MFillBox(Color fillColor, qreal cornerRadius, QWidget *parent)
    : QWidget(parent), fill(std::move(fillColor)), radius(cornerRadius)
{
}

void MFillBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), radius), fill.now());
}
