#pragma once

#include "Core/JsonCursor.h"

#include <QByteArrayView>
#include <QList>

#include <cstring>

// Pieces for decoders that read a record's members in order (Core/JsonCursor.h).

namespace Records {

// Whether a member's name is this one; the literal's length is known here, so
// most names are told apart by their length alone.
template<qsizetype N>
inline bool is(QByteArrayView name, const char (&literal)[N])
{
    return name.size() == N - 1 && std::memcmp(name.data(), literal, N - 1) == 0;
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
