/*
 * Compares names with a cached collator for the interface language, and orders rows by rank with a
 * counting sort.
 */
#include "Desktop/Desk/DeskSort.h"

#include "Core/CollatedKeys.h"
#include "Core/data/I18n.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <memory>
#include <numeric>

namespace {

const QCollator &deskCollator()
{
    static QString lang;
    static std::unique_ptr<QCollator> collator;
    const QString now = I18n::lang();
    // Remade when the language changes, which ends the life of the collator returned before, so
    // callers should not keep the reference.
    if (!collator || now != lang) {
        lang = now;
        collator = std::make_unique<QCollator>(QLocale(now));
    }
    return *collator;
}

} // namespace

bool deskNameBefore(const QString &a, const QString &b)
{
    return deskCollator().compare(a, b) < 0;
}

std::vector<int> deskNameRanks(const QStringList &names)
{
    return collatedRanks(names, deskCollator());
}

QString deskNameLanguage()
{
    return I18n::lang();
}

void deskOrderByRank(const std::vector<int> &rank, bool ascending, std::vector<int> &order)
{
    if (order.empty())
        return;
    int top = 0;
    for (const int row : order)
        top = std::max(top, rank[size_t(row)]);
    // Where each rank's rows begin in the new order, the first rank's at 0.
    const auto place = [&](int row) { return size_t(ascending ? rank[size_t(row)] : top - rank[size_t(row)]); };
    // Counts go one slot past their place, so the highest place, top, needs index top + 1.
    std::vector<int> begin(size_t(top) + 2, 0);
    for (const int row : order)
        ++begin[place(row) + 1];
    // Ranks 1, 0, 1 for rows 0, 1, 2 sum to 0, 1, 3: ascending gives 1, 0, 2.
    std::partial_sum(begin.begin(), begin.end(), begin.begin());
    std::vector<int> sorted(order.size());
    for (const int row : order)
        sorted[size_t(begin[place(row)]++)] = row;
    order.swap(sorted);
}
