#include "Core/CollatedKeys.h"

#include "Core/Spread.h"
#include "Core/ThreadPool.h"

#include <QCollator>
#include <QHash>

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// Texts below which a part is not worth a collator of its own.
constexpr qsizetype KEYS_PER_PART = 500;

QCollator sameAs(const QCollator &collator)
{
    QCollator own(collator.locale());
    own.setCaseSensitivity(collator.caseSensitivity());
    own.setNumericMode(collator.numericMode());
    own.setIgnorePunctuation(collator.ignorePunctuation());
    return own;
}

} // namespace

std::vector<QCollatorSortKey> collatedKeys(const QStringList &texts, const QCollator &collator)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(texts.size()));
    const int parts = Spread::parts(texts.size(), KEYS_PER_PART);
    if (parts <= 1) {
        for (const QString &t : texts)
            keys.push_back(collator.sortKey(t));
        return keys;
    }
    std::vector<std::vector<QCollatorSortKey>> made(static_cast<size_t>(parts));
    Spread::run(parts, [&](int part) {
        const QCollator own = sameAs(collator);
        const qsizetype begin = Spread::partBegin(texts.size(), parts, part);
        const qsizetype end = Spread::partBegin(texts.size(), parts, part + 1);
        std::vector<QCollatorSortKey> &out = made[size_t(part)];
        out.reserve(size_t(end - begin));
        for (qsizetype i = begin; i < end; ++i)
            out.push_back(own.sortKey(texts.at(i)));
    });
    for (std::vector<QCollatorSortKey> &part : made) {
        for (QCollatorSortKey &key : part)
            keys.push_back(std::move(key));
    }
    return keys;
}

std::vector<qsizetype> collatedOrder(const QStringList &texts, const QCollator &collator,
                                     std::vector<std::shared_ptr<const void>> *spent)
{
    const qsizetype n = texts.size();
    std::vector<qsizetype> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), qsizetype(0));
    const int parts = Spread::parts(n, KEYS_PER_PART);
    // Each text's key, found by its position whichever part made it.
    std::vector<const QCollatorSortKey *> keyOf(static_cast<size_t>(n), nullptr);
    std::vector<std::vector<QCollatorSortKey>> made(static_cast<size_t>(std::max(parts, 1)));
    const auto before = [&keyOf](qsizetype a, qsizetype b) { return keyOf[size_t(a)]->compare(*keyOf[size_t(b)]) < 0; };
    const auto ordered = [&](int part) {
        const qsizetype begin = Spread::partBegin(n, parts, part);
        const qsizetype end = Spread::partBegin(n, parts, part + 1);
        std::optional<QCollator> own;
        if (parts > 1)
            own = sameAs(collator);
        const QCollator &use = own ? *own : collator;
        std::vector<QCollatorSortKey> &out = made[size_t(part)];
        out.reserve(size_t(end - begin));
        for (qsizetype i = begin; i < end; ++i) {
            out.push_back(use.sortKey(texts.at(i)));
            keyOf[size_t(i)] = &out.back();
        }
        std::stable_sort(order.begin() + begin, order.begin() + end, before);
    };
    if (parts <= 1) {
        ordered(0);
        return order;
    }
    Spread::run(parts, ordered);
    // Neighbouring runs merged pairwise, a round's merges side by side; the left
    // run holds the earlier positions and wins a tie, so equal texts keep their
    // order.
    std::vector<qsizetype> into(order.size());
    for (int width = 1; width < parts; width *= 2) {
        const int merges = (parts + 2 * width - 1) / (2 * width);
        Spread::run(merges, [&](int m) {
            const int first = 2 * m * width;
            const qsizetype begin = Spread::partBegin(n, parts, first);
            const qsizetype mid = Spread::partBegin(n, parts, std::min(first + width, parts));
            const qsizetype end = Spread::partBegin(n, parts, std::min(first + 2 * width, parts));
            std::merge(order.begin() + begin, order.begin() + mid, order.begin() + mid, order.begin() + end,
                       into.begin() + begin, before);
        });
        order.swap(into);
    }
    // The keys are not needed past here: thousands of them are freed in the pool,
    // not on the way to the caller's result.
    keyOf.clear();
    if (spent)
        spent->push_back(std::make_shared<const std::vector<std::vector<QCollatorSortKey>>>(std::move(made)));
    else
        Async::releaseInPool(std::move(made));
    return order;
}

std::vector<int> collatedRanks(const QStringList &texts, const QCollator &collator)
{
    // A year of expenses names the same few hundred suppliers again and again:
    // each distinct text gets one sort key.
    QHash<QString, int> slotOf;
    QStringList distinct;
    std::vector<int> slots(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString &text = texts.at(i);
        auto found = slotOf.constFind(text);
        if (found == slotOf.cend()) {
            found = slotOf.insert(text, int(distinct.size()));
            distinct.append(text);
        }
        slots[size_t(i)] = *found;
    }
    const std::vector<QCollatorSortKey> keys = collatedKeys(distinct, collator);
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
