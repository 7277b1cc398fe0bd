/*
 * Paints one line of text centred on a capsule and reports the size that this text and its padding
 * need, using the same font for measuring and drawing.
 */
#include "Desktop/Docs/DiChip.h"

#include "Desktop/Docs/DocExtrasStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

DiChip::DiChip(const QString &text, QWidget *parent) : QWidget(parent), source(text)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize DiChip::sizeHint() const
{
    const DocExtrasStyle &st = docExtrasStyle();
    const QFont font = Kit::font(st.chipText, Type::REGULAR);
    const QFontMetricsF fm(font);
    // Rounded up so the text is not squeezed by a fraction of a pixel: a text 41.3 wide with 10 on
    // each side gives 61.3, so 62.
    return QSize(int(std::ceil(Kit::textWidth(source, font) + 2 * st.chipPadH)),
                 int(std::ceil(fm.height() + 2 * st.chipPadV)));
}

void DiChip::paintEvent(QPaintEvent *)
{
    const DocExtrasStyle &st = docExtrasStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setPen(Qt::NoPen);
    p.setBrush(st.chipWash.now());
    p.drawPath(Kit::rounded(rect(), Kit::CAPSULE));
    p.setFont(Kit::font(st.chipText, Type::REGULAR));
    p.setPen(W::c().ok.now());
    p.drawText(rect(), Qt::AlignCenter, source);
}
