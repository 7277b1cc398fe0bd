/*
 * Places a page's controls in one horizontal row, in the order they are added, and paints the bar
 * behind them.
 */
#include "Desktop/Desk/MDeskBar.h"

#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
struct DeskBarStyle
{
    int height = 40;
    int gap = 8;
    int pad = 12;
};
const DeskBarStyle DESKBAR;
} // namespace

MDeskBar::MDeskBar(QWidget *parent) : QWidget(parent), box(new QHBoxLayout(this))
{
    setFixedHeight(DESKBAR.height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box->setContentsMargins(DESKBAR.pad, 0, DESKBAR.pad, 0);
    box->setSpacing(DESKBAR.gap);
}

void MDeskBar::addWidget(QWidget *control)
{
    box->addWidget(control, 0, Qt::AlignVCenter);
}

void MDeskBar::addStretch()
{
    box->addStretch(1);
}

void MDeskBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(W::c().deskBg));
    // Drawn after the background so that it stays on top; in a bar 40 high it covers y = 39.
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(W::c().deskLine));
}
