/*
 * Draws one line of text centred on a filled capsule and takes its size from that text. The
 * setters change the stored state and ask for a new layout, a new painting or both, and the size
 * and the painting read the text through the same function, so the measured label is the one
 * drawn.
 */
#include "Desktop/Notices/MCapsuleButton.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"

#include <QPainter>

#include <cmath>

MCapsuleButton::MCapsuleButton(const QString &text, qreal size, qreal w, const Color &f, const Color &i,
                               QSizeF padding, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), source(text), px(size), weight(w), fill(f), ink(i), pad(padding)
{
    setAction(std::move(action));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MCapsuleButton::setText(const QString &text)
{
    source = text;
    updateGeometry();
    update();
}

void MCapsuleButton::setWidth(qreal width)
{
    fixedWide = width;
    updateGeometry();
}

void MCapsuleButton::setColors(const Color &f, const Color &i)
{
    fill = f;
    ink = i;
    update();
}

void MCapsuleButton::setVerbatim(bool on)
{
    verbatim = on;
    updateGeometry();
    update();
}

QString MCapsuleButton::shown() const
{
    return verbatim ? source : I18n::t(source);
}

QFont MCapsuleButton::labelFont() const
{
    return Kit::font(px, weight);
}

QSize MCapsuleButton::sizeHint() const
{
    const QFontMetricsF fm(labelFont());
    // A fixed width replaces the padding across too: with 220 set the button is 220 wide for any
    // text, while the height is still the font's height plus twice the vertical padding. Fractions
    // round up, so the label is not cut.
    const qreal w = fixedWide > 0 ? fixedWide : Kit::textWidth(shown(), labelFont()) + 2 * pad.width();
    return {int(std::ceil(w)), int(std::ceil(fm.height() + 2 * pad.height()))};
}

void MCapsuleButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE), fill.now());
    p.setPen(ink.now());
    p.setFont(labelFont());
    p.drawText(QRectF(rect()), Qt::AlignCenter, shown());
}
