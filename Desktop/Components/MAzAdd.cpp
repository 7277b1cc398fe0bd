/*
 * Paints a full-width action row, an icon and a label in one colour, and leaves the click to its
 * button base and the hover to hoverRow. The label is kept as source text and translated whenever
 * it is measured or painted. sizeHint and paintEvent build on the same style fields, so a change
 * to one sum needs the same change in the other.
 */
#include "Desktop/Components/MAzAdd.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/HoverRow.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>

#include <cmath>

namespace {
struct AzAddStyle
{
    int side = 16;
    int vertical = 12;
    int gap = 10;
    int iconFrame = 40;
    qreal icon = 20;
    Type::Face label = Type::body.at(Type::SEMIBOLD);
    qreal hoverRadius = 0; // the hover fills the row's rectangle
};
const AzAddStyle AZADD;
} // namespace

MAzAdd::MAzAdd(const QString &title, const IconDef &icon, bool crit, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), source(title), glyph(icon), crit(crit)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAction(std::move(action));
    setAccessibleName(I18n::t(title));
    // The same hover as a row with an action, easing in and out with it.
    hoverRow(this, AZADD.hoverRadius, W::c().rowPress);
}

QSize MAzAdd::sizeHint() const
{
    const QFontMetricsF fm(Kit::font(AZADD.label));
    // The taller of text and icon sets the height: a label 17 high yields to the icon of 20,
    // giving 20 + 24 = 44.
    const qreal h = std::max<qreal>(fm.height(), AZADD.icon) + 2 * AZADD.vertical;
    const qreal w = 2 * AZADD.side + AZADD.iconFrame + AZADD.gap + Kit::textWidth(I18n::t(source), Kit::font(AZADD.label));
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

QSize MAzAdd::minimumSizeHint() const
{
    // Room for the icon frame and sides only, 72 wide; the label is elided when space is short.
    return QSize(2 * AZADD.side + AZADD.iconFrame, sizeHint().height());
}

void MAzAdd::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QColor ink = crit ? QColor(W::c().danger) : QColor(W::c().accent);
    const QRectF frame = Kit::mirrored(QRectF(AZADD.side, 0, AZADD.iconFrame, height()), width(), rtl);
    Kit::paintIcon(p, glyph,
                   QRectF(frame.center().x() - AZADD.icon / 2, frame.center().y() - AZADD.icon / 2, AZADD.icon,
                          AZADD.icon),
                   ink, false);
    const qreal textX = AZADD.side + AZADD.iconFrame + AZADD.gap;
    // Positions are worked out left to right, then mirrored. In a row 300 wide the label starts at
    // 66 and is 218 wide; right to left it spans 16 to 234.
    const QRectF text = Kit::mirrored(QRectF(textX, 0, width() - textX - AZADD.side, height()), width(), rtl);
    p.setFont(Kit::font(AZADD.label));
    p.setPen(ink);
    p.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // AlignAbsolute keeps Qt from swapping left and right again under the painter's right-to-left
    // direction.
    Kit::drawLine(p, text, int(Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute),
                  Kit::elide(I18n::t(source), Kit::font(AZADD.label), text.width()));
}
