/*
 * Fills its rectangle with the divider colour, read afresh at each paint; layouts may stretch its
 * width but not its height.
 */
#include "Desktop/Components/MRowLine.h"

#include "Desktop/Components/KitSizes.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>

MRowLine::MRowLine(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(KitSizes::hairline);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MRowLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(W::c().divider));
}
