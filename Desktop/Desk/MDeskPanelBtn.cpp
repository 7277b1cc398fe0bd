/*
 * Paints a button that centres its optional icon and translated title as one group on a rounded
 * fill. Two flags choose the colours, and blue outranks danger. Positions are worked out left to
 * right and mirrored for a right-to-left layout.
 */
#include "Desktop/Desk/MDeskPanelBtn.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>
#include <QtMath>

namespace {
struct PanelBtnStyle
{
    int height = 30;
    qreal gap = 7;
    qreal icon = 14;
    qreal radius = 7;
    Type::Face text = Type::deskBody.at(Type::SEMIBOLD);
    qreal sidePad = 10;
};
const PanelBtnStyle PANELBTN;
} // namespace

MDeskPanelBtn::MDeskPanelBtn(const QString &title, bool blue, bool danger, std::optional<IconDef> icon,
                             std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent), source(title), isBlue(blue), isDanger(danger), glyph(std::move(icon))
{
    // Reached with Tab; a click does not take the focus.
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(PANELBTN.height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Kit::speak(this, title);
    // The handler holds its own copy of the action, and an empty one makes the click do nothing.
    connect(this, &QAbstractButton::clicked, this, [action] {
        if (action)
            action();
    });
}

QColor MDeskPanelBtn::inkColor() const
{
    if (isBlue)
        return W::c().white;
    return isDanger ? W::c().danger : W::c().ink;
}

// Differs from the title's colour only on a plain button, where the icon is subdued.
QColor MDeskPanelBtn::iconColor() const
{
    if (isBlue)
        return W::c().white;
    return isDanger ? W::c().danger : W::c().sub;
}

// Danger alone keeps the plain fill and shows only in the title and icon.
QColor MDeskPanelBtn::fillColor() const
{
    return isBlue ? W::c().deskBlue : W::c().deskFill;
}

// A title of 60 with an icon asks for 60 + 21 + 20 = 101.
QSize MDeskPanelBtn::sizeHint() const
{
    qreal w = Kit::textWidth(I18n::t(source), Kit::font(PANELBTN.text));
    if (glyph)
        w += PANELBTN.icon + PANELBTN.gap;
    return QSize(qCeil(w + 2 * PANELBTN.sidePad), PANELBTN.height);
}

QSize MDeskPanelBtn::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the button; the title is then elided.
    return QSize(0, PANELBTN.height);
}

void MDeskPanelBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    p.fillPath(Kit::rounded(QRectF(rect()), PANELBTN.radius), fillColor());
    const QFont f = Kit::font(PANELBTN.text);
    const qreal lead = glyph ? PANELBTN.icon + PANELBTN.gap : 0;
    // Clamped, as a button narrower than its padding would give negative room.
    const qreal room = qMax<qreal>(0, width() - 2 * PANELBTN.sidePad - lead);
    const QString title = Kit::elide(I18n::t(source), f, room);
    const qreal tw = qMin(Kit::textWidth(title, f), room);
    // At width 200 with an icon and a title of 60, x is (200 - 21 - 60) / 2 = 59.5; the title
    // starts at 80.5 and ends at 140.5, leaving 59.5 on both sides.
    qreal x = (width() - lead - tw) / 2;
    if (glyph) {
        const QRectF icon = Kit::mirrored(QRectF(x, (height() - PANELBTN.icon) / 2, PANELBTN.icon, PANELBTN.icon),
                                          width(), rtl);
        Kit::paintIcon(p, *glyph, icon, iconColor(), false);
        x += lead;
    }
    p.setFont(f);
    p.setPen(inkColor());
    p.drawText(Kit::mirrored(QRectF(x, 0, tw + 1, height()), width(), rtl), Qt::AlignCenter, title);
}
