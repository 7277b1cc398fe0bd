/*
 * Draws a money amount on one line with its decimal part smaller. pieces() splits the text and
 * gives each part its pixel size; sizeHint() measures those same pieces and paintEvent() draws
 * them, so the reserved width matches the drawing.
 */
#include "Desktop/Components/AgorotAmount.h"

#include "Core/data/Money.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {
struct AgorotStyle
{
    qreal agorot = 0.45;
};
const AgorotStyle AGOROT;
} // namespace

AgorotAmount::AgorotAmount(const QString &text, qreal size, qreal w, QWidget *parent)
    : QWidget(parent), source(text), nominal(size), weight(w)
{
    // A reader hears the figure whole, its agorot with it.
    static const bool spoken =
        (KitAccess::speakAs("AgorotAmount", [](const QWidget *w) { return static_cast<const AgorotAmount *>(w)->text(); }), true);
    // The static's initialiser runs once, with the first amount built, so the reader function is
    // registered a single time for the class.
    Q_UNUSED(spoken);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLayoutDirection(Qt::LeftToRight);
}

void AgorotAmount::setText(const QString &text)
{
    if (text == source)
        return;
    source = text;
    // The size policy is fixed, so the layout must ask for the new width before the text is
    // repainted.
    updateGeometry();
    update();
    KitAccess::announceWords(this);
}

qreal AgorotAmount::mainSize() const
{
    return RubikFont::pageSize(nominal);
}

qreal AgorotAmount::agorotSize() const
{
    // For a nominal 22, 9.9 goes into pageSize().
    return RubikFont::pageSize(nominal * AGOROT.agorot);
}

QList<std::pair<QString, qreal>> AgorotAmount::pieces() const
{
    const auto split = agorotSplit(source);
    if (!split)
        return {{source, mainSize()}};
    QList<std::pair<QString, qreal>> out{{split->head, mainSize()}, {split->agorot, agorotSize()}};
    // The tail is whatever follows the decimals; an empty one adds no piece.
    if (!split->tail.isEmpty())
        out.append({split->tail, mainSize()});
    return out;
}

QSize AgorotAmount::sizeHint() const
{
    // Rounded up so no fraction of a pixel is cut; the height comes from the larger size.
    return QSize(qCeil(Kit::runsWidth(pieces(), weight)), qCeil(QFontMetricsF(Kit::font(mainSize(), weight)).height()));
}

QSize AgorotAmount::minimumSizeHint() const
{
    return sizeHint();
}

void AgorotAmount::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setPen(QColor(ink));
    // Every piece sits on the baseline of the large text.
    Kit::drawRuns(p, pieces(), mainSize(), weight, height());
}

void AgorotAmount::setColor(const Color &color)
{
    ink = color;
    update();
}
