#include "Desktop/Components/MAmount.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Style/RubikFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

MAmount::MAmount(const QString &text, qreal size, qreal w, const Color &color, QWidget *parent)
    : QWidget(parent), source(text), nominal(size), weight(w), ink(color)
{
    // A reader hears the figure as it is shown, with its currency and sign.
    static const bool spoken = (KitAccess::speakAs("MAmount", [](const QWidget *w) { return static_cast<const MAmount *>(w)->text(); }), true);
    Q_UNUSED(spoken);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MAmount::setText(const QString &text)
{
    if (text == source)
        return;
    // An amount of the same width (a price's digits changed) needs no new layout:
    // asking for one would lay out again every row of the list holding it.
    const QSize before = sizeHint();
    source = text;
    if (sizeHint() != before)
        updateGeometry();
    update();
    KitAccess::announceWords(this);
}

qreal MAmount::textSize() const
{
    return RubikFont::pageSize(nominal);
}

QFont MAmount::textFont() const
{
    return Kit::font(textSize(), weight);
}

QSize MAmount::sizeHint() const
{
    const QFont f = textFont();
    return QSize(qCeil(Kit::tabularWidth(source, f)), qCeil(QFontMetricsF(f).height()));
}

QSize MAmount::minimumSizeHint() const
{
    return sizeHint();
}

void MAmount::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setPen(QColor(ink));
    Kit::drawTabular(p, 0, QRectF(rect()), source, textFont());
}
