/*
 * Draws one icon from a borrowed definition; the setters change state that the next paint reads.
 */
#include "Desktop/Icons/MIcon.h"

#include "Shared/Icon.h"

#include <QPainter>
#include <QtMath>

MIcon::MIcon(const IconDef &icon, qreal size, const Color &tint, bool filled, QWidget *parent)
    : QWidget(parent), def(&icon), side(size), tint(tint), filled(filled)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
}

void MIcon::setIcon(const IconDef &icon)
{
    // Only the address is kept, so the definition must outlive the widget.
    def = &icon;
    update();
}

void MIcon::setTint(const Color &color)
{
    if (tint == color)
        return;
    tint = color;
    update();
}

void MIcon::setFilled(bool on)
{
    if (filled == on)
        return;
    filled = on;
    update();
}

void MIcon::setIconSize(qreal size)
{
    side = size;
    // The widget's size is fixed, so without this a larger icon would be clipped to the old
    // square.
    setFixedSize(sizeHint());
    update();
}

QSize MIcon::sizeHint() const
{
    const int s = qCeil(side);
    return QSize(s, s);
}

void MIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPointF at((width() - side) / 2, (height() - side) / 2);
    Icon{*def, side, tint.now(), filled}.paint(p, at);
}
