/*
 * Shows a short translated status text inside a capsule outline, coloured by its tone. Size and
 * painting use the same font and translation, so a new text needs a new layout, while a new tone
 * needs only a repaint.
 */
#include "Desktop/Components/MPill.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>
#include <QtMath>

namespace {
struct PillStyle
{
    Type::Face text = Type::footnote;
    // The padding is added to this, so the pill stands 20 + 2 × 4 = 28 high.
    qreal height = 20;
    qreal padV = 4;
    qreal padH = 10;
    qreal outline = 1;
};
const PillStyle PILL;
} // namespace

MPill::MPill(const QString &text, Tone tone, QWidget *parent) : QWidget(parent), source(text), kind(tone)
{
    static const bool spoken =
        (KitAccess::speakAs("MPill", [](const QWidget *w) { return I18n::t(static_cast<const MPill *>(w)->text()); }), true);
    Q_UNUSED(spoken);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MPill::setText(const QString &text)
{
    // Setting the same text again stops here, so a reader is not told it twice.
    if (text == source)
        return;
    source = text;
    updateGeometry();
    update();
    // Comes after the new text is stored, since the speaker registered in the constructor reads
    // text().
    KitAccess::announceWords(this);
}

void MPill::setTone(Tone tone)
{
    kind = tone;
    update();
}

QColor MPill::textColor() const
{
    switch (kind) {
    case Tone::good:
        return W::c().ok;
    case Tone::warn:
        return W::c().warn;
    case Tone::crit:
        return W::c().danger;
    case Tone::plain:
        return W::c().sub;
    case Tone::info:
        return W::c().accent;
    }
    // Reached only by a value outside the listed tones, which is coloured as plain.
    return W::c().sub;
}

QSize MPill::sizeHint() const
{
    const qreal w = Kit::textWidth(I18n::t(source), Kit::font(PILL.text));
    // Rounded up to whole pixels: a text 40.3 wide gives 60.3, so 61.
    return QSize(qCeil(w + 2 * PILL.padH), qCeil(PILL.height + 2 * PILL.padV));
}

QSize MPill::minimumSizeHint() const
{
    return sizeHint();
}

void MPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setFont(Kit::font(PILL.text));
    p.setPen(textColor());
    Kit::drawLine(p, QRectF(rect()), Qt::AlignCenter, I18n::t(source));
    Kit::strokeRounded(p, QRectF(rect()), Kit::CAPSULE, PILL.outline, W::c().stroke, true);
}
