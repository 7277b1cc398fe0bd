#include "Desktop/Components/MRowLine.h"

#include "Desktop/Palette.h"

#include <QPainter>

MRowLine::MRowLine(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MRowLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(W::c().divider));
}
