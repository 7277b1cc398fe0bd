/*
 * Calls a replaceable drawing function on each paint, telling it of hover only while the button is
 * enabled; an empty function draws nothing.
 */
#include "Desktop/Desk/MPaintButton.h"

#include "Desktop/Components/Kit.h"

MPaintButton::MPaintButton(QSize size, Paint paint, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), fixed(size), painter(std::move(paint))
{
    setFixedSize(size);
    setAction(std::move(action));
}

void MPaintButton::setPaint(Paint paint)
{
    painter = std::move(paint);
    update();
}

void MPaintButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    if (painter)
        painter(p, QRectF(rect()), hovered() && isEnabled());
}
