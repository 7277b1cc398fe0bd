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
    const qreal tall = QFontMetricsF(Kit::font(RubikFont::pageSize(sizes.big), weight)).height();
    return QSize(qCeil(Kit::runsWidth(pieces(), weight)), qMax(sizes.height, qCeil(tall)));
}

void MLeaseFig::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setPen(QColor(ink));
    // The small runs on the baseline of the whole shekels, centred in the figure's height.
    Kit::drawRuns(p, pieces(), RubikFont::pageSize(sizes.big), weight, height());
}
