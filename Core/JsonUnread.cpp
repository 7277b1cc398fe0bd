// The passing over of a value that a parse leaves unread (JsonParser::Unread).

#include "Core/JsonInternal.h"

using namespace JsonInternal;

// Most of the way goes 64 bytes at a time, a block with a backslash (rare)
// byte by byte. It reads no byte at or past `end`.
UnreadClose JsonInternal::closeOfUnread(const char *open, const char *end, int room)
{
    const char *p = open;
    int nest = 0;
    bool inString = false;
    const char *tooDeep = nullptr;
    // The bytes of [p, stop) one by one; true when the close is met, p on it,
    // or a bracket opens too deep, tooDeep on it.
    const auto bytes = [&](const char *stop) {
        for (; p < stop; ++p) {
            const char c = *p;
            if (inString) {
                if (c == '\\')
                    ++p; // the escaped byte, whatever it is
                else if (c == '"')
                    inString = false;
                continue;
            }
            if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                if (++nest > room) {
                    tooDeep = p;
                    return true;
                }
            } else if (c == ']' || c == '}') {
                if (--nest == 0)
                    return true;
            }
        }
        return false;
    };
#if defined(__SSE2__)
    while (end - p >= 64) {
        quint64 quotes = 0;
        quint64 escapes = 0;
        quint64 opens = 0;
        quint64 closes = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * k));
            const auto bits = [&](__m128i hit) { return quint64(unsigned(_mm_movemask_epi8(hit))) << (16 * k); };
            quotes |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')));
            escapes |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('\\')));
            // '[' and '{', ']' and '}' differ by one bit.
            const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
            opens |= bits(_mm_cmpeq_epi8(folded, _mm_set1_epi8('{')));
            closes |= bits(_mm_cmpeq_epi8(folded, _mm_set1_epi8('}')));
        }
        // Past the limit only when this block could take the nesting there.
        if (escapes || nest + 64 > room) {
            if (escapes || nest + int(bitCount64(opens)) > room) {
                if (bytes(p + 64))
                    return tooDeep ? UnreadClose{nullptr, tooDeep} : UnreadClose{p, nullptr};
                continue;
            }
        }
        // Inside a string from each quote that opens one to the quote that closes it.
        quint64 strings = 0;
        if (quotes) {
            strings = quotes;
            for (unsigned shift = 1; shift < 64; shift *= 2)
                strings ^= strings << shift;
        }
        if (inString)
            strings = ~strings;
        if (bitCount64(quotes) & 1u)
            inString = !inString;
        const quint64 outside = ~(strings | quotes);
        opens &= outside;
        closes &= outside;
        const int closeCount = int(bitCount64(closes));
        if (closeCount >= nest) {
            // The nesting may come back to nothing in this block: walked mark by mark.
            for (quint64 marks = opens | closes; marks; marks &= marks - 1) {
                const quint64 bit = marks & (quint64(0) - marks);
                if (opens & bit) {
                    ++nest;
                } else if (--nest == 0) {
                    return {p + __builtin_ctzll(marks), nullptr};
                }
            }
        } else {
            nest += int(bitCount64(opens)) - closeCount;
        }
        p += 64;
    }
#endif
    if (bytes(end))
        return tooDeep ? UnreadClose{nullptr, tooDeep} : UnreadClose{p, nullptr};
    return {};
}
