/*
 * Turns month statuses into blocks of coloured squares and paints them from the leading edge.
 * setYear stores the groups that sizeHint and paintEvent read, while stripWidth and paintStrip
 * take theirs as arguments and so work without an instance. Both measure blocks with groupWidth,
 * which keeps the reserved width and the painted width in step.
 */
#include "Desktop/Rentals/MRentYear.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Rentals/RentStyle.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Expects at least one cell: n squares have n - 1 gaps, so three give 3 * cell + 2 * cellGap,
// while none would give minus one gap.
qreal groupWidth(const YearGroup &g)
{
    const RentStyle &st = rentStyle();
    return g.cells.size() * st.cell + (g.cells.size() - 1) * st.cellGap;
}

// A square whose left corners are rounded by `left` and right ones by `right`
// (0: square corners).
QPainterPath sidesRounded(const QRectF &r, qreal left, qreal right)
{
    // With both sides rounded only `left` is used, so the two radii have to be equal.
    if (left > 0 && right > 0)
        return Kit::rounded(r, left);
    QPainterPath path;
    if (left <= 0 && right <= 0) {
        path.addRect(r);
        return path;
    }
    // One radius is 0 from here on, so the larger one belongs to the rounded side and d is the
    // diameter of its corner circles.
    const qreal d = 2 * std::max(left, right);
    if (right > 0) {
        // arcTo first draws a line from the current point to the start of the arc, which supplies
        // the straight edges. Angle 90 is the top of the circle and a negative sweep runs
        // clockwise.
        path.moveTo(r.left(), r.top());
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
        path.lineTo(r.left(), r.bottom());
    } else {
        path.moveTo(r.right(), r.top());
        path.lineTo(r.right(), r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    }
    path.closeSubpath();
    return path;
}

} // namespace

MRentYear::MRentYear(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
}

void MRentYear::setYear(QList<YearEntry> year, QStringList pay)
{
    QList<YearGroup> next = mYearGroups(year, pay);
    // Equal groups need no repaint. Changed ones need updateGeometry as well, since the width
    // depends on how months are grouped, not just on their number.
    if (next == groups_)
        return;
    groups_ = std::move(next);
    updateGeometry();
    update();
}

qreal MRentYear::stripWidth(const QList<YearGroup> &groups)
{
    qreal w = 0;
    for (const YearGroup &g : groups)
        w += groupWidth(g);
    if (!groups.isEmpty())
        w += (groups.size() - 1) * rentStyle().groupGap;
    return w;
}

QSize MRentYear::sizeHint() const
{
    return QSize(qCeil(stripWidth(groups_)), qCeil(rentStyle().cell));
}

void MRentYear::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    paintStrip(p, QRectF(rect()), groups_, layoutDirection() == Qt::RightToLeft);
}

void MRentYear::paintStrip(QPainter &p, const QRectF &box, const QList<YearGroup> &groups, bool rtl)
{
    const RentStyle &st = rentStyle();
    qreal x = 0;
    for (const YearGroup &g : groups) {
        const qreal gw = groupWidth(g);
        // x is the distance from the leading edge, so in a right-to-left strip the block's own
        // width is subtracted too.
        const QRectF block(rtl ? box.right() - x - gw : box.left() + x, box.top() + (box.height() - st.cell) / 2, gw,
                           st.cell);
        // Only the block's outer corners are rounded. Each square is drawn in its
        // own shape (no clip to the block): a table paints many strips a frame.
        const qsizetype n = g.cells.size();
        for (qsizetype i = 0; i < n; ++i) {
            const qreal off = i * (st.cell + st.cellGap);
            const QRectF cell(rtl ? block.right() - off - st.cell : block.left() + off, block.top(), st.cell, st.cell);
            // The first and last squares of the block in reading order; visually
            // their sides swap in a right-to-left strip.
            const bool first = i == 0;
            const bool last = i == n - 1;
            // In a block of three read right to left, square 0 is the rightmost and gets the right
            // radius, square 2 the left one. A lone square is both first and last and gets both.
            const qreal left = (rtl ? last : first) ? st.cellRadius : 0;
            const qreal right = (rtl ? first : last) ? st.cellRadius : 0;
            const QString &status = g.cells.at(i).second;
            if (status == u"wait") {
                // The pen is centred on the path, so insetting by half its width keeps the outline
                // inside the square; the radii shrink by the same amount, but not below 0.
                const qreal in = st.waitBorder / 2;
                p.setPen(QPen(W::c().muted.now(), st.waitBorder));
                p.setBrush(Qt::NoBrush);
                p.drawPath(sidesRounded(cell.adjusted(in, in, -in, -in), qMax<qreal>(0, left - in),
                                        qMax<qreal>(0, right - in)));
                continue;
            }
            const Color fill = status == u"ok"     ? W::c().rentOk
                               : status == u"slow" ? W::c().rentSlow
                               : status == u"late" ? W::c().rentLate
                                                   : W::c().soft;
            p.fillPath(sidesRounded(cell, left, right), fill.now());
        }
        x += gw + st.groupGap;
    }
}
