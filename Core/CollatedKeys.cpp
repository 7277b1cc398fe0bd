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

// The longest run of digits (leading zeros aside) a plain key orders by value:
// any run of up to 64 bits. A text with a longer one takes the sort keys.
constexpr qsizetype PLAIN_NUMBER_DIGITS = 19;

// The characters Hebrew's collator weighs as one element each, none forming a
// contraction with another: the letters (final forms among them), geresh,
// gershayim and maqaf, and printable ASCII (digits weigh alone where numeric
// mode is off, a run of them as its number where it is on; space and
// punctuation count, as they are not ignored). Marks, niqqud, controls and bidi
// marks are not among them.
bool plainCandidate(char16_t c)
{
    return (c >= 0x20 && c <= 0x7E) || (c >= 0x05D0 && c <= 0x05EA) || c == 0x05BE || c == 0x05F3 || c == 0x05F4;
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Each plain character's rank at the three levels, counted from 2 (0: not a
// plain character): its first-level class among all, its second-level class
// within the first, its third within the second. A text of such characters
// compares as its ranks do, level by level. Where `numbers`, a run of digits
// weighs as its number: every digit holds the ranks of the numbers' class, and
// within it numbers compare by their value.
struct PlainRanks
{
    std::array<std::array<std::uint8_t, 3>, PLAIN_END> of{};
    bool numbers = false;
    bool usable = false;
};

// The ranks, from a collator of the locale with the options given. Single
// characters in its order (where numbers weigh by value, "0" stands for all of
// them); two neighbours differ at the first level when a high character after
// the first and a low one after the second leave the first still before the
// second, and at the second level (alike at the first) when an accented e after
// the first and a plain e after the second do. Characters the collator holds
// equal (case, where it is not counted) share their ranks.
PlainRanks madePlainRanks(const QLocale &locale, Qt::CaseSensitivity caseSensitivity, bool numbers)
{
    QCollator collator{locale};
    collator.setCaseSensitivity(caseSensitivity);
    collator.setNumericMode(numbers);
    const QString zero = QStringLiteral("0");
    std::vector<QString> chars;
    for (char16_t c = 0; c < PLAIN_END; ++c) {
        if (numbers && isDigit(c) && c != u'0')
            continue;
        // A character the collator ignores has no rank.
        if (plainCandidate(c) && collator.compare(QStringLiteral("a") + QChar(c), QStringLiteral("a")) != 0)
            chars.emplace_back(QChar(c));
    }
    std::stable_sort(chars.begin(), chars.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    PlainRanks ranks;
    ranks.numbers = numbers;
    const QString &low = chars.front();
    const QString &high = chars.back();
    const QString plainE = QStringLiteral("e");
    const QString accentedE = QStringLiteral("\u00E9");
    const auto apartAtFirst = [&](const QString &a, const QString &b) {
        return collator.compare(a + high, b + low) < 0;
    };
    int first = 2;
    int second = 2;
    int third = 2;
    size_t numberAt = 0;
    for (size_t k = 0; k < chars.size(); ++k) {
        if (k > 0) {
            const QString &a = chars[k - 1];
            const QString &b = chars[k];
            if (collator.compare(a, b) != 0) {
                if (apartAtFirst(a, b)) {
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
        if (chars[k] == zero)
            numberAt = k;
    }
    if (numbers) {
        if (chars[numberAt] != zero)
            return PlainRanks{};
        // The numbers are a first-level class of their own, every one of them
        // where "0" is among the characters: else the table cannot tell.
        const QString largest(PLAIN_NUMBER_DIGITS, u'9');
        const bool alone = (numberAt == 0 || apartAtFirst(chars[numberAt - 1], zero))
                        && (numberAt + 1 == chars.size() || apartAtFirst(zero, chars[numberAt + 1]));
        if (!alone)
            return PlainRanks{};
        for (size_t k = 0; k < chars.size(); ++k) {
            if (k != numberAt && (collator.compare(chars[k], zero) < 0) != (collator.compare(chars[k], largest) < 0))
                return PlainRanks{};
        }
        for (char16_t d = u'1'; d <= u'9'; ++d)
            ranks.of[d] = ranks.of[u'0'];
    }
    ranks.usable = true;
    return ranks;
}

// The table for the collator, where there is one: Hebrew's and English's (the
// interface's languages), each made once per process from its own collator,
// with their default options (the clients' and the catalog's names) or with
// case not counted and numbers by value (the rentals' tenants and units).
// Punctuation ignored, or one of those options without the other: none.
const PlainRanks *plainRanksOf(const QCollator &collator)
{
    if (collator.ignorePunctuation())
        return nullptr;
    const bool rentals = collator.caseSensitivity() == Qt::CaseInsensitive && collator.numericMode();
    if (!rentals && (collator.caseSensitivity() != Qt::CaseSensitive || collator.numericMode()))
        return nullptr;
    const auto usable = [](const PlainRanks &ranks) { return ranks.usable ? &ranks : nullptr; };
    const QLocale locale = collator.locale();
    if (locale == QLocale(QLocale::Hebrew)) {
        if (rentals) {
            static const PlainRanks hebrew = madePlainRanks(QLocale(QLocale::Hebrew), Qt::CaseInsensitive, true);
            return usable(hebrew);
        }
        static const PlainRanks hebrew = madePlainRanks(QLocale(QLocale::Hebrew), Qt::CaseSensitive, false);
        return usable(hebrew);
    }
    if (locale == QLocale(QLocale::English)) {
        if (rentals) {
            static const PlainRanks english = madePlainRanks(QLocale(QLocale::English), Qt::CaseInsensitive, true);
            return usable(english);
        }
        static const PlainRanks english = madePlainRanks(QLocale(QLocale::English), Qt::CaseSensitive, false);
        return usable(english);
    }
    return nullptr;
}

// Each text's key, the keys of all the texts side by side: its units' (a
// character, or a run of digits where numbers weigh by value) first-level
// ranks, a mark below every rank, then their second- and third-level ranks. A
// number's first-level part is its class's rank, its count of digits and its
// digits, leading zeros left out (as the collator leaves them): of two numbers,
// the one of fewer digits is the smaller, else the first digit apart tells. A
// text whose first-level ranks begin another's sorts first, its mark meeting a
// rank (the empty text, only a mark, before every other); two keys compare past
// their marks only when their first-level ranks are the same, and so their
// units. Texts the collator holds equal have equal keys.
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

// The run of digits at `k` of `text`: where it ends, and where its number's
// digits begin (past its leading zeros; at the last zero of a run of zeros).
struct DigitRun
{
    qsizetype end;
    qsizetype significant;
};

DigitRun digitRunAt(const QString &text, qsizetype k)
{
    qsizetype end = k;
    while (end < text.size() && isDigit(text.at(end).unicode()))
        ++end;
    qsizetype significant = k;
    while (significant + 1 < end && text.at(significant).unicode() == u'0')
        ++significant;
    return {end, significant};
}

// The key of `text` written at `key`: `units` its count of units, `size` its
// bytes.
void writePlainKey(const QString &text, size_t units, size_t size, const PlainRanks &ranks, std::uint8_t *key)
{
    // The second and third levels take a byte a unit; the first, the rest.
    const size_t firstBytes = size - 1 - 2 * units;
    std::uint8_t *firstLevel = key;
    std::uint8_t *otherLevels = key + firstBytes + 1;
    key[firstBytes] = KEY_MARK;
    size_t unit = 0;
    for (qsizetype k = 0; k < text.size(); ++unit) {
        const std::array<std::uint8_t, 3> &of = ranks.of[text.at(k).unicode()];
        *firstLevel++ = of[0];
        if (ranks.numbers && isDigit(text.at(k).unicode())) {
            const DigitRun run = digitRunAt(text, k);
            *firstLevel++ = std::uint8_t(run.end - run.significant);
            for (qsizetype d = run.significant; d < run.end; ++d)
                *firstLevel++ = std::uint8_t(text.at(d).unicode() - u'0');
            k = run.end;
        } else {
            ++k;
        }
        otherLevels[unit] = of[1];
        otherLevels[units + unit] = of[2];
    }
}

// The texts in the collator's order by their plain keys, the keys kept; nothing
// where the collator has no table or a text holds another character (or a
// number longer than the table orders).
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
    std::vector<size_t> unitsOf(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const QString &text = texts.at(i);
        size_t units = 0;
        // A number's first level takes its count of digits and its digits beside its rank.
        size_t numberBytes = 0;
        for (qsizetype k = 0; k < text.size();) {
            const char16_t c = text.at(k).unicode();
            if (c >= PLAIN_END || ranks.of[c][0] == 0)
                return std::nullopt;
            ++units;
            if (ranks.numbers && isDigit(c)) {
                const DigitRun run = digitRunAt(text, k);
                if (run.end - run.significant > PLAIN_NUMBER_DIGITS)
                    return std::nullopt;
                numberBytes += 1 + size_t(run.end - run.significant);
                k = run.end;
            } else {
                ++k;
            }
        }
        unitsOf[size_t(i)] = units;
        keys.at[size_t(i) + 1] = keys.at[size_t(i)] + 3 * units + numberBytes + 1;
    }
    keys.bytes.resize(keys.at.back());
    const auto keyed = [&](int, qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            writePlainKey(texts.at(i), unitsOf[size_t(i)], keys.at[size_t(i) + 1] - keys.at[size_t(i)], ranks,
                          keys.bytes.data() + keys.at[size_t(i)]);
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
