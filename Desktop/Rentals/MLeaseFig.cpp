#include "Desktop/Rentals/MLeaseFig.h"

#include "Core/data/Money.h"
#include "Core/ui/rentals/LeasePaneLogic.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Style/RubikFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

MLeaseFig::MLeaseFig(const Decimal &amount, const Sizes &sizes, qreal w, const Color &color, QWidget *parent)
    : QWidget(parent), words(money(amount, u"ILS")), sizes(sizes), weight(w), ink(color)
{
    // Heard whole, in its own direction, where its runs would be heard as a sign
    // and two numbers.
    static const bool spoken =
        (KitAccess::speakAs("MLeaseFig", [](const QWidget *w) { return static_cast<const MLeaseFig *>(w)->spoken(); }), true);
    Q_UNUSED(spoken);
    const LeaseFig parts = leaseFig(amount);
    whole = parts.whole;
    fraction = parts.fraction;
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLayoutDirection(Qt::LeftToRight);
}

QList<std::pair<QString, qreal>> MLeaseFig::pieces() const
{
    const qreal big = RubikFont::pageSize(sizes.big);
    const qreal small = RubikFont::pageSize(sizes.small);
    QList<std::pair<QString, qreal>> out{{QStringLiteral("₪ "), small}, {whole, big}};
    if (!fraction.isEmpty())
        out.append({fraction, small});
    return out;
}

QSize MLeaseFig::sizeHint() const
{
    qreal width = 0;
    for (const auto &[text, px] : pieces())
        width += Kit::tabularWidth(text, Kit::font(px, weight));
    const qreal tall = QFontMetricsF(Kit::font(RubikFont::pageSize(sizes.big), weight)).height();
    return QSize(qCeil(width), qMax(sizes.height, qCeil(tall)));
}

void MLeaseFig::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setPen(QColor(ink));
    // The whole shekels centred in the figure's height; the small runs on their baseline.
    const QFontMetricsF big(Kit::font(RubikFont::pageSize(sizes.big), weight));
    const qreal baseline = (height() - big.height()) / 2 + big.ascent();
    qreal x = 0;
    for (const auto &[text, px] : pieces()) {
        const QFont f = Kit::font(px, weight);
        const QFontMetricsF fm(f);
        const QRectF line(x, baseline - fm.ascent(), Kit::tabularWidth(text, f), fm.height());
        Kit::drawTabular(p, x, line, text, f);
        x += line.width();
    }
}
