#pragma once

#include <QHashFunctions>

// The colour tone of a status label, a chip or a note, in this order.
enum class Tone { good, warn, crit, plain, info };

inline size_t qHash(Tone tone, size_t seed = 0) noexcept
{
    return qHash(int(tone), seed);
}
