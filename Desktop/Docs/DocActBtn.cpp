/*
 * Paints a pill button with an icon and a title centred as one group, and fits the title to the
 * width it is given. The minimum size lets a layout go below the natural width; titleSize() then
 * shrinks the font as far as its floor, and paintEvent() cuts what still does not fit. Hovering
 * and the disabled flag decide the fill, and the same flag guards the click.
 */
#include "Desktop/Docs/DocActBtn.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Docs/DocExtrasStyle.h"
#include "Desktop/Docs/LiftFill.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

const IconDef &VOID_ICON()
{
    // Built on the first call and then shared, so the returned reference stays valid after the
    // call.
    static const IconDef icon(2, {QStringLiteral("M12 21a9 9 0 1 0 0-18 9 9 0 0 0 0 18z"), QStringLiteral("M5.6 5.6l12.8 12.8")},
                              {}, false, false);
    return icon;
}

DocActBtn::DocActBtn(const QString &title, const IconDef &icon, bool danger, bool disabled,
                     std::function<void()> action, QWidget *parent)
    : MHandButton(parent), source(title), glyph(icon), isDanger(danger), isDisabled(disabled)
{
    Kit::speak(this, title);
    setAction([this, action = std::move(action)] {
        // Read at the click, so a later setDisabled() also governs the action set here.
        if (!isDisabled && action)
            action();
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    LiftFill::lift(this);
}

void DocActBtn::setDisabled(bool disabled)
{
    if (disabled == isDisabled)
        return;
    isDisabled = disabled;
    update();
}

QColor DocActBtn::labelColor() const
{
    return isDanger ? W::c().danger.now() : W::c().ink.now();
}

QColor DocActBtn::fillColor() const
{
    const DocExtrasStyle &st = docExtrasStyle();
    return Kit::brighten(W::c().raised.now(), hovered() && !isDisabled ? st.hoverBrighten : 0);
}

qreal DocActBtn::titleSize() const
{
    const DocExtrasStyle &st = docExtrasStyle();
    const qreal room = width() - 2 * st.actPad - st.actIcon - st.actGap;
    const QString text = I18n::t(source);
    const qreal natural = Kit::textWidth(text, Kit::font(st.actTitle, st.actTitleWeight));
    // The second test keeps an empty title out of the division below, even when the button is so
    // narrow that room is negative.
    if (natural <= room || natural <= 0)
        return st.actTitle;
    // Scales in proportion, but not below the floor. At width 156 the room is 156 - 28 - 20 - 8 =
    // 100: a title 110 wide gets 100/110, about 91 % of the size, while one 200 wide would need 50
    // % and stops at 80 %.
    return std::max(st.actTitle * st.actShrink, st.actTitle * room / natural);
}

QSize DocActBtn::sizeHint() const
{
    const DocExtrasStyle &st = docExtrasStyle();
    const qreal text = Kit::textWidth(I18n::t(source), Kit::font(st.actTitle, st.actTitleWeight));
    return QSize(int(std::ceil(2 * st.actPad + st.actIcon + st.actGap + text)), int(st.actHeight));
}

// Counts only the padding and the icon, 28 + 20 = 48, so a long title does not force its row
// wider.
QSize DocActBtn::minimumSizeHint() const
{
    const DocExtrasStyle &st = docExtrasStyle();
    return QSize(int(2 * st.actPad + st.actIcon), int(st.actHeight));
}

void DocActBtn::paintEvent(QPaintEvent *)
{
    const DocExtrasStyle &st = docExtrasStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    LiftFill::paintLift(p, rect(), Kit::CAPSULE, hovered() && !isDisabled ? st.hoverBrighten : 0);

    const QFont font = Kit::font(titleSize(), st.actTitleWeight);
    const qreal room = width() - 2 * st.actPad - st.actIcon - st.actGap;
    // Cut with the already shrunk font, so it changes only titles too long at the smallest size. A
    // negative room counts as 0.
    const QString text = Kit::elide(I18n::t(source), font, std::max<qreal>(0, room));
    const qreal textW = Kit::textWidth(text, font);
    const qreal total = st.actIcon + st.actGap + textW;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // textW is measured after the cut, so the visible group is what gets centred. At width 156
    // with a text of 60, the group is 88 wide, the icon starts at 34 and the text at 62.
    const qreal start = (width() - total) / 2;
    // Icon first in reading order.
    const QRectF iconLogical(start, (height() - st.actIcon) / 2, st.actIcon, st.actIcon);
    const QRectF textLogical(start + st.actIcon + st.actGap, 0, textW, height());
    const QColor ink = labelColor();
    Kit::paintIcon(p, glyph, Kit::mirrored(iconLogical, width(), rtl), ink, false);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(Kit::mirrored(textLogical, width(), rtl), Qt::AlignCenter, text);
}
