/*
 * Draws a small status capsule whose tone picks the text colour, the fill and the font weight. The
 * chip keeps the untranslated text and translates it whenever it is measured, painted or spoken.
 * Measuring and painting share font(), so the size asked for matches the words drawn.
 */
#include "Desktop/Security/MChip.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/SecKit.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
struct ChipStyle
{
    qreal size = 10.625;
    qreal padX = 9;
    qreal padY = 3;
};
const ChipStyle CHIP;
} // namespace

MChip::MChip(const QString &text, MChipTone tone, QWidget *parent) : QWidget(parent), source(text), kind(tone)
{
    // The static makes the registration run once, when the first chip is built; the comma
    // expression drops the call's result and stores true.
    static const bool spoken =
        (KitAccess::speakAs("MChip", [](const QWidget *w) { return I18n::t(static_cast<const MChip *>(w)->text()); }), true);
    Q_UNUSED(spoken);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

Color MChip::textColor() const
{
    switch (kind) {
    case MChipTone::own: return W::c().ok;
    case MChipTone::wait: return W::c().warn;
    case MChipTone::crit: return W::c().danger;
    case MChipTone::plain: return W::c().sub;
    case MChipTone::new_: return W::c().accent;
    }
    // Reached only by a value outside the enum, since each tone returns above.
    return {};
}

Color MChip::fillColor() const
{
    switch (kind) {
    case MChipTone::own: return W::c().chipOwn;
    case MChipTone::wait: return W::c().chipWait;
    case MChipTone::crit: return W::c().chipCrit;
    case MChipTone::plain: return SecKit::TINT_GREY().wash;
    case MChipTone::new_: return W::c().chosenFill;
    }
    return {};
}

qreal MChip::weight() const
{
    return kind == MChipTone::plain ? 500 : 600;
}

QFont MChip::font() const
{
    return Kit::font(CHIP.size, weight());
}

QSize MChip::sizeHint() const
{
    const QFontMetricsF m(font());
    // Text size is rounded up before the padding is added so that no glyph is cut: words 30.2 wide
    // and 12.4 high give 31 + 18 = 49 by 13 + 6 = 19.
    return QSizeF(std::ceil(m.horizontalAdvance(I18n::t(source))) + 2 * CHIP.padX,
                  std::ceil(m.height()) + 2 * CHIP.padY)
        .toSize();
}

void MChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE), fillColor().now());
    p.setFont(font());
    p.setPen(textColor().now());
    p.drawText(QRectF(rect()), Qt::AlignCenter, I18n::t(source));
}
