#include "Desktop/Desk/DeskSort.h"

#include "Core/data/I18n.h"

#include <QCollator>
#include <QHash>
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
    // A year of expenses names the same few hundred suppliers again and again:
    // each distinct name gets one sort key.
    QHash<QString, int> slotOf;
    QStringList distinct;
    std::vector<int> slots(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        auto found = slotOf.constFind(name);
        if (found == slotOf.cend()) {
            found = slotOf.insert(name, int(distinct.size()));
            distinct.append(name);
        }
        slots[size_t(i)] = *found;
    }
    const QCollator &collator = deskCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(distinct.size()));
    for (const QString &name : std::as_const(distinct))
        keys.push_back(collator.sortKey(name));
    // The collator puts an empty text before every other, even one it would
    // otherwise hold equal to nothing at all (only ignorable marks).
    const auto order = [&](int a, int b) {
        const bool emptyA = distinct.at(a).isEmpty();
        const bool emptyB = distinct.at(b).isEmpty();
        if (emptyA || emptyB)
            return emptyA == emptyB ? 0 : (emptyA ? -1 : 1);
        return keys[size_t(a)].compare(keys[size_t(b)]);
    };
    std::vector<int> sorted(size_t(distinct.size()));
    std::iota(sorted.begin(), sorted.end(), 0);
    std::sort(sorted.begin(), sorted.end(), [&](int a, int b) { return order(a, b) < 0; });
    std::vector<int> rankOf(sorted.size());
    int rank = 0;
    for (size_t k = 0; k < sorted.size(); ++k) {
        if (k > 0 && order(sorted[k - 1], sorted[k]) != 0)
            ++rank;
        rankOf[size_t(sorted[k])] = rank;
    }
    for (int &s : slots)
        s = rankOf[size_t(s)];
    return slots;
}
