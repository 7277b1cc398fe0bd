/*
 * Measures and paints a small capsule with translated text, both as a widget and as static
 * functions that other painters can call without creating one. sizeFor() gives the natural size,
 * paint() places a chip of that size in a box, and the widget's own painting and size hint go
 * through the same two, so both forms look alike.
 */
#include "Desktop/Desk/MDeskChip.h"

#include "Core/data/I18n.h"
#include "Desktop/Style/Color.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Style/Palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {
struct ChipStyle
{
    Type::Face face = Type::deskSmall.at(Type::SEMIBOLD);
    qreal pad = 8;
    qreal height = 18;
};
const ChipStyle CHIP;

struct ToneColors
{
    Color text;
    Color fill;
};

const ToneColors &colorsOf(Tone tone)
{
    // Each pair is taken from the palette on the first call and kept for later ones.
    static const ToneColors good{W::c().deskGoodInk, W::c().deskGoodFill};
    static const ToneColors warn{W::c().deskWarnInk, W::c().deskWarnFill};
    static const ToneColors crit{W::c().deskCritInk, W::c().deskCritFill};
    static const ToneColors plain{W::c().deskPlainInk, W::c().deskPlainFill};
    static const ToneColors info{W::c().deskInfoInk, W::c().deskInfoFill};
    switch (tone) {
    case Tone::good:
        return good;
    case Tone::warn:
        return warn;
    case Tone::crit:
        return crit;
    case Tone::plain:
        return plain;
    case Tone::info:
        return info;
    }
    return plain;
}
} // namespace

MDeskChip::MDeskChip(const QString &text, Tone tone, QWidget *parent) : QWidget(parent), source(text), kind(tone)
{
    // Registration is by class name, so the static makes it happen with the first chip only; the
    // function given reads the text of whichever chip it is asked about.
    static const bool spoken =
        (KitAccess::speakAs("MDeskChip", [](const QWidget *w) { return I18n::t(static_cast<const MDeskChip *>(w)->text()); }), true);
    Q_UNUSED(spoken);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor MDeskChip::textColor(Tone tone)
{
    return colorsOf(tone).text;
}

QColor MDeskChip::fillColor(Tone tone)
{
    return colorsOf(tone).fill;
}

QSizeF MDeskChip::sizeFor(const QString &text)
{
    // Measured on the translated text, so the width depends on the language: 30 of text gives 30 +
    // 2 × 8 = 46 by 18.
    return QSizeF(Kit::textWidth(I18n::t(text), Kit::font(CHIP.face)) + 2 * CHIP.pad, CHIP.height);
}

void MDeskChip::paint(QPainter &p, const QRectF &box, const QString &text, Tone tone, bool rtl, bool trailing)
{
    const QSizeF s = sizeFor(text);
    // Right is chosen for the leading edge in a right-to-left layout or the trailing edge in a
    // left-to-right one; the other two cases go left.
    const bool right = rtl != trailing;
    const qreal x = right ? box.right() - s.width() : box.left();
    const QRectF chip(x, box.center().y() - s.height() / 2, s.width(), s.height());
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(chip, Kit::CAPSULE), fillColor(tone));
    p.setFont(Kit::font(CHIP.face));
    p.setPen(textColor(tone));
    // Shaped once and kept: a table draws the same few chips row after row, frame
    // after frame.
    Kit::drawLine(p, chip, Qt::AlignCenter, I18n::t(text));
}

QSize MDeskChip::sizeHint() const
{
    const QSizeF s = sizeFor(source);
    // Rounded up, since rounding down could make the widget narrower than its capsule.
    return QSize(qCeil(s.width()), qCeil(s.height()));
}

QSize MDeskChip::minimumSizeHint() const
{
    return sizeHint();
}

void MDeskChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint(p, QRectF(rect()), source, kind, false);
}
