/*
 * Draws a capsule with a centred title whose font, fill and text colour all follow one on flag.
 * After construction only setOn changes that flag, and it refreshes the size, the picture and what
 * a screen reader is told.
 */
#include "Desktop/Components/MChoiceChip.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>

#include <cmath>

namespace {
struct ChipStyle
{
    int padH = 14;
    int height = 32;
    Type::Face off = Type::callout;
    Type::Face on = Type::callout.at(Type::SEMIBOLD);
};
const ChipStyle CHIP;
} // namespace

MChoiceChip::MChoiceChip(QString title, bool on, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), caption(std::move(title)), isOn(on)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAction(std::move(action));
    Kit::speak(this, caption);
}

void MChoiceChip::setOn(bool on)
{
    if (on == isOn)
        return;
    isOn = on;
    // The on state uses a heavier font, so the title's width can change and the layout must ask
    // for the size again, besides the repaint.
    updateGeometry();
    update();
    KitAccess::announceState(this, true);
}

QFont MChoiceChip::titleFont() const
{
    return Kit::font(isOn ? CHIP.on : CHIP.off);
}

QColor MChoiceChip::fillColor() const
{
    return isOn ? W::c().blue.now() : W::c().soft.now();
}

QColor MChoiceChip::textColor() const
{
    return isOn ? W::c().white.now() : W::c().ink.now();
}

// The text width is rounded up so that a fraction cannot cut the title: 50.2 becomes 51, and 2 *
// 14 of padding makes 79.
QSize MChoiceChip::sizeHint() const
{
    return QSize(int(std::ceil(Kit::textWidth(I18n::t(caption), titleFont()))) + 2 * CHIP.padH, CHIP.height);
}

void MChoiceChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    p.drawPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE));
    p.setFont(titleFont());
    p.setPen(textColor());
    p.drawText(rect(), Qt::AlignCenter, I18n::t(caption));
}

// Without a parent the caller owns the new chip.
MChoiceChip *chip(const QString &title, bool on, std::function<void()> action, QWidget *parent)
{
    return new MChoiceChip(title, on, std::move(action), parent);
}
