/*
 * Draws one solid line whose thickness the constructor fixes by orientation, while the layout
 * around it decides the length.
 */
#include "Desktop/Window/MDeskRule.h"

#include "Desktop/Components/KitSizes.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>

MDeskRule::MDeskRule(Qt::Orientation orientation, QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (orientation == Qt::Horizontal) {
        setFixedHeight(KitSizes::hairline);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(KitSizes::hairline);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void MDeskRule::paintEvent(QPaintEvent *)
{
    // The colour is asked for at each paint, so nothing here holds an old one.
    QPainter p(this);
    p.fillRect(rect(), W::c().deskLine.now());
}
