/*
 * Measures and paints a one-line action row, an icon and a title, and leaves clicks, keys and
 * focus to MHandButton. The constructor hands the action to that base, and one style constant
 * feeds both the size hint and the painting, so the two use the same distances. The title is kept
 * as given and translated at each measure and each paint.
 */
#include "Desktop/Components/MGroupAction.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/HoverRow.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>

#include <cmath>

namespace {
struct GroupActionStyle
{
    int side = 16;
    int vertical = 12;
    int gap = 10;
    int iconFrame = 40;
    qreal icon = 20;
    Type::Face label = Type::body.at(Type::SEMIBOLD);
    qreal hoverRadius = 0; // the hover fills the row's rectangle
};
const GroupActionStyle GROUP_ACTION;
} // namespace

MGroupAction::MGroupAction(const QString &title, const IconDef &icon, bool crit, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), source(title), glyph(icon), crit(crit)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAction(std::move(action));
    Kit::speak(this, title);
    // The same hover as a row with an action, easing in and out with it.
    hoverRow(this, GROUP_ACTION.hoverRadius, W::c().rowPress);
}

QSize MGroupAction::sizeHint() const
{
    const QFontMetricsF fm(Kit::font(GROUP_ACTION.label));
    // The taller of the text line and the icon sets the height: beside a line of 18 the icon's 20
    // counts, and 20 + 2 × 12 gives 44.
    const qreal h = std::max<qreal>(fm.height(), GROUP_ACTION.icon) + 2 * GROUP_ACTION.vertical;
    const qreal w = 2 * GROUP_ACTION.side + GROUP_ACTION.iconFrame + GROUP_ACTION.gap + Kit::textWidth(I18n::t(source), Kit::font(GROUP_ACTION.label));
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

QSize MGroupAction::minimumSizeHint() const
{
    // The title's width is left out because painting elides it.
    return QSize(2 * GROUP_ACTION.side + GROUP_ACTION.iconFrame, sizeHint().height());
}

void MGroupAction::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QColor ink = crit ? QColor(W::c().danger) : QColor(W::c().accent);
    // Positions are worked out left to right and then mirrored when needed: the frame spans 16 to
    // 56, with the icon centred in it from 26 to 46.
    const QRectF frame = Kit::mirrored(QRectF(GROUP_ACTION.side, 0, GROUP_ACTION.iconFrame, height()), width(), rtl);
    Kit::paintIcon(p, glyph,
                   QRectF(frame.center().x() - GROUP_ACTION.icon / 2, frame.center().y() - GROUP_ACTION.icon / 2, GROUP_ACTION.icon,
                          GROUP_ACTION.icon),
                   ink, false);
    const qreal textX = GROUP_ACTION.side + GROUP_ACTION.iconFrame + GROUP_ACTION.gap;
    const QRectF text = Kit::mirrored(QRectF(textX, 0, width() - textX - GROUP_ACTION.side, height()), width(), rtl);
    p.setFont(Kit::font(GROUP_ACTION.label));
    p.setPen(ink);
    p.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // The side is already chosen from rtl, so AlignAbsolute keeps Qt from swapping it a second
    // time.
    Kit::drawLine(p, text, int(Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute),
                  Kit::elide(I18n::t(source), Kit::font(GROUP_ACTION.label), text.width()));
}
