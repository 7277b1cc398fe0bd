/*
 * Draws monthly income as bars, with receipts beside them when given, and a tip for the month
 * under the pointer. The series are set at construction, and the geometry is worked out anew from
 * them and the widget's size for each paint, mouse move and tip, so a resize leaves nothing stale.
 * Mouse events change the hovered month through setHover, which asks for a repaint, and paintEvent
 * draws the tip last. The same tip text also serves as the chart's spoken description.
 */
#include "Desktop/Clients/MClientChart.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/home/HomeRules.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Style/Palette.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>

const MClientChart::Style &MClientChart::style()
{
    static const Style s;
    return s;
}

// The lists are matched by index, month i with income i and receipt i. A list shorter than months
// is allowed: the missing values get no bar.
MClientChart::MClientChart(QList<YearMonth> months, QList<Decimal> income, std::optional<QList<Decimal>> receipts,
                           QWidget *parent)
    : QWidget(parent), months(std::move(months)), income(std::move(income)), receipts(std::move(receipts))
{
    // The static's initialiser registers the spoken text once per process, when the first chart is
    // made. The cast relies on the registered name standing for charts of this class.
    static const bool spoken = (KitAccess::speakAs("MClientChart",
                                                   [](const QWidget *w) { return static_cast<const MClientChart *>(w)->spokenMonths(); }),
                                true);
    Q_UNUSED(spoken);
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // no tip.
    setMouseTracking(true);
    // Months run from left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    setMinimumHeight(int(style().top + style().bottom + style().plotLeast));
}

// Rounds up to the first listed factor times a power of ten that is not below x. 3200 has
// magnitude 1000, and 3 is too small, so the step is 4000; 8000 is above 7.5 times 1000 and gets
// 10000. Zero or less gives 1.
double MClientChart::niceStep(double x)
{
    const double magnitude = x > 0 ? std::pow(10.0, std::floor(std::log10(x))) : 1.0;
    static constexpr std::array<double, 8> factors{1, 1.5, 2, 2.5, 3, 4, 5, 7.5};
    for (double f : factors) {
        if (f * magnitude >= x)
            return f * magnitude;
    }
    return 10 * magnitude;
}

// Thousands are rounded to whole K: 12400 reads 12K and 1250000 reads 1,250K, with the same
// grouping in every interface language. Below 1000 the plain rounded number is shown.
QString MClientChart::k(double v)
{
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    if (v >= 1000)
        return us.toString(qint64(std::round(v / 1000))) + u'K';
    return QString::number(qint64(std::round(v)));
}

// Doubles serve the geometry; the amounts in the tip are printed from the decimals themselves.
QList<double> MClientChart::incomeNumbers() const
{
    QList<double> out;
    out.reserve(income.size());
    for (const Decimal &d : income)
        out.append(HomeRules::toDouble(d));
    return out;
}

QList<double> MClientChart::receiptsNumbers() const
{
    QList<double> out;
    // Empty both for no receipts and for an empty list. Code that must tell these apart, such as
    // the bar width, tests receipts itself.
    if (receipts) {
        for (const Decimal &d : *receipts)
            out.append(HomeRules::toDouble(d));
    }
    return out;
}

qreal MClientChart::Layout::yOf(double v) const
{
    // Zero falls on the baseline, and negative values are held there. With an axis top of 8000 and
    // a plot 200 high, 6000 lies 150 above the baseline. The division relies on layout keeping
    // axisTop above zero.
    return style().top + plotHeight - (std::max(v, 0.0) / axisTop) * plotHeight;
}

MClientChart::Layout MClientChart::layout() const
{
    const Style &st = style();
    Layout l;
    // Below the least width the chart keeps its measures and runs past the widget's right edge
    // instead of squeezing the columns.
    l.width = std::max<qreal>(width(), st.minWidth);
    l.height = height();
    l.plotHeight = l.height - st.top - st.bottom;
    l.baseline = l.height - st.bottom;
    // Counting at least one month avoids a division by zero for an empty chart.
    l.column = (l.width - st.left - st.right) / std::max<qsizetype>(months.size(), 1);
    const qreal gap = std::min<qreal>(0.3 * l.column, st.maxGap);
    // Paired bars share what the column leaves after both gaps and have no upper width; a single
    // bar is also capped at maxBar. In narrow columns minBar wins over the gap.
    l.bar = receipts ? std::max<qreal>((l.column - gap - st.pairGap) / 2, st.minBar)
                     : std::clamp<qreal>(l.column - gap, st.minBar, st.maxBar);
    double most = 0;
    bool any = false;
    for (const QList<double> &series : {incomeNumbers(), receiptsNumbers()}) {
        for (double v : series) {
            most = any ? std::max(most, v) : v;
            any = true;
        }
    }
    // With no values, or none above zero, the axis runs to 1, so there is still a scale to divide
    // by.
    const double topValue = !any || most <= 0 ? 1.0 : most;
    // Half the highest value is rounded up and then doubled, so the axis top is never below the
    // highest bar: 6400 gives 3200, a step of 4000 and a top of 8000.
    l.step = niceStep(topValue / 2);
    l.axisTop = 2 * l.step;
    return l;
}

qreal MClientChart::cornerRadius(qreal width, qreal height)
{
    // Half the width keeps the two curves from crossing, and the height keeps a low bar's curve
    // from starting below its foot: a bar 10 wide and 2 high gets a radius of at most 2.
    return std::max<qreal>(0, std::min({style().maxRadius, width / 2, height}));
}

QPainterPath MClientChart::barPath(const QRectF &bar)
{
    const qreal r = cornerRadius(bar.width(), bar.height());
    QPainterPath path;
    // Starts at the foot, which stays square on the baseline; only the top corners curve, each
    // with the bar's corner as control point.
    path.moveTo(bar.left(), bar.bottom());
    path.lineTo(bar.left(), bar.top() + r);
    path.quadTo(bar.topLeft(), QPointF(bar.left() + r, bar.top()));
    path.lineTo(bar.right() - r, bar.top());
    path.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + r));
    path.lineTo(bar.right(), bar.bottom());
    path.closeSubpath();
    return path;
}

QString MClientChart::spokenMonths() const
{
    const QList<double> inc = incomeNumbers();
    const QList<double> rec = receiptsNumbers();
    QStringList said;
    for (int i = 0; i < int(months.size()); ++i)
        if (const std::optional<Tip> t = tip(i, inc, rec))
            said.append(t->lines.join(u' '));
    return said.join(QStringLiteral(", "));
}

// The caller passes in the converted series so that a loop over the months converts them once. An
// index outside the months gives nothing.
std::optional<MClientChart::Tip> MClientChart::tip(int i, const QList<double> &inc, const QList<double> &rec) const
{
    if (i < 0 || i >= months.size())
        return std::nullopt;
    const Style &st = style();
    const Layout l = layout();
    Tip t;
    t.lines.append(I18n::t(monthLabel(months[i])));
    // A month beyond the income list still gets this line, from a default Decimal, whereas one
    // without a receipt gets no receipts line.
    t.lines.append(I18n::t(QStringLiteral("הכנסות")) + u' '
                   + money0(i < income.size() ? income[i] : Decimal(), u"ILS"));
    const bool hasReceipt = receipts && i < receipts->size();
    if (hasReceipt)
        t.lines.append(I18n::t(QStringLiteral("תקבולים")) + u' ' + money0((*receipts)[i], u"ILS"));
    const QString lang = I18n::lang();
    t.rtl = lang == u"he" || lang == u"ar";
    // The tip stands above the taller of the month's bars; starting at zero places it from the
    // baseline when neither is positive.
    double high = 0;
    if (i < inc.size())
        high = std::max(high, inc[i]);
    if (hasReceipt && i < rec.size())
        high = std::max(high, rec[i]);
    const qreal x = st.left + i * l.column + l.column / 2;
    // std::clamp needs its upper bound not below the lower one, so in a chart narrower than twice
    // tipEdge both become tipEdge. The second coordinate keeps the tip from rising above tipMinY.
    t.centre = QPointF(std::clamp<qreal>(x, st.tipEdge, std::max<qreal>(st.tipEdge, l.width - st.tipEdge)),
                       std::max<qreal>(l.yOf(high) - st.tipAbove, st.tipMinY));
    return t;
}

void MClientChart::setHover(std::optional<int> at)
{
    // Moves within one month end here, without a repaint.
    if (at == hovered)
        return;
    hovered = at;
    update();
}

void MClientChart::mouseMoveEvent(QMouseEvent *event)
{
    // The cells: one per month, a column wide and the plot high.
    const Style &st = style();
    const Layout l = layout();
    const QPointF pos = event->position();
    std::optional<int> at;
    // The test on the left edge is needed because int() cuts towards zero: a pointer half a column
    // left of the plot would give -0.5, which becomes month 0.
    if (!months.isEmpty() && pos.y() >= st.top && pos.y() < st.top + l.plotHeight && pos.x() >= st.left) {
        const int i = int((pos.x() - st.left) / l.column);
        if (i < months.size())
            at = i;
    }
    setHover(at);
}

void MClientChart::leaveEvent(QEvent *)
{
    setHover(std::nullopt);
}

void MClientChart::paintEvent(QPaintEvent *)
{
    const Style &st = style();
    const Layout l = layout();
    QPainter p(this);
    Kit::HighQuality hq(p);
    const qreal plotRight = l.width - st.right;
    // Grid.
    for (double v : {0.0, l.step, l.axisTop})
        p.fillRect(QRectF(st.left, l.yOf(v) - 0.5, plotRight - st.left, 1), W::c().hairline.now());
    // Bars.
    const QList<double> inc = incomeNumbers();
    const QList<double> rec = receiptsNumbers();
    // The pair is centred in its column as one group, so the month label, centred on the same
    // column, stands under its middle.
    const qreal group = receipts ? 2 * l.bar + st.pairGap : l.bar;
    for (int i = 0; i < months.size(); ++i) {
        const qreal left = st.left + i * l.column + (l.column - group) / 2;
        // Zero and negative amounts draw no bar.
        if (i < inc.size() && inc[i] > 0) {
            const qreal top = l.yOf(inc[i]);
            p.fillPath(barPath(QRectF(left, top, l.bar, l.baseline - top)), st.income.now());
        }
        if (receipts && i < rec.size() && rec[i] > 0) {
            const qreal top = l.yOf(rec[i]);
            p.fillPath(barPath(QRectF(left + l.bar + st.pairGap, top, l.bar, l.baseline - top)), st.receipts.now());
        }
    }
    // Baseline over the zero line and the feet of the bars.
    p.fillRect(QRectF(st.left, l.baseline - 0.5, plotRight - st.left, 1), W::c().faint.now());
    // Value labels and month labels, never cut.
    const QFont lf = Kit::font(st.label);
    const qreal lh = QFontMetricsF(lf).height();
    p.setFont(lf);
    p.setPen(W::c().muted.now());
    for (double v : {0.0, l.step, l.axisTop}) {
        const QRectF box(l.width - st.labelCentre - st.labelBox / 2, l.yOf(v) - lh / 2, st.labelBox, lh);
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, k(v));
    }
    for (int i = 0; i < months.size(); ++i) {
        const qint64 m = months[i].monthValue();
        // The range test guards the index into the month names; a month outside 1 to 12 leaves its
        // label blank.
        const QString name = m >= 1 && m <= 12 ? I18n::t(MONTHS_SHORT[std::size_t(m - 1)].toString()) : QString();
        const qreal cx = st.left + i * l.column + l.column / 2;
        // The box is two columns wide around the column's centre, so a name wider than its column
        // stays centred.
        p.drawText(QRectF(cx - l.column, l.height - st.monthsFromBottom - lh / 2, 2 * l.column, lh),
                   Qt::AlignCenter | Qt::TextDontClip, name);
    }
    // The tip of the hovered month.
    if (!hovered)
        return;
    const std::optional<Tip> t = tip(*hovered, inc, rec);
    if (!t)
        return;
    const QFont hf = Kit::font(st.tipHead);
    const QFont tf = Kit::font(st.tipLine);
    qreal w = 0;
    qreal h = 0;
    QList<qreal> heights;
    // Lines are measured first, since the frame needs the widest line and the total height before
    // any text is drawn; the heights are kept for the drawing pass.
    for (int n = 0; n < t->lines.size(); ++n) {
        const QFont &f = n == 0 ? hf : tf;
        w = std::max(w, Kit::textWidth(t->lines[n], f));
        heights.append(QFontMetricsF(f).height());
        h += heights.last() + (n > 0 ? st.tipLineGap : 0);
    }
    // The frame grows evenly around the tip's centre, so a longer text widens it to both sides.
    const QRectF frame(t->centre.x() - w / 2 - st.tipPadH, t->centre.y() - h / 2 - st.tipPadV, w + 2 * st.tipPadH,
                       h + 2 * st.tipPadV);
    Kit::paintShadow(p, frame, st.tipRadius, Kit::Shadow{W::c().shadowCard, st.tipShadowBlur, st.tipShadowDrop});
    p.fillPath(Kit::rounded(frame, st.tipRadius), W::c().raised.now());
    p.setPen(W::c().ink.now());
    qreal y = frame.top() + st.tipPadV;
    const Qt::Alignment lead = (t->rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    for (int n = 0; n < t->lines.size(); ++n) {
        p.setFont(n == 0 ? hf : tf);
        QTextOption opt(lead);
        // Set here because the widget itself is left-to-right; Hebrew or Arabic words mixed with
        // amounts would otherwise be ordered from the wrong side.
        opt.setTextDirection(t->rtl ? Qt::RightToLeft : Qt::LeftToRight);
        // The box is exactly as wide as the widest line, so a small rounding difference could
        // otherwise break that line in two.
        opt.setWrapMode(QTextOption::NoWrap);
        p.drawText(QRectF(frame.left() + st.tipPadH, y, w, heights[n]), t->lines[n], opt);
        y += heights[n] + st.tipLineGap;
    }
}
