/*
 * Paints three widgets by hand: a tile with a label, an optional note and a figure, a pill that
 * opens a menu of choices, and a bar chart of monthly amounts with a bubble over the hovered
 * column. Their setters compare new content with what is held, return early when nothing changed,
 * and otherwise store it and ask for a repaint. Labels are kept untranslated and go through
 * I18n::t when they are drawn, measured or spoken. Sizes come from LOBBY() and are read again on
 * each paint, so a widget's measuring code and its painting code have to add up the same parts.
 */
#include "Desktop/Home/HomeCharts.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/home/HomeRules.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/PointingHand.h"
#include "Desktop/Home/HomeKit.h"
#include "Desktop/Home/HomeStyle.h"
#include "Desktop/Style/Palette.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

QFont valueFont()
{
    return Kit::pageFont(LOBBY().tileValue, Type::HEAVY);
}

} // namespace

// ---- MTile ----

MTile::MTile(const QString &label, const std::optional<QString> &meta, const QString &value,
             std::function<void()> action, bool metaBelow, QWidget *parent)
    : MHandButton(parent)
{
    Q_UNUSED(metaBelow);
    // A tile without an action keeps the arrow, and Tab still reaches it, as every
    // figure of the row: a reader hears its label and amount.
    const bool clickable = bool(action);
    // The action is moved away here, so whether one was given has to be read before this line.
    setAction(std::move(action));
    if (!clickable)
        PointingHand::apply(this, false);
    // The row may stretch a tile sideways, down to the minimum width; its height is fixed by
    // setContent, which depends on whether there is a note.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(LOBBY().tileMinWidth);
    setContent(label, meta, value);
}

// Keeps the content in dynamic properties, which paintEvent reads back. The first call gets past
// the comparison even with empty texts, because hasMeta is not a valid property until it has been
// set once; the accessible name and the height are therefore set for every tile.
void MTile::setContent(const QString &label, const std::optional<QString> &meta, const QString &value)
{
    const HomeStyle &st = LOBBY();
    const bool hadMeta = property("hasMeta").toBool();
    if (property("label").toString() == label && property("meta").toString() == meta.value_or(QString())
        && property("value").toString() == value && property("hasMeta").isValid() && hadMeta == bool(meta))
        return;
    setProperty("label", label);
    setProperty("meta", meta.value_or(QString()));
    setProperty("hasMeta", bool(meta));
    setProperty("value", value);
    // The lambda holds copies of the texts, since the parameters are references that may be gone
    // when it runs later. The value is spoken as given; the label and the note are translated.
    Kit::followLang(this, [this, label, value, meta] {
        setAccessibleName(I18n::t(label) + u' ' + value);
        // The note under the label (the period, what the figure counts).
        setAccessibleDescription(meta ? I18n::t(*meta) : QString());
    });
    // Adds up the same parts, in the same order, as paintEvent steps through with y: padding,
    // label line, gap, the note line and its gap if there is one, value gap, value. A change to
    // one needs the same change in the other, or the figure runs out of the card.
    const qreal h = st.tilePad * 2 + QFontMetricsF(Kit::font(st.tileLabel)).height() + st.tileLineGap
                    + (meta ? QFontMetricsF(Kit::font(st.tileMeta)).height() + st.tileLineGap : 0) + st.tileValueGap
                    + st.tileValueHeight;
    setFixedHeight(qCeil(h));
    update();
}

bool MTile::event(QEvent *event)
{
    const bool taken = MHandButton::event(event);
    // The style's polish of a button clears the mark; it is given after it.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        standOnPage(this);
    return taken;
}

void MTile::paintEvent(QPaintEvent *)
{
    const HomeStyle &st = LOBBY();
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF box(rect());
    paintPageCorners(p, rect(), st.tileCorner);
    p.fillPath(Kit::rounded(box, st.tileCorner), W::c().card.now());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The painter mirrors a horizontal alignment in a right-to-left widget.
    const Qt::Alignment lead = Qt::AlignLeft | Qt::AlignVCenter;
    const QRectF inner = box.adjusted(st.tilePad, st.tilePad, -st.tilePad, -st.tilePad);
    qreal y = inner.top();
    const QFont labelFont = Kit::font(st.tileLabel);
    const qreal lh = QFontMetricsF(labelFont).height();
    p.setFont(labelFont);
    p.setPen(W::c().sub.now());
    Kit::drawLine(p, QRectF(inner.left(), y, inner.width(), lh), lead,
               Kit::elide(I18n::t(property("label").toString()), labelFont, inner.width()));
    y += lh + st.tileLineGap;
    const QString meta = property("meta").toString();
    if (!meta.isEmpty()) {
        const QFont metaFont = Kit::font(st.tileMeta);
        const qreal mh = QFontMetricsF(metaFont).height();
        p.setFont(metaFont);
        p.setPen(W::c().muted.now());
        Kit::drawLine(p, QRectF(inner.left(), y, inner.width(), mh), lead,
                   Kit::elide(I18n::t(meta), metaFont, inner.width()));
        y += mh + st.tileLineGap;
    }
    y += st.tileValueGap;
    const QString value = property("value").toString();
    const QFont vf = valueFont();
    const qreal vw = Kit::tabularWidth(value, vf);
    p.setPen(W::c().ink.now());
    // Unlike the aligned lines above, the figure is placed by an explicit x, so right-to-left has
    // to be worked out here. With an inner box from 16 to 184 and a figure 60 wide, x is 124 in
    // right-to-left and 16 otherwise.
    const qreal x = rtl ? inner.right() - vw : inner.left();
    Kit::drawTabular(p, x, QRectF(inner.left(), y, inner.width(), st.tileValueHeight), value, vf);
}

// ---- MChoicePill ----

MChoicePill::MChoicePill(const QString &name, QList<QPair<QString, QString>> options,
                         std::function<void(QString)> pick, QWidget *parent)
    : MHandButton(parent), name(name), opts(std::move(options)), pick(std::move(pick))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAction([this] {
        // A new menu is built for each click, so its labels are in the language of that moment.
        // popup() returns at once, so the menu has to outlive this lambda; it deletes itself when
        // it closes.
        auto *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const auto &[key, label] : opts) {
            // A named copy for the inner lambda, which runs after this loop has ended and so must
            // not depend on the loop's references.
            const QString k = key;
            menu->addAction(I18n::t(label), this, [this, k] { choose(k); });
        }
        menu->popup(mapToGlobal(QPoint(0, height())));
    });
}

// An unchanged label returns early, so it is not announced again. The width follows the text,
// hence updateGeometry() before the repaint.
void MChoicePill::setText(const QString &label)
{
    if (label == text)
        return;
    text = label;
    updateGeometry();
    update();
    KitAccess::announceValue(this, spokenValue());
}

QString MChoicePill::spokenName() const
{
    return I18n::t(name);
}

QString MChoicePill::spokenValue() const
{
    return I18n::t(text);
}

// Only passes the key on. The pill's text stays as it is until setText is called with the new
// label.
void MChoicePill::choose(const QString &key)
{
    if (pick)
        pick(key);
}

// The width is the sum of the parts paintEvent lays out from the leading edge: text, gap, chevron
// and trailing space. The size policy is fixed, so a part missing here would be cut off.
QSize MChoicePill::sizeHint() const
{
    const HomeStyle &st = LOBBY();
    const qreal w = st.pillLeading + Kit::textWidth(I18n::t(text), Kit::font(st.pill)) + st.pillChevronGap
                    + st.pillChevron + st.pillTrailing;
    return QSize(qCeil(w), qRound(st.pillHeight));
}

void MChoicePill::paintEvent(QPaintEvent *)
{
    const HomeStyle &st = LOBBY();
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF box(rect());
    p.fillPath(Kit::rounded(box, Kit::CAPSULE), hovered() ? LOBBY().rowFill.now() : W::c().card.now());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QFont f = Kit::font(st.pill);
    const qreal tw = Kit::textWidth(I18n::t(text), f);
    const QRectF textBox(st.pillLeading, 0, tw + 1, box.height());
    const QRectF chevron(st.pillLeading + tw + st.pillChevronGap, (box.height() - st.pillChevron) / 2, st.pillChevron,
                         st.pillChevron);
    p.setFont(f);
    p.setPen(W::c().sub.now());
    Kit::drawLine(p, Kit::mirrored(textBox, box.width(), rtl), Qt::AlignCenter, I18n::t(text));
    Kit::paintIcon(p, Icons::Chevron(), Kit::mirrored(chevron, box.width(), rtl), st.pillChevronTint.now(), false);
}

// ---- MBarChart ----

MBarChart::MBarChart(QList<YearMonth> months, QList<Decimal> amounts, QWidget *parent)
    : QWidget(parent), months(std::move(months)), amounts(amounts)
{
    // A static local, so the speaker is registered once, when the first chart is built. The comma
    // expression gives the variable its value after the call.
    static const bool spoken =
        (KitAccess::speakAs("MBarChart", [](const QWidget *w) { return static_cast<const MBarChart *>(w)->spokenMonths(); }), true);
    Q_UNUSED(spoken);
    for (const Decimal &d : amounts)
        values.append(HomeRules::toDouble(d));
    setFixedHeight(qRound(LOBBY().chartHeight));
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // no bubble.
    setMouseTracking(true);
    // Keeps the months running left to right with the axis on the right in right-to-left languages
    // too; the painting below does no mirroring.
    setLayoutDirection(Qt::LeftToRight);
}

// values mirrors amounts as doubles, index for index, and must be refilled whenever amounts
// changes. A hovered column survives new data if its index still exists: column 2 stays hovered
// when three values arrive, column 5 is cleared.
void MBarChart::setData(QList<YearMonth> newMonths, QList<Decimal> newAmounts)
{
    if (newMonths == months && newAmounts == amounts)
        return;
    months = std::move(newMonths);
    amounts = std::move(newAmounts);
    values.clear();
    for (const Decimal &d : amounts)
        values.append(HomeRules::toDouble(d));
    if (hovered && *hovered >= values.size())
        hovered.reset();
    update();
}

QString MBarChart::spokenMonths() const
{
    QStringList said;
    for (qsizetype i = 0; i < months.size() && i < amounts.size(); ++i)
        said.append(I18n::t(monthLabel(months[i])) + u' ' + money0(amounts[i]));
    return said.join(QStringLiteral(", "));
}

// The floor of 1 gives an empty, all-zero or negative chart a scale too, as paintEvent divides by
// this result.
double MBarChart::top() const
{
    const double most = values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
    return HomeRules::niceTop(most < 1 ? 1 : most);
}

// The area of the bars, shared by painting and hit testing. With a height of 200, a line of 16 and
// labelsAbove of 8, it runs from 8 to 176, and the month labels take 184 to 200.
QRectF MBarChart::plot() const
{
    const HomeStyle &st = LOBBY();
    // Half a line above the plot, so that the top axis label is not cut.
    const qreal line = QFontMetricsF(Kit::font(st.axis)).height();
    const qreal labels = line + st.labelsAbove;
    return QRectF(0, line / 2, width() - st.axisWidth - st.columnsBetween, height() - labels - line / 2);
}

void MBarChart::mouseMoveEvent(QMouseEvent *event)
{
    const QRectF area = plot();
    std::optional<qsizetype> at;
    if (!values.isEmpty() && event->position().x() >= 0 && event->position().x() < area.width()
        && event->position().y() < height()) {
        // The checks above ensure a positive column width. With six values over 600 pixels, x =
        // 250 gives 250 / 100, cut to column 2. The month label under a bar counts as part of its
        // column.
        at = qsizetype(event->position().x() / (area.width() / values.size()));
    }
    if (at != hovered) {
        hovered = at;
        update();
    }
}

void MBarChart::leaveEvent(QEvent *)
{
    hovered.reset();
    update();
}

void MBarChart::paintEvent(QPaintEvent *)
{
    const HomeStyle &st = LOBBY();
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF area = plot();
    const double axisTop = top();
    const qreal H = area.height();
    // Grid: the baseline, half and top.
    p.fillRect(QRectF(0, area.bottom() - 1, area.width(), 1), W::c().faint.faded(0.5).now());
    p.fillRect(QRectF(0, area.bottom() - H / 2, area.width(), 1), W::c().hairline.now());
    p.fillRect(QRectF(0, area.top(), area.width(), 1), W::c().hairline.now());
    // Axis on the right.
    const QFont af = Kit::font(st.axis);
    const qreal ah = QFontMetricsF(af).height();
    p.setFont(af);
    p.setPen(W::c().muted.now());
    const qreal ax = width() - st.axisWidth;
    Kit::drawLine(p, QRectF(ax, area.top() - ah / 2, st.axisWidth, ah), Qt::AlignLeft | Qt::AlignVCenter,
               HomeRules::shortAmount(axisTop));
    Kit::drawLine(p, QRectF(ax, area.bottom() - H / 2 - ah / 2, st.axisWidth, ah), Qt::AlignLeft | Qt::AlignVCenter,
               HomeRules::shortAmount(axisTop * 0.5));
    Kit::drawLine(p, QRectF(ax, area.bottom() - ah / 2, st.axisWidth, ah), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("0"));
    // Bars and month labels.
    const qsizetype n = values.size();
    const qreal col = n > 0 ? area.width() / n : 0;
    for (qsizetype i = 0; i < n; ++i) {
        // Bars scale against the rounded axis top, not the largest value: 500 under a top of 1000
        // takes half the plot. Negative amounts are held at zero and draw no bar.
        const qreal h = std::max<qreal>(0, H * values[i] / axisTop);
        const qreal bw = std::min(st.barWidth, col);
        const QRectF bar(col * i + (col - bw) / 2, area.bottom() - h, bw, h);
        // The highlighted bar is simply the last in the list; no date is checked, so callers must
        // pass the months oldest first for it to be the latest.
        const Color fill = i == n - 1 ? st.barNow : st.bar;
        const qreal opacity = hovered && *hovered != i ? st.dimmed : 1.0;
        if (h > 0) {
            p.setOpacity(opacity);
            p.fillPath(Kit::rounded(bar, st.barRadius), fill.now());
            // Opacity stays set on the painter, so it is put back before the labels and the bubble
            // are drawn.
            p.setOpacity(1);
        }
    }
    for (qsizetype i = 0; i < months.size(); ++i) {
        // Label columns are divided by the number of months, bar columns by the number of values,
        // so the two line up only when both lists have the same length.
        const qreal lw = months.size() > 0 ? area.width() / months.size() : 0;
        const qint64 m = months[i].monthValue();
        // A month outside 1 to 12 gets an empty label instead of an index beyond the table.
        const QString label = m >= 1 && m <= 12 ? I18n::t(MONTHS_SHORT[std::size_t(m - 1)].toString()) : QString();
        Kit::drawLine(p, QRectF(lw * i, area.bottom() + st.labelsAbove, lw, ah), Qt::AlignCenter, label);
    }
    // The bubble over the hovered column.
    if (hovered && *hovered < n && *hovered < months.size()) {
        const qsizetype i = *hovered;
        const QString head = I18n::t(monthLabel(months[i]));
        const QString amount = money0(amounts[i]);
        const QFont hf = Kit::font(st.bubbleHead);
        const qreal w = std::max(Kit::textWidth(head, hf), Kit::tabularWidth(amount, af)) + 2 * st.bubblePad;
        const qreal h = 2 * ah + st.bubbleLines + 2 * st.bubblePad;
        const qreal cx = col * i + col / 2;
        // Centred on the column, then kept inside the widget: a bubble 120 wide over a column
        // centred at 50 would start at -10 and is moved to 0. The inner max keeps the upper bound
        // from falling below the lower one, which std::clamp does not allow, when the bubble is
        // wider than the chart.
        const QRectF bubble(std::clamp(cx - w / 2, 0.0, std::max(0.0, width() - w)), area.top(), w, h);
        Kit::paintShadow(p, bubble, st.bubbleRadius,
                         Kit::Shadow{W::c().shadowChart, st.bubbleShadowBlur, st.bubbleShadowDrop});
        p.fillPath(Kit::rounded(bubble, st.bubbleRadius), W::c().raised.now());
        p.setPen(W::c().ink.now());
        p.setFont(hf);
        Kit::drawLine(p, QRectF(bubble.left(), bubble.top() + st.bubblePad, w, ah), Qt::AlignCenter, head);
        p.setFont(af);
        const qreal amountW = Kit::tabularWidth(amount, af);
        Kit::drawTabular(p, bubble.left() + (w - amountW) / 2,
                         QRectF(bubble.left(), bubble.top() + st.bubblePad + ah + st.bubbleLines, w, ah), amount, af);
    }
}
