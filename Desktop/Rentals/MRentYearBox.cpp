/*
 * Builds the year box from the items rentYearItems derives from a lease: a head row, a row of
 * clickable blocks and a legend. YearBlock lays out and paints one item and leaves each square to
 * MYearCell::paint, which the legend's MYearCell widgets use as well, so both show a state in the
 * same colour. The box keeps the items but not the lease, so a changed lease needs a new box.
 */
#include "Desktop/Rentals/MRentYearBox.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Rentals/LeaseStyle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A block of the box: its squares side by side (clipped as one rounded run) and
// the label under them.
class YearBlock : public MHandButton
{
public:
    YearBlock(const YearBoxItem &item) : item(item)
    {
        const LeaseStyle &st = leaseStyle();
        setObjectName(u"year:" + item.key);
        setEnabled(item.enabled());
        setToolTip(rentYearHelp(item.key));
        const Type::Face face{st.labelPx, item.last ? Type::BOLD : Type::REGULAR};
        // The label is a child placed by hand in resizeEvent, with no layout behind it; the last
        // item stands out by bold type and the ink colour.
        label = Kit::text(item.label, face, item.last ? W::c().ink : W::c().muted, {.verbatim = true, .parent = this});
        label->setAccessibleName(item.label);
        setAccessibleName(item.label);
        // The months' states are drawn as colours: a reader hears them as words
        // after the month's full name, each state once.
        QStringList states;
        // Duplicates are dropped by the translated word, not by the state: squares in states ok,
        // ok and late give at most two words, in the order they first appear.
        for (const QString &state : item.states)
            if (const QString word = I18n::t(rentYearStateName(state)); !states.contains(word))
                states.append(word);
        const QString help = rentYearHelp(item.key);
        setAccessibleDescription((help.isEmpty() ? QString() : help + QStringLiteral(", ")) + states.join(QStringLiteral(", ")));
    }

    QSize sizeHint() const override
    {
        // The block is as wide as the wider of the run and the label; whichever is narrower is
        // centred by resizeEvent or paintEvent.
        const LeaseStyle &st = leaseStyle();
        const QSize l = label->sizeHint();
        return QSize(qCeil(std::max<qreal>(runWidth(), l.width())), qCeil(st.cell + st.labelGap + l.height()));
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const LeaseStyle &st = leaseStyle();
        const QSize l = label->sizeHint();
        label->setGeometry((width() - l.width()) / 2, qCeil(st.cell + st.labelGap), l.width(), l.height());
    }

    void paintEvent(QPaintEvent *) override
    {
        const LeaseStyle &st = leaseStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        const qreal w = runWidth();
        const QRectF run((width() - w) / 2, 0, w, st.cell);
        // A lone square is rounded by its own path, so that a "wait" outline follows the corners.
        // Squares in a longer run are drawn with radius 0 and the clip rounds just the outer ends
        // of the run.
        const bool single = item.states.size() == 1;
        p.save();
        p.setClipPath(Kit::rounded(run, st.cellRadius));
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (qsizetype i = 0; i < item.states.size(); ++i) {
            // Squares advance from the leading edge: with right-to-left layout the first state is
            // drawn at the right end of the run.
            const qreal off = i * (st.cell + st.cellGap);
            const QRectF cell(rtl ? run.right() - off - st.cell : run.left() + off, 0, st.cell, st.cell);
            MYearCell::paint(p, cell, item.states.at(i), single ? st.cellRadius : 0, true);
        }
        p.restore();
    }

private:
    qreal runWidth() const
    {
        const LeaseStyle &st = leaseStyle();
        // The lower bound of 0 keeps an item without states at width 0 instead of minus one gap.
        return item.states.size() * st.cell + std::max<qsizetype>(item.states.size() - 1, 0) * st.cellGap;
    }

    YearBoxItem item;
    MText *label;
};

} // namespace

MYearCell::MYearCell(QString state, qreal size, qreal radius, bool dot, QWidget *parent)
    : QWidget(parent), state_(std::move(state)), side(size), corner(radius), withDot(dot)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize MYearCell::sizeHint() const
{
    return QSize(qCeil(side), qCeil(side));
}

void MYearCell::paint(QPainter &p, const QRectF &r, const QString &state, qreal radius, bool dot)
{
    const LeaseStyle &st = leaseStyle();
    if (state == u"wait") {
        // Half the pen width is taken off each side because the stroke is centred on its path;
        // otherwise the ring would spill over the square, or be cut by the clip of a block.
        const qreal in = st.waitRing / 2;
        p.setPen(QPen(W::c().muted.now(), st.waitRing));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Kit::rounded(r.adjusted(in, in, -in, -in), radius));
        return;
    }
    const Color fill = state == u"ok"     ? W::c().rentOk
                       : state == u"slow" ? W::c().rentSlow
                       : state == u"late" ? W::c().rentLate
                       : state == u"pre"  ? W::c().rentPre
                                          : W::c().soft;
    p.fillPath(Kit::rounded(r, radius), fill.now());
    // The dot goes on top of the fill, so it has to be painted after it, and just for "pre" when
    // the caller asks.
    if (state == u"pre" && dot) {
        const QRectF d(r.center().x() - st.dot / 2, r.center().y() - st.dot / 2, st.dot, st.dot);
        p.setPen(Qt::NoPen);
        p.setBrush(W::c().white.now());
        p.drawEllipse(d);
    }
}

void MYearCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    paint(p, QRectF(0, 0, side, side), state_, corner, withDot);
}

// rentYearItems is told whether a mark handler exists, since that affects what the blocks may
// offer. This happens in the initializer list, before the loop below builds a block for each item.
MRentYearBox::MRentYearBox(const Rental &x, std::function<void(const QString &)> onMark,
                           std::function<void(const QString &)> onMonth, QWidget *parent)
    : QWidget(parent), items_(rentYearItems(x, bool(onMark)))
{
    const LeaseStyle &st = leaseStyle();
    setObjectName(QStringLiteral("yearBox"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(st.boxGap);

    auto *head = new QHBoxLayout;
    head->setSpacing(st.boxHeadGap);
    head->addWidget(Kit::text(QStringLiteral("12 החודשים האחרונים"), st.boxTitle, W::c().ink));
    head->addStretch(1);
    const QString summary = rentYearSummary(x);
    if (!summary.isEmpty()) {
        auto *sum = Kit::text(summary, st.boxSummary, W::c().muted, {.verbatim = true});
        sum->setObjectName(QStringLiteral("yearSummary"));
        head->addWidget(sum);
    }
    box->addLayout(head);

    auto *cells = new QHBoxLayout;
    // One non-empty payment key among the months is enough to switch the whole row to groupGap;
    // with none, singleGap is used.
    const bool grouped = std::any_of(x.yearPay.cbegin(), x.yearPay.cend(), [](const QString &k) { return !k.isEmpty(); });
    cells->setSpacing(grouped ? st.groupGap : st.singleGap);
    for (const YearBoxItem &it : items_) {
        auto *block = new YearBlock(it);
        // The key is copied into the handlers, so they do not depend on the loop's reference.
        const QString key = it.key;
        // Marking wins when an item is both markable and in the table. onMark is called without a
        // test, so an item may be markable only if a handler was given; onMonth may be empty, and
        // the press then does nothing.
        if (it.markable)
            block->setAction([onMark, key] { onMark(key); });
        else if (it.inTable)
            block->setAction([onMonth, key] {
                if (onMonth)
                    onMonth(key);
            });
        cells->addWidget(block, 0, Qt::AlignVCenter);
    }
    cells->addStretch(1);
    box->addLayout(cells);

    auto *legend = new QHBoxLayout;
    legend->setSpacing(st.legendGap);
    for (const QString &state : rentYearLegend(x)) {
        auto *entry = new QHBoxLayout;
        entry->setSpacing(st.legendTextGap);
        // Legend squares are drawn without the dot, even for "pre".
        entry->addWidget(new MYearCell(state, st.legendCell, st.legendRadius, false), 0, Qt::AlignVCenter);
        entry->addWidget(Kit::text(rentYearStateName(state), st.legend, W::c().muted));
        legend->addLayout(entry);
    }
    legend->addStretch(1);
    box->addLayout(legend);
}
