/*
 * Paints one alert as a clickable row whose measures come from one style constant. The row keeps
 * its texts as given; paintEvent() translates, measures and elides them on every paint, so no
 * layout has to be refreshed when the width changes. Boxes are worked out for left to right, then
 * flipped within the row's width for a right-to-left language.
 */
#include "Desktop/Background/MMenuAlertRow.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icon.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
struct AlertRowStyle
{
    qreal tile = 32;
    qreal gap = 10; // between the tile and the texts
    qreal tileRadius = 9;
    qreal glyph = 0.62; // of the tile
    qreal lineGap = 1;
    int width = 292;
    Type::Face title = Type::caption.at(Type::SEMIBOLD);
    Type::Face sub = Type::fine;
    Color glyphInk = W::c().white;
};
const AlertRowStyle ALERTROW;
} // namespace

// The icon is kept as a reference, so the IconDef passed in has to outlive the row.
MMenuAlertRow::MMenuAlertRow(const IconDef &icon, QColor first, QColor second, const QString &title,
                             const QString &sub, QWidget *parent)
    : MHandButton(parent), icon(icon), first(first), second(second), heading(title), line(sub)
{
    Kit::speak(this, title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize MMenuAlertRow::sizeHint() const
{
    return QSize(ALERTROW.width, int(ALERTROW.tile));
}

void MMenuAlertRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = Kit::rtlLang();
    const qreal tileSide = ALERTROW.tile;
    const QRectF tile = Kit::mirrored(QRectF(0, (height() - tileSide) / 2, tileSide, tileSide), width(), rtl);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, second);
    fill.setColorAt(1, first);
    p.fillPath(Kit::rounded(tile, ALERTROW.tileRadius), fill);
    const qreal glyph = tileSide * ALERTROW.glyph;
    Icon{icon, glyph, ALERTROW.glyphInk.now(), true}.paint(p, tile.center() - QPointF(glyph / 2, glyph / 2));

    const qreal textX = tileSide + ALERTROW.gap;
    const qreal textW = width() - textX;
    const QFont titleFont = Kit::font(ALERTROW.title);
    const QFont subFont = Kit::font(ALERTROW.sub);
    const qreal titleH = QFontMetricsF(titleFont).height();
    const qreal subH = QFontMetricsF(subFont).height();
    // Centres both lines as one block: in a 32-high row, lines of 15 and 13 start at (32 - 15 - 1
    // - 13) / 2 = 1.5, and the sub line at 17.5.
    const qreal top = (height() - titleH - ALERTROW.lineGap - subH) / 2;
    // AlignLeading follows the painter's layout direction, while the boxes follow rtlLang(); the
    // two must agree for the texts to start beside the tile.
    const Qt::Alignment side = Qt::AlignLeading | Qt::AlignVCenter;
    const QRectF titleBox = Kit::mirrored(QRectF(textX, top, textW, titleH), width(), rtl);
    const QRectF subBox = Kit::mirrored(QRectF(textX, top + titleH + ALERTROW.lineGap, textW, subH), width(), rtl);
    p.setFont(titleFont);
    p.setPen(W::c().ink.now());
    p.drawText(titleBox, side, Kit::elide(I18n::t(heading), titleFont, textW));
    p.setFont(subFont);
    p.setPen(W::c().sub.now());
    p.drawText(subBox, side, Kit::elide(I18n::t(line), subFont, textW));
}
