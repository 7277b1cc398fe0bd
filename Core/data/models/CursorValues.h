#pragma once

#include "Core/Decimal.h"
#include "Core/JsonCursor.h"

#include <optional>

// A member's value read through a cursor (Core/JsonCursor.h) as the helpers of
// RecordSupport.h read it by name: the same fallbacks, the same truncation.

namespace Records {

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

} // namespace Records
