/*
 * Stacks its content in a padded column and paints the rounded background behind it.
 */
#include "Desktop/Components/MCard.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TabOrder.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
struct CardStyle
{
    qreal radius = 12;
};
const CardStyle CARD;
} // namespace

MCard::MCard(qreal padding, QWidget *parent) : QWidget(parent), inset(padding), box(new QVBoxLayout(this))
{
    // Layout margins are whole pixels, so a padding of 12.5 gives margins of 13 while padding()
    // still returns 12.5.
    const int m = qRound(padding);
    box->setContentsMargins(m, m, m, m);
    box->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Tab reads a card whole before the card beside it.
    MTabOrder::setGroup(this);
}

void MCard::addWidget(QWidget *content)
{
    // Read once, when the widget is added: an MBtn that is not wide has a Maximum policy and goes
    // to the leading edge, and a later setWide would not lift that alignment.
    const bool grows = content->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag;
    if (grows)
        box->addWidget(content);
    else
        box->addWidget(content, 0, Qt::AlignLeading);
}

qreal MCard::cornerRadius()
{
    return CARD.radius;
}

void MCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), CARD.radius), QColor(W::c().card));
}
