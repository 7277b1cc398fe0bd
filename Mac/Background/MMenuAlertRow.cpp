/*
 * Paints an alert row: a gradient tile with a white icon, then a title over a subtitle. The
 * constructor keeps the source texts; each paint translates them, lays the row out from left to
 * right and mirrors the boxes for a right-to-left language.
 */
#include "Mac/Background/MMenuAlertRow.h"

#include "Core/data/I18n.h"
#include "Mac/Components/Kit.h"
#include "Mac/Palette.h"
#include "Shared/Icon.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr qreal TILE = 32;
constexpr qreal GAP = 10;
} // namespace

MMenuAlertRow::MMenuAlertRow(const IconDef &icon, QColor first, QColor second, const QString &title,
                             const QString &sub, QWidget *parent)
    : MHandButton(parent), icon(icon), first(first), second(second), heading(title), line(sub)
{
    setAccessibleName(I18n::t(title));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize MMenuAlertRow::sizeHint() const
{
    return QSize(292, int(TILE));
}

void MMenuAlertRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = Kit::rtlLang();
    const QRectF tile = Kit::mirrored(QRectF(0, (height() - TILE) / 2, TILE, TILE), width(), rtl);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, second);
    fill.setColorAt(1, first);
    p.fillPath(Kit::rounded(tile, 9), fill);
    // The glyph is 19.84 wide, so starting half of that before the tile's centre leaves 6.08 free
    // on each side.
    const qreal glyph = TILE * 0.62;
    Icon{icon, glyph, Qt::white, true}.paint(p, tile.center() - QPointF(glyph / 2, glyph / 2));

    const qreal textX = TILE + GAP;
    // The text runs to the row's far edge: at the hinted width of 292 it starts at 42 and gets
    // 250, and longer text is elided.
    const qreal textW = width() - textX;
    const QFont titleFont = Kit::font(11.73, 600);
    const QFont subFont = Kit::font(10.795, 400);
    const qreal titleH = QFontMetricsF(titleFont).height();
    const qreal subH = QFontMetricsF(subFont).height();
    // Both lines and the 1 between them are centred as one block: heights of 14 and 13 in a row of
    // 32 put the top at 2.
    const qreal top = (height() - titleH - 1 - subH) / 2;
    const Qt::Alignment side = Qt::AlignLeading | Qt::AlignVCenter;
    const QRectF titleBox = Kit::mirrored(QRectF(textX, top, textW, titleH), width(), rtl);
    const QRectF subBox = Kit::mirrored(QRectF(textX, top + titleH + 1, textW, subH), width(), rtl);
    p.setFont(titleFont);
    p.setPen(W::c().ink.now());
    p.drawText(titleBox, side, Kit::elide(I18n::t(heading), titleFont, textW));
    p.setFont(subFont);
    p.setPen(W::c().sub.now());
    p.drawText(subBox, side, Kit::elide(I18n::t(line), subFont, textW));
}
