/*
 * Paints one fixed design, a tile with a word or an icon, around the centre of the widget and lets
 * the painter's scale fit it to the box. Kind, side and scale are set at construction, and
 * paintEvent() picks the drawing from the kind.
 */
#include "Desktop/Integrations/MAddonMark.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QPainter>
#include <QtMath>

namespace {

struct MarkStyle
{
    qreal tile = 40;
    qreal radius = 11;
    qreal icon = 22;
    Type::Face word = Type::deskTitle.at(Type::BOLD);
};

const MarkStyle MARK;

} // namespace

MAddonMark::MAddonMark(QString kind, QWidget *parent) : MAddonMark(std::move(kind), MARK.tile, 1, parent)
{
}

MAddonMark::MAddonMark(QString kind, qreal box, qreal scale, QWidget *parent)
    : QWidget(parent), what(std::move(kind)), side(box), scale(scale)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLayoutDirection(Qt::LeftToRight);
}

QSize MAddonMark::sizeHint() const
{
    // Rounded up so a fractional side keeps its last part: 28.5 asks for 29. With the fixed size
    // policy, this is the size a layout gives.
    return QSize(qCeil(side), qCeil(side));
}

void MAddonMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    // The move to the middle comes first, or the scale would shrink that offset too. The tile then
    // runs from -20 to 20, and a scale of 0.75 makes it 30 wide about the same centre.
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(scale, scale);
    const QRectF tile(-MARK.tile / 2, -MARK.tile / 2, MARK.tile, MARK.tile);
    const QRectF glyph(-MARK.icon / 2, -MARK.icon / 2, MARK.icon, MARK.icon);
    const auto word = [&](const QString &text, const Color &ink, const Color &fill) {
        p.fillPath(Kit::rounded(tile, MARK.radius), fill.now());
        p.setPen(ink.now());
        p.setFont(Kit::font(MARK.word));
        p.drawText(tile, Qt::AlignCenter, text);
    };
    if (what == u"woo") {
        word(QStringLiteral("Woo"), W::c().white, W::c().markWoo);
    } else if (what == u"wix") {
        word(QStringLiteral("Wix"), W::c().ink, W::c().soft);
    } else if (what == u"zap") {
        p.fillPath(Kit::rounded(tile, MARK.radius), W::c().markZapTile.now());
        Kit::paintIcon(p, Icons::Bolt(), glyph, W::c().markZapInk.now(), false);
    } else {
        p.fillPath(Kit::rounded(tile, MARK.radius), W::c().markBagTile.now());
        Kit::paintIcon(p, Icons::BxBag(), glyph, W::c().markBagInk.now(), false);
    }
}
