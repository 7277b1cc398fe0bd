/*
 * Draws a short translated text on a tinted capsule, either as a widget of its own or straight
 * onto another widget's painter. The widget's size hint and paintEvent go through the same sizeFor
 * and paint that a caller with only a painter uses, so both forms measure and look alike. A tone
 * picks a pair of text and fill colours, each with a light and a dark value.
 */
#include "Mac/DeskTable/MDeskChip.h"

#include "Core/data/I18n.h"
#include "Mac/Color.h"
#include "Mac/Components/Kit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {
struct ChipStyle
{
    qreal size = 11, weight = 600;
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
    // Built on the first call and kept for the life of the program, so the returned references
    // stay valid.
    static const ToneColors good{Color::dyn(0xFF17723C, 0xFF7FDC9F), Color::dyn(0xFFE2F4E8, 0xFF183B26)};
    static const ToneColors warn{Color::dyn(0xFFB4410F, 0xFFFFB27A), Color::dyn(0xFFFDEBDD, 0xFF4A2A15)};
    static const ToneColors crit{Color::dyn(0xFFB3261E, 0xFFFF9C94), Color::dyn(0xFFFCE4E2, 0xFF4A1F1C)};
    static const ToneColors plain{Color::dyn(0xFF55555C, 0xFFC4C4CC), Color::dyn(0xFFEBEBEF, 0xFF34343A)};
    static const ToneColors info{Color::dyn(0xFF1F5FB0, 0xFF9CC3F5), Color::dyn(0xFFE1ECFA, 0xFF1C2E47)};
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
    // Reached only by a value outside the listed cases.
    return plain;
}
} // namespace

MDeskChip::MDeskChip(const QString &text, Tone tone, QWidget *parent) : QWidget(parent), source(text), kind(tone)
{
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
    // Measures the translation, not the source text, because paint draws the translation.
    return QSizeF(Kit::textWidth(I18n::t(text), Kit::font(CHIP.size, CHIP.weight)) + 2 * CHIP.pad, CHIP.height);
}

void MDeskChip::paint(QPainter &p, const QRectF &box, const QString &text, Tone tone, bool rtl, bool trailing)
{
    const QSizeF s = sizeFor(text);
    // The right edge is used when exactly one flag is set: a trailing chip in a right-to-left row
    // gives true != true, so it goes left.
    const bool right = rtl != trailing;
    const qreal x = right ? box.right() - s.width() : box.left();
    const QRectF chip(x, box.center().y() - s.height() / 2, s.width(), s.height());
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(chip, 999), fillColor(tone));
    p.setFont(Kit::font(CHIP.size, CHIP.weight));
    p.setPen(textColor(tone));
    p.drawText(chip, Qt::AlignCenter, I18n::t(text));
}

QSize MDeskChip::sizeHint() const
{
    const QSizeF s = sizeFor(source);
    // Rounded up so a fractional width is not cut: 57.2 becomes 58.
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
