/*
 * Paints a lease's months as a strip of squares, joined where mYearGroups() puts them in one
 * group. setYear() stores the groups, and the width and the painting both come from them through
 * groupWidth(), so the hinted size fits the strip. paintStrip() takes all it needs as arguments
 * and mirrors the order for right-to-left layouts.
 */
#include "Mac/Tenants/MRentYear.h"

#include "Mac/Components/Kit.h"
#include "Mac/Tenants/RentStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace {

qreal groupWidth(const MYearGroup &g)
{
    const RentStyle &st = rentStyle();
    // Three cells of 10 with gaps of 2 make 3 * 10 + 2 * 2 = 34. A group must hold at least one
    // cell.
    return g.cells.size() * st.cell + (g.cells.size() - 1) * st.cellGap;
}

} // namespace

MRentYear::MRentYear(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Lets clicks pass through to the widget beneath the strip.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
}

void MRentYear::setYear(QList<YearEntry> year, QStringList pay)
{
    QList<MYearGroup> next = mYearGroups(year, pay);
    if (next == groups_)
        return;
    groups_ = std::move(next);
    updateGeometry();
    update();
}

qreal MRentYear::stripWidth(const QList<MYearGroup> &groups)
{
    qreal w = 0;
    for (const MYearGroup &g : groups)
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

void MRentYear::paintStrip(QPainter &p, const QRectF &box, const QList<MYearGroup> &groups, bool rtl)
{
    const RentStyle &st = rentStyle();
    qreal x = 0;
    for (const MYearGroup &g : groups) {
        const qreal gw = groupWidth(g);
        // x is the distance from the leading edge. In a box from 0 to 100, a first group 34 wide
        // starts at 66 when right to left.
        const QRectF block(rtl ? box.right() - x - gw : box.left() + x, box.top() + (box.height() - st.cell) / 2, gw,
                           st.cell);
        p.save();
        // The clip rounds the outer corners of the whole group, while cells inside a longer group
        // stay square. save() and restore() confine it to this group.
        p.setClipPath(Kit::rounded(block, st.cellRadius));
        for (qsizetype i = 0; i < g.cells.size(); ++i) {
            const qreal off = i * (st.cell + st.cellGap);
            const QRectF cell(rtl ? block.right() - off - st.cell : block.left() + off, block.top(), st.cell, st.cell);
            const QString &status = g.cells.at(i).second;
            const qreal radius = g.cells.size() == 1 ? st.cellRadius : 0;
            if (status == u"wait") {
                // Half the pen's width is taken off each side, so the outline stays inside the
                // cell.
                const qreal in = st.waitBorder / 2;
                p.setPen(QPen(W::c().muted.now(), st.waitBorder));
                p.setBrush(Qt::NoBrush);
                p.drawPath(Kit::rounded(cell.adjusted(in, in, -in, -in), radius));
                continue;
            }
            const Color fill = status == u"ok"     ? W::c().rentOk
                               : status == u"slow" ? W::c().rentSlow
                               : status == u"late" ? W::c().rentLate
                                                   : W::c().soft;
            p.fillPath(Kit::rounded(cell, radius), fill.now());
        }
        p.restore();
        x += gw + st.groupGap;
    }
}
