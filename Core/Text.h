#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <type_traits>

// Small text and list helpers used by decoders, forms and record writers.

// True for the empty text and when every character is white space (the Unicode
// White_Space property: spaces, tabs, line breaks, no-break and other spaces).
bool isBlank(QStringView text);

// Removes trailing (trimEnd) or leading (trimStart) characters while that end's
// user-perceived character equals one of the given ones. Whole characters are
// compared, so "0" followed by a combining mark is not a "0".
QString trimEnd(QStringView text, std::initializer_list<QStringView> characters);
QString trimEnd(QStringView text, QChar character);
QString trimStart(QStringView text, std::initializer_list<QStringView> characters);
QString trimStart(QStringView text, QChar character);

// A name or number placed in a line of another direction, wrapped in a
// first-strong isolate (U+2068 … U+2069): it keeps its own direction and does not
// mix with the words around it. The empty text stays empty.
QString bidiIsolated(const QString &text);

// A file name as a line shows it: isolated, with a left-to-right mark where the
// part after its last right-to-left letter turns left to right, so that
// "חוזה שכירות 2.pdf" keeps "2.pdf" in its order instead of reading "pdf.2".
QString shownFileName(const QString &name);

// The first n user-perceived characters (grapheme clusters) of the text.
QString cutGraphemes(QStringView text, qsizetype n);

// Strict whole-number reading: an optional "+" or "-" and one or more ASCII
// digits, nothing else (no spaces), and the value must fit in 64 bits.
std::optional<qint64> toIntOrNull(QStringView text);

// One group of groupByOrdered: a key and its elements in input order.
template<typename K, typename V>
struct OrderedGroup
{
    K key;
    QList<V> values;

    friend bool operator==(const OrderedGroup &, const OrderedGroup &) = default;
};

// Groups the elements by keyOf(element); groups appear in the order in which
// their key was first seen. The key must be hashable (qHash) and comparable.
template<typename Range, typename KeyOf>
auto groupByOrdered(const Range &items, KeyOf keyOf)
{
    using V = std::remove_cvref_t<decltype(*std::begin(items))>;
    using K = std::remove_cvref_t<std::invoke_result_t<KeyOf &, const V &>>;
    QList<OrderedGroup<K, V>> groups;
    QHash<K, qsizetype> position;
    for (const auto &item : items) {
        K key = std::invoke(keyOf, item);
        const auto found = position.constFind(key);
        if (found == position.cend()) {
            position.insert(key, groups.size());
            groups.append(OrderedGroup<K, V>{std::move(key), QList<V>{item}});
        } else {
            groups[*found].values.append(item);
        }
    }
    return groups;
}
