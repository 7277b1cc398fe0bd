#include "Core/CollatedKeys.h"

#include "Core/Spread.h"
#include "Core/ThreadPool.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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

// Ordering texts in parts (Core/Spread.h): each part's keys made, then the part
// put in order on its own thread, then neighbouring parts merged pairwise, a
// round's merges side by side; the left run holds the earlier positions and wins
// a tie, so texts with equal keys keep their order.
// Each position's rank along `order` (positions, in sorted order): a smaller
// rank sorts first, and neighbours that `compare` holds equal share one.
template <typename Index, typename Compare>
std::vector<int> ranksAlong(const std::vector<Index> &order, const Compare &compare)
{
    std::vector<int> ranks(order.size());
    int rank = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && compare(order[k - 1], order[k]) != 0)
            ++rank;
        ranks[size_t(order[k])] = rank;
    }
    return ranks;
}

template <typename Keyed, typename Before>
std::vector<qsizetype> orderedInParts(qsizetype n, int parts, const Keyed &keyed, const Before &before)
{
    std::vector<qsizetype> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), qsizetype(0));
    const auto ordered = [&](int part) {
        const qsizetype begin = Spread::partBegin(n, parts, part);
        const qsizetype end = Spread::partBegin(n, parts, part + 1);
        keyed(part, begin, end);
        std::stable_sort(order.begin() + begin, order.begin() + end, before);
    };
    if (parts <= 1) {
        ordered(0);
        return order;
    }
    Spread::run(parts, ordered);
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
    return order;
}

// Characters up to here may have ranks of their own (the last is gershayim).
constexpr char16_t PLAIN_END = 0x05F5;

// Below every rank in a plain key: it ends the first level's ranks.
constexpr std::uint8_t KEY_MARK = 1;

// Texts below which a part of a plain order is not worth a thread: a key is a
// few table look-ups.
constexpr qsizetype PLAIN_PER_PART = 2000;

// The characters Hebrew's collator weighs as one element each, none forming a
// contraction with another: the letters (final forms among them), geresh,
// gershayim and maqaf, and printable ASCII (digits weigh alone, as numeric mode
// is off; space and punctuation count, as they are not ignored). Marks, niqqud,
// controls and bidi marks are not among them.
bool plainCandidate(char16_t c)
{
    return (c >= 0x20 && c <= 0x7E) || (c >= 0x05D0 && c <= 0x05EA) || c == 0x05BE || c == 0x05F3 || c == 0x05F4;
}

// Each plain character's rank at the three levels, counted from 2 (0: not a
// plain character): its first-level class among all, its second-level class
// within the first, its third within the second. A text of such characters
// compares as its ranks do, level by level.
struct PlainRanks
{
    std::array<std::array<std::uint8_t, 3>, PLAIN_END> of{};
    bool usable = false;
};

// The ranks, from a collator of the locale with its default options. Single
// characters in its order; two neighbours differ at the first level when a high
// character after the first and a low one after the second leave the first
// still before the second, and at the second level (alike at the first) when an
// accented e after the first and a plain e after the second do.
PlainRanks madePlainRanks(const QLocale &locale)
{
    const QCollator collator{locale};
    std::vector<QString> chars;
    for (char16_t c = 0; c < PLAIN_END; ++c) {
        // A character the collator ignores has no rank.
        if (plainCandidate(c) && collator.compare(QStringLiteral("a") + QChar(c), QStringLiteral("a")) != 0)
            chars.emplace_back(QChar(c));
    }
    std::stable_sort(chars.begin(), chars.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    PlainRanks ranks;
    const QString &low = chars.front();
    const QString &high = chars.back();
    const QString plainE = QStringLiteral("e");
    const QString accentedE = QStringLiteral("\u00E9");
    int first = 2;
    int second = 2;
    int third = 2;
    for (size_t k = 0; k < chars.size(); ++k) {
        if (k > 0) {
            const QString &a = chars[k - 1];
            const QString &b = chars[k];
            if (collator.compare(a, b) != 0) {
                if (collator.compare(a + high, b + low) < 0) {
                    ++first;
                    second = 2;
                    third = 2;
                } else if (collator.compare(a + accentedE, b + plainE) < 0) {
                    ++second;
                    third = 2;
                } else {
                    ++third;
                }
            }
        }
        if (first > 0xFF || second > 0xFF || third > 0xFF)
            return PlainRanks{};
        ranks.of[chars[k].at(0).unicode()] = {std::uint8_t(first), std::uint8_t(second), std::uint8_t(third)};
    }
    ranks.usable = true;
    return ranks;
}

// The table for the collator, where there is one: Hebrew's and English's (the
// interface's languages), their options the defaults, each made once per process
// from its own collator. Numeric mode, case folded and punctuation ignored weigh
// texts otherwise than character by character: none.
const PlainRanks *plainRanksOf(const QCollator &collator)
{
    if (collator.caseSensitivity() != Qt::CaseSensitive || collator.numericMode() || collator.ignorePunctuation())
        return nullptr;
    const QLocale locale = collator.locale();
    if (locale == QLocale(QLocale::Hebrew)) {
        static const PlainRanks hebrew = madePlainRanks(QLocale(QLocale::Hebrew));
        return hebrew.usable ? &hebrew : nullptr;
    }
    if (locale == QLocale(QLocale::English)) {
        static const PlainRanks english = madePlainRanks(QLocale(QLocale::English));
        return english.usable ? &english : nullptr;
    }
    return nullptr;
}

// Each text's key, the keys of all the texts side by side: its characters'
// first-level ranks, a mark below every rank, then their second- and
// third-level ranks. A text whose first-level ranks begin another's sorts first,
// its mark meeting a rank (the empty text, only a mark, before every other); two
// keys compare past their marks only when their first-level ranks are the same,
// and so their lengths. Texts the collator holds equal have equal keys.
struct PlainKeys
{
    std::vector<size_t> at; // where each text's key begins; the last, where all end
    std::vector<std::uint8_t> bytes;

    int compare(qsizetype a, qsizetype b) const
    {
        const size_t lengthA = at[size_t(a) + 1] - at[size_t(a)];
        const size_t lengthB = at[size_t(b) + 1] - at[size_t(b)];
        const int c = std::memcmp(bytes.data() + at[size_t(a)], bytes.data() + at[size_t(b)],
                                  std::min(lengthA, lengthB));
        return c != 0 ? c : (lengthA < lengthB ? -1 : (lengthA > lengthB ? 1 : 0));
    }
};

struct PlainOrdered
{
    std::vector<qsizetype> order;
    PlainKeys keys;
};

// The texts in the collator's order by their plain keys, the keys kept; nothing
// where the collator has no table or a text holds another character.
std::optional<PlainOrdered> plainOrdered(const QStringList &texts, const QCollator &collator)
{
    const PlainRanks *found = plainRanksOf(collator);
    if (!found)
        return std::nullopt;
    const PlainRanks &ranks = *found;
    const qsizetype n = texts.size();
    PlainOrdered made;
    PlainKeys &keys = made.keys;
    keys.at.assign(size_t(n) + 1, 0);
    for (qsizetype i = 0; i < n; ++i) {
        const QString &text = texts.at(i);
        for (const QChar c : text) {
            if (c.unicode() >= PLAIN_END || ranks.of[c.unicode()][0] == 0)
                return std::nullopt;
        }
        keys.at[size_t(i) + 1] = keys.at[size_t(i)] + 3 * size_t(text.size()) + 1;
    }
    keys.bytes.resize(keys.at.back());
    const auto keyed = [&](int, qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            const QString &text = texts.at(i);
            const size_t length = size_t(text.size());
            std::uint8_t *key = keys.bytes.data() + keys.at[size_t(i)];
            key[length] = KEY_MARK;
            for (size_t k = 0; k < length; ++k) {
                const std::array<std::uint8_t, 3> &of = ranks.of[text.at(qsizetype(k)).unicode()];
                key[k] = of[0];
                key[length + 1 + k] = of[1];
                key[2 * length + 1 + k] = of[2];
            }
        }
    };
    const auto before = [&](qsizetype a, qsizetype b) { return keys.compare(a, b) < 0; };
    made.order = orderedInParts(n, Spread::parts(n, PLAIN_PER_PART), keyed, before);
    return made;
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
    if (std::optional<std::vector<qsizetype>> plain = plainCollatedOrder(texts, collator))
        return std::move(*plain);
    const qsizetype n = texts.size();
    const int parts = Spread::parts(n, KEYS_PER_PART);
    // Each text's key, found by its position whichever part made it.
    std::vector<const QCollatorSortKey *> keyOf(static_cast<size_t>(n), nullptr);
    std::vector<std::vector<QCollatorSortKey>> made(static_cast<size_t>(std::max(parts, 1)));
    const auto keyed = [&](int part, qsizetype begin, qsizetype end) {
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
    };
    const auto before = [&keyOf](qsizetype a, qsizetype b) { return keyOf[size_t(a)]->compare(*keyOf[size_t(b)]) < 0; };
    std::vector<qsizetype> order = orderedInParts(n, parts, keyed, before);
    if (parts <= 1)
        return order;
    // The keys are not needed past here: thousands of them are freed in the pool,
    // not on the way to the caller's result.
    keyOf.clear();
    if (spent)
        spent->push_back(std::make_shared<const std::vector<std::vector<QCollatorSortKey>>>(std::move(made)));
    else
        Async::releaseInPool(std::move(made));
    return order;
}

std::optional<std::vector<qsizetype>> plainCollatedOrder(const QStringList &texts, const QCollator &collator)
{
    std::optional<PlainOrdered> plain = plainOrdered(texts, collator);
    if (!plain)
        return std::nullopt;
    return std::move(plain->order);
}

std::optional<std::vector<int>> plainCollatedRanks(const QStringList &texts, const QCollator &collator)
{
    const std::optional<PlainOrdered> plain = plainOrdered(texts, collator);
    if (!plain)
        return std::nullopt;
    // Equal texts have equal keys, and so neighbour each other in the order.
    const PlainKeys &keys = plain->keys;
    return ranksAlong(plain->order, [&keys](qsizetype a, qsizetype b) { return keys.compare(a, b); });
}

std::vector<int> collatedRanks(const QStringList &texts, const QCollator &collator)
{
    if (std::optional<std::vector<int>> plain = plainCollatedRanks(texts, collator))
        return std::move(*plain);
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
    const std::vector<int> rankOf = ranksAlong(sorted, order);
    for (int &s : slots)
        s = rankOf[size_t(s)];
    return slots;
}
