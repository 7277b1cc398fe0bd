/*
 * Lays out a caption and the page's buttons in one row and paints the capsule behind them. The
 * constructor builds the row, addButton appends to it, and changeEvent sets the margins again when
 * the layout direction flips.
 */
#include "Desktop/ClientPick/MPickBar.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/ShadowEffect.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace {
struct PickBarStyle
{
    Type::Face text = Type::control;
    int gap = 10;
    int afterText = 12;
    int pad = 8;
    int leadingExtra = 14;
    Color fill = W::c().pickBar;
    Color ink = W::c().pickInk;
    Kit::Shadow shadow{W::c().shadowFloat, 14, QPointF(0, 10)};
};
const PickBarStyle &PICKBAR()
{
    static const PickBarStyle style;
    return style;
}
} // namespace

MPickBar::MPickBar(const QString &text, QWidget *parent) : QWidget(parent), caption(new MText(text, this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    caption->setVerbatim(true);
    caption->setFont(PICKBAR().text);
    caption->setColor(PICKBAR().ink);
    caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    // Must follow the creation of the row: applyMargins writes to layout(), which is null until
    // QHBoxLayout(this) installs itself.
    applyMargins();
    row->setSpacing(PICKBAR().gap);
    row->addWidget(caption);
    row->addSpacing(PICKBAR().afterText);
    setGraphicsEffect(new Kit::ShadowEffect({PICKBAR().shadow}));
}

void MPickBar::applyMargins()
{
    // Layout margins are not mirrored: the extra goes on the leading side by hand.
    const int pad = PICKBAR().pad;
    // 8 + 14 = 22. Right to left gives margins of 8 on the left and 22 on the right; left to right
    // swaps them.
    const int lead = pad + PICKBAR().leadingExtra;
    if (layoutDirection() == Qt::RightToLeft)
        layout()->setContentsMargins(pad, pad, lead, pad);
    else
        layout()->setContentsMargins(lead, pad, pad, pad);
}

void MPickBar::changeEvent(QEvent *event)
{
    // A direction change that arrives before the row exists has no margins to set and goes
    // straight to the base class.
    if (event->type() == QEvent::LayoutDirectionChange && layout())
        applyMargins();
    QWidget::changeEvent(event);
}

void MPickBar::setText(const QString &text)
{
    caption->setText(text);
}

QString MPickBar::text() const
{
    return caption->text();
}

void MPickBar::addButton(QWidget *button)
{
    // The cast relies on the constructor having installed a QHBoxLayout.
    static_cast<QHBoxLayout *>(layout())->addWidget(button, 0, Qt::AlignVCenter);
}

void MPickBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE), QColor(PICKBAR().fill));
}
