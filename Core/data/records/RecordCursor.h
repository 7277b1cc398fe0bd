#pragma once

#include "Core/Decimal.h"
#include "Core/JsonCursor.h"

#include <QByteArrayView>
#include <QList>

#include <cstring>
#include <optional>

// Pieces for decoders that read a record's members in order (Core/JsonCursor.h).

namespace Records {

// Whether a member's name is this one; the literal's length is known here, so
// most names are told apart by their length alone.
template<qsizetype N>
inline bool is(QByteArrayView name, const char (&literal)[N])
{
    return name.size() == N - 1 && std::memcmp(name.data(), literal, N - 1) == 0;
}

// Calls member(name, value) for each member of an object, in the order sent:
// the one pass a record's decoder makes instead of asking for every name it
// knows (a repeated name's last value, once, as the getters read it).
//
//   Records::eachMember(JsonCursor(o), [&](QByteArrayView name, const JsonCursor &v) {
//       switch (name.size()) { case 2: if (is(name, "id")) texts.take(v, r.id); break; ... }
//   });
template<class F>
void eachMember(const JsonCursor &row, const F &member)
{
    const qsizetype count = row.size();
    for (qsizetype i = 0; i < count; ++i)
        member(row.nameAt(i), row.valueAt(i));
}

// A member's value as the helpers of RecordSupport.h read it by name: the same
// fallbacks, the same truncation.

// As Records::decimal: zero (or the fallback) when not a number or a decimal text.
inline Decimal decimalAt(const JsonCursor &v, const Decimal &fallback = Decimal())
{
    std::optional<Decimal> d = v.dec();
    return d ? *d : fallback;
}

// As Records::integer: read as a decimal and truncated toward zero.
inline qint64 integerAt(const JsonCursor &v, qint64 fallback = 0)
{
    const std::optional<Decimal> d = v.dec();
    return d ? d->toLong() : fallback;
}

// As Records::optInteger.
inline std::optional<qint64> optIntegerAt(const JsonCursor &v)
{
    const std::optional<Decimal> d = v.dec();
    if (!d)
        return std::nullopt;
    return d->toLong();
}

// The object elements of an array value decoded with T::of, as
// Records::listOf reads a member by name (in one piece: these are a record's
// own short lists).
template<class T>
QList<T> rowsOf(const JsonCursor &array)
{
    QList<T> out;
    if (!array.isArr())
        return out;
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (const std::optional<JObj> e = array.at(i).asObj())
            out.append(T::of(*e));
    }
    return out;
}

} // namespace Records
