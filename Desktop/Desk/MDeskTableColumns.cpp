// The column widths of a desk list: a fixed column's (the user's, else the page's
// widened for its title), its least, and how the row shares the table's width.

#include "Desktop/Desk/MDeskTable.h"

#include "Desktop/Desk/DeskTableStyle.h"

#include <algorithm>
#include <numeric>

std::optional<qreal> MDeskTable::width(const QString &colId) const
{
    const int c = columnIndex(colId);
    if (c < 0 || !cols.at(c).width)
        return std::nullopt;
    const auto stored = userWidths.constFind(colId);
    if (stored != userWidths.cend())
        return *stored;
    return cols.at(c).width;
}

qreal MDeskTable::minWidth(const QString &colId) const
{
    const int c = columnIndex(colId);
    if (c < 0)
        return 0;
    const std::optional<qreal> w = width(colId);
    if (!w)
        return 0;
    const DeskColSpec &spec = cols.at(c);
    qreal m;
    if (spec.minWidth)
        m = *spec.minWidth;
    else if (spec.end)
        m = *w;
    else
        m = qMax(DESKTABLE.shrinkRatio * *w, DESKTABLE.shrinkFloor);
    return qMin(m, *w);
}

// The widths the row gets: fixed columns at their width and flexible ones sharing
// what is left; when the table is too narrow for that and a floor for each
// flexible column, fixed columns give up width in proportion to what they may give
// (first what their titles do not need, then down to their minimum) and flexible
// ones share what is left then. A row narrower than the table is centred, as the
// lines are.
void MDeskTable::layoutColumns()
{
    const qreal avail = viewport()->width();
    geom.assign(size_t(cols.size()), ColGeom{0, 0});
    qreal fixedSum = 0;
    int flexCount = 0;
    std::vector<std::optional<qreal>> want(size_t(cols.size()));
    for (int i = 0; i < cols.size(); ++i) {
        want[size_t(i)] = width(cols.at(i).id);
        if (want[size_t(i)])
            fixedSum += *want[size_t(i)];
        else
            ++flexCount;
    }
    qreal flexEach = 0;
    std::vector<qreal> w(size_t(cols.size()), 0);
    const qreal flexFloor = flexCount * DESKTABLE.flexFloor;
    if (avail >= fixedSum + flexFloor) {
        flexEach = flexCount > 0 ? (avail - fixedSum) / flexCount : 0;
        for (int i = 0; i < cols.size(); ++i)
            w[size_t(i)] = want[size_t(i)] ? *want[size_t(i)] : flexEach;
    } else {
        // Each fixed column keeps its title whole as long as the others can give
        // enough; past that it gives down to its minimum as well.
        std::vector<qreal> keep(size_t(cols.size()), 0);
        qreal spare = 0; // above the titles
        qreal room = 0;  // from the titles down to the minimums
        for (int i = 0; i < cols.size(); ++i) {
            if (!want[size_t(i)])
                continue;
            const qreal least = minWidth(cols.at(i).id);
            const qreal title = size_t(i) < titleNeeds.size() ? titleNeeds[size_t(i)] : 0;
            keep[size_t(i)] = qMax(least, qMin(title, *want[size_t(i)]));
            spare += *want[size_t(i)] - keep[size_t(i)];
            room += keep[size_t(i)] - least;
        }
        const qreal deficit = fixedSum + flexFloor - avail;
        const qreal spareShare = spare > 0 ? qMin<qreal>(1, deficit / spare) : 0;
        const qreal rest = deficit - spare * spareShare;
        const qreal share = rest > 0 && room > 0 ? qMin<qreal>(1, rest / room) : 0;
        qreal fixedNow = 0;
        for (int i = 0; i < cols.size(); ++i) {
            if (!want[size_t(i)])
                continue;
            const qreal give = (*want[size_t(i)] - keep[size_t(i)]) * spareShare
                               + (keep[size_t(i)] - minWidth(cols.at(i).id)) * share;
            w[size_t(i)] = *want[size_t(i)] - give;
            fixedNow += w[size_t(i)];
        }
        flexEach = flexCount > 0 ? qMax<qreal>(0, avail - fixedNow) / flexCount : 0;
        for (int i = 0; i < cols.size(); ++i)
            if (!want[size_t(i)])
                w[size_t(i)] = flexEach;
    }
    const qreal total = std::accumulate(w.begin(), w.end(), qreal(0));
    qreal x = total < avail ? (avail - total) / 2 : 0;
    for (int i = 0; i < cols.size(); ++i) {
        geom[size_t(i)] = ColGeom{x, w[size_t(i)]};
        x += w[size_t(i)];
    }
}
