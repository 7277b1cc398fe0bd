/*
 * Stacks lines in a column whose side room and painted ground both depend on the theme. A theme
 * change runs follow, which resets the margins and asks for a repaint, and paintEvent then reads
 * the same filled() test.
 */
#include "Desktop/Security/MSoftBox.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/SecKit.h"
#include "Desktop/Style/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

MSoftBox::MSoftBox(QWidget *parent) : QWidget(parent), box(new QVBoxLayout(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    box->setSpacing(0);
    connect(&Theme::shared(), &Theme::changed, this, [this] { follow(); });
    // The signal reports later changes only, so the first margins need this direct call.
    follow();
}

void MSoftBox::addLine(QWidget *line)
{
    box->addWidget(line);
}

bool MSoftBox::filled() const
{
    return Theme::shared().dark();
}

void MSoftBox::follow()
{
    const int side = filled() ? SecKit::CARDS.softBoxSide : 0;
    box->setContentsMargins(side, 0, side, 0);
    update();
}

void MSoftBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    if (filled())
        p.fillPath(Kit::rounded(QRectF(rect()), SecKit::CARDS.boxRadius), W::c().darkBox.now());
    else
        p.fillRect(QRectF(0, 0, width(), SecKit::CARDS.divider), W::c().divider.now());
}
