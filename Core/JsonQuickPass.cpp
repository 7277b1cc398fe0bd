// The quick pass over a long answer that finds where its longest top array
// may be cut into parts read at once (Core/JsonParser.cpp).

#include "Core/JsonInternal.h"

#include "Core/Spread.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <utility>

using namespace JsonInternal;

namespace {

// The quick pass's reading of a text: the structure met so far, outside
// strings, and the longest array at the level `inner` closed so far.
struct QuickPass
{
    QuickPass(const char *text, int inner) : text(text), inner(inner) {}

    const char *text;
    int inner;
    TopArray best;
    TopArray current;
    Marks seen;
    int depth = 0;
    bool inString = false;
    // The reading of a second half: `current` goes on an array opened in the
    // first, and ends in `continued` when it closes.
    bool continuing = false;
    TopArray continued;

    void structural(qsizetype i)
    {
        switch (text[i]) {
        case '[':
            ++seen.opens;
            if (++depth == inner) {
                current.open = i;
                current.atOpen = seen;
                current.commas.clear();
                current.marks.clear();
            }
            break;
        case '{':
            ++depth;
            break;
        case ']':
            if (depth == inner && current.open >= 0) {
                current.close = i;
                current.atClose = seen;
                if (continuing) {
                    std::swap(continued, current);
                    continuing = false;
                } else if (best.open < 0 || current.close - current.open > best.close - best.open) {
                    std::swap(best, current);
                }
                current.open = -1;
            }
            --depth;
            break;
        case '}':
            if (depth == inner) {
                current.open = -1; // an object, not an array, at that depth
                continuing = false;
            }
            --depth;
            break;
        case ',':
            if (depth == inner && current.open >= 0) {
                current.commas.push_back(i);
                current.marks.push_back(seen);
            }
            ++seen.commas;
            break;
        case ':':
            ++seen.colons;
            break;
        default:
            break;
        }
    }

    // Reads [from, to); answers where the next block starts, one past `to`
    // when an escape at the end took the byte after it.
    qsizetype byteByByte(qsizetype from, qsizetype to)
    {
        qsizetype i = from;
        for (; i < to; ++i) {
            const char c = text[i];
            if (inString) {
                if (c == '\\')
                    ++i; // the escaped byte, whatever it is (it may lie in the next block)
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else {
                structural(i);
            }
        }
        return i;
    }

#if defined(__SSE2__)
    // Marks in a stretch of up to 64 bytes read sixteen at a time: one bit per
    // byte for the quotes, the brackets and braces, the commas, the colons and
    // the backslashes.
    struct Block
    {
        quint64 quotes = 0;
        quint64 nesting = 0;
        quint64 commas = 0;
        quint64 colons = 0;
        quint64 escapes = 0;
    };

    Block load(qsizetype from, int count) const
    {
        Block b;
        for (int k = 0; k < count; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + from + 16 * k));
            const auto bits = [&](char c) {
                return quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))))) << (16 * k);
            };
            // Brackets differ from braces by one bit.
            const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
            b.nesting |= quint64(unsigned(_mm_movemask_epi8(_mm_or_si128(
                             _mm_cmpeq_epi8(folded, _mm_set1_epi8('{')), _mm_cmpeq_epi8(folded, _mm_set1_epi8('}'))))))
                         << (16 * k);
            b.quotes |= bits('"');
            b.commas |= bits(',');
            b.colons |= bits(':');
            b.escapes |= bits('\\');
        }
        return b;
    }

    // Reads the marks of the `width` bytes (16 or 64) at i, which hold no
    // backslash; answers where the next block starts.
    qsizetype marks(qsizetype i, const Block &b, unsigned width)
    {
        const quint64 all = width == 64 ? ~quint64(0) : (quint64(1) << width) - 1;
        // Inside a string from each quote that opens one to the quote that closes it.
        quint64 strings = b.quotes;
        for (unsigned shift = 1; shift < width; shift *= 2)
            strings ^= strings << shift;
        strings &= all;
        if (inString)
            strings = ~strings & all;
        if (bitCount64(b.quotes) & 1)
            inString = !inString;
        const quint64 outside = ~(strings | b.quotes) & all;
        quint64 nesting = b.nesting & outside;
        const quint64 commas = b.commas & outside;
        const quint64 colons = b.colons & outside;
        // Between two brackets or braces the depth stays: there, away from the
        // array's own level, commas and colons only count, and most of a long
        // list's bytes lie inside its elements.
        quint64 done = 0; // the bits below the next stretch
        auto stretch = [&](quint64 below) {
            const quint64 m = below & ~done;
            if (depth == inner && current.open >= 0) {
                for (quint64 each = (commas | colons) & m; each; each &= each - 1)
                    structural(i + __builtin_ctzll(each));
            } else {
                seen.commas += bitCount64(commas & m);
                seen.colons += bitCount64(colons & m);
            }
            done |= below;
        };
        while (nesting) {
            const quint64 bit = nesting & (quint64(0) - nesting);
            stretch(bit - 1);
            structural(i + __builtin_ctzll(nesting));
            done |= bit;
            nesting &= nesting - 1;
        }
        stretch(all);
        return i + width;
    }

    // Reads from i while sixteen bytes are left; answers where it stopped.
    // Most of a long answer goes 64 bytes at a time; escapes are rare, and
    // their stretch goes sixteen at a time, a block that holds one byte by
    // byte (which also carries an escape that crosses into the next block).
    qsizetype blocks(qsizetype i, qsizetype size)
    {
        while (size - i >= 16) {
            if (size - i >= 64) {
                const Block b = load(i, 4);
                if (!b.escapes) {
                    i = marks(i, b, 64);
                    continue;
                }
            }
            const qsizetype stop = std::min(size, i + 64);
            while (stop - i >= 16) {
                const Block b = load(i, 1);
                i = b.escapes ? byteByByte(i, i + 16) : marks(i, b, 16);
            }
        }
        return i;
    }
#endif

    // Reads [from, to); answers where it stopped (see byteByByte).
    qsizetype read(qsizetype from, qsizetype to, TopArrayScan scan)
    {
        qsizetype i = from;
#if defined(__SSE2__)
        if (scan == TopArrayScan::Blocks)
            i = blocks(i, to);
#else
        Q_UNUSED(scan);
#endif
        return byteByByte(i, to);
    }

    std::optional<TopArray> answer()
    {
        if (best.open < 0 || best.commas.empty())
            return std::nullopt;
        best.depth = inner;
        return std::move(best);
    }
};

// Where a text opens (after white space), and how deep the elements of its
// top arrays lie: one deep in the root array, two in a member's.
bool opening(const char *text, qsizetype size, qsizetype &at, int &inner)
{
    at = 0;
    while (at < size && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t'))
        ++at;
    if (at >= size || (text[at] != '[' && text[at] != '{'))
        return false;
    inner = text[at] == '[' ? 1 : 2;
    return true;
}

// A likely place between two elements of a long list past the middle of a
// text: the comma of the first "},{" there (the reading checks it), or -1.
qsizetype halfway(const char *text, qsizetype size)
{
    constexpr qsizetype LOOK = 64 * 1024;
    const char *p = text + size / 2;
    const char *end = text + std::min(size, size / 2 + LOOK);
    while (end - p >= 3) {
        p = static_cast<const char *>(std::memchr(p, '}', size_t(end - p - 2)));
        if (!p)
            return -1;
        if (p[1] == ',' && p[2] == '{')
            return p + 1 - text;
        ++p;
    }
    return -1;
}

// The longest first value an element's start may hold to be recognised.
constexpr qsizetype GUESS_VALUE_BYTES = 256;

// How the array's elements start: an object's first name, up to its ':'
// (`{"id":`), and after a plain first value its second name (`,"name":`).
// Nested objects seldom start with both.
struct ElementStart
{
    QByteArrayView first;
    QByteArrayView second;
};

// Past a name's opening quote at i: the index of its ':', or -1 when it is not
// a plain name followed by a colon.
qsizetype nameEnd(const char *text, qsizetype size, qsizetype i)
{
    const qsizetype stop = std::min(size, i + GUESS_VALUE_BYTES);
    for (; i < stop && text[i] != '"'; ++i) {
        if (text[i] == '\\' || uchar(text[i]) < 0x20)
            return -1;
    }
    return i + 1 < size && text[i] == '"' && text[i + 1] == ':' ? i + 1 : -1;
}

// Past a plain first value at i (a text without escapes, a number, a literal):
// the index of the ',' after it, or -1.
qsizetype plainValueEnd(const char *text, qsizetype size, qsizetype i)
{
    const qsizetype stop = std::min(size, i + GUESS_VALUE_BYTES);
    if (i < stop && text[i] == '"') {
        for (++i; i < stop && text[i] != '"'; ++i) {
            if (text[i] == '\\')
                return -1;
        }
        ++i;
    } else {
        for (; i < stop && text[i] != ','; ++i) {
            const char c = text[i];
            if (c == '"' || c == '{' || c == '[' || c == '}' || c == ']' || c == ' ' || c == '\n')
                return -1;
        }
    }
    return i < stop && text[i] == ',' ? i : -1;
}

// The element start at i, from the array's first element (compact: no white
// space inside its start).
std::optional<ElementStart> elementStartAt(const char *text, qsizetype size, qsizetype i)
{
    if (size - i < 4 || text[i] != '{' || text[i + 1] != '"')
        return std::nullopt;
    const qsizetype colon = nameEnd(text, size, i + 2);
    if (colon < 0)
        return std::nullopt;
    const qsizetype comma = plainValueEnd(text, size, colon + 1);
    if (comma < 0 || comma + 2 >= size || text[comma + 1] != '"')
        return std::nullopt;
    const qsizetype second = nameEnd(text, size, comma + 2);
    if (second < 0)
        return std::nullopt;
    return ElementStart{QByteArrayView(text + i, colon + 1 - i), QByteArrayView(text + comma, second + 1 - comma)};
}

bool startsWith(const char *text, qsizetype size, qsizetype i, QByteArrayView what)
{
    return size - i >= what.size() && std::memcmp(text + i, what.data(), size_t(what.size())) == 0;
}

// The comma of the first "},{" at or past `from` (and within GuessCutBytes)
// after which an element starts as the first did; -1 when there is none.
qsizetype guessedCut(const char *text, qsizetype size, qsizetype from, const ElementStart &start)
{
    const char *p = text + std::max<qsizetype>(from - 1, 0);
    const char *end = text + std::min(size, from + spreadSized(GuessCutBytes));
    while (end - p >= 3) {
        p = static_cast<const char *>(std::memchr(p, '}', size_t(end - p - 2)));
        if (!p)
            return -1;
        const qsizetype comma = p + 1 - text;
        if (p[1] == ',' && startsWith(text, size, comma + 1, start.first)) {
            const qsizetype after = plainValueEnd(text, size, comma + 1 + start.first.size());
            if (after >= 0 && startsWith(text, size, after, start.second))
                return comma;
        }
        ++p;
    }
    return -1;
}

Marks shifted(Marks m, const Marks &by)
{
    m.opens += by.opens;
    m.commas += by.commas;
    m.colons += by.colons;
    return m;
}

} // namespace

std::optional<TopArray> JsonInternal::longestTopArray(const char *text, qsizetype size, TopArrayScan scan)
{
    qsizetype at = 0;
    int inner = 0;
    if (!opening(text, size, at, inner))
        return std::nullopt;
    QuickPass pass(text, inner);
    pass.read(at, size, scan);
    return pass.answer();
}

std::optional<TopArray> JsonInternal::longestTopArrayInHalves(const char *text, qsizetype size, qsizetype cut)
{
    qsizetype at = 0;
    int inner = 0;
    if (!opening(text, size, at, inner))
        return std::nullopt;
    if (cut < 0)
        cut = halfway(text, size);
    if (cut <= at || cut >= size)
        return longestTopArray(text, size);
    // The second half is read as if the cut lay between two elements of an
    // array at the elements' level, outside any string; the first half's
    // reading tells whether it does.
    QuickPass first(text, inner);
    QuickPass second(text, inner);
    second.depth = inner;
    second.current.open = cut;
    second.continuing = true;
    qsizetype firstEnd = cut;
    std::atomic<bool> failed{false};
    Spread::run(2, [&](int half) {
        try {
            if (half == 0)
                firstEnd = first.read(at, cut, TopArrayScan::Blocks);
            else
                second.read(cut, size, TopArrayScan::Blocks);
        } catch (...) {
            failed = true; // no memory for the commas: read again in one piece
        }
    });
    if (failed)
        return longestTopArray(text, size);
    if (firstEnd != cut || first.inString || first.depth != inner || first.current.open < 0) {
        // Not such a place: the first half's reading goes on alone.
        first.read(firstEnd, size, TopArrayScan::Blocks);
        return first.answer();
    }
    // Arrays close in the text's order, and the first of the longest is kept:
    // the first half's, the array open at the cut, then the second half's.
    // The second half's marks count from the cut.
    auto shift = [&first](TopArray &array) {
        array.atOpen = shifted(array.atOpen, first.seen);
        array.atClose = shifted(array.atClose, first.seen);
        for (Marks &m : array.marks)
            m = shifted(m, first.seen);
    };
    auto consider = [&first](TopArray &&array) {
        if (first.best.open < 0 || array.close - array.open > first.best.close - first.best.open)
            first.best = std::move(array);
    };
    if (second.continued.open >= 0) {
        shift(second.continued);
        TopArray whole = std::move(first.current);
        whole.commas.insert(whole.commas.end(), second.continued.commas.begin(), second.continued.commas.end());
        whole.marks.insert(whole.marks.end(), second.continued.marks.begin(), second.continued.marks.end());
        whole.close = second.continued.close;
        whole.atClose = second.continued.atClose;
        consider(std::move(whole));
    }
    if (second.best.open >= 0) {
        shift(second.best);
        consider(std::move(second.best));
    }
    return first.answer();
}

std::optional<TopArray> JsonInternal::firstLongTopArray(const char *text, qsizetype size, qsizetype within,
                                                        qsizetype lookBytes)
{
    qsizetype at = 0;
    int inner = 0;
    if (!opening(text, size, at, inner))
        return std::nullopt;
    // A step at a time, so that the reading stops soon after the array is
    // seen to run long.
    constexpr qsizetype STEP = 4096;
    QuickPass pass(text, inner);
    const qsizetype stop = std::min(size, at + lookBytes + within);
    for (qsizetype i = at; i < stop;) {
        i = pass.read(i, std::min(stop, i + STEP), TopArrayScan::Blocks);
        if (pass.current.open >= 0 && pass.current.open - at <= lookBytes && i - pass.current.open >= within) {
            TopArray found;
            found.open = pass.current.open;
            found.depth = inner;
            return found;
        }
    }
    return std::nullopt;
}

RawMarks JsonInternal::rawMarks(const char *text, qsizetype size)
{
    RawMarks m;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (size - i >= 16) {
        // Byte-wide counts, summed before any can pass 255.
        __m128i opens = zero;
        __m128i braces = zero;
        __m128i commas = zero;
        __m128i colons = zero;
        const qsizetype stop = std::min(size, i + 255 * 16);
        for (; stop - i >= 16; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
            opens = _mm_sub_epi8(opens, _mm_cmpeq_epi8(v, _mm_set1_epi8('[')));
            braces = _mm_sub_epi8(braces, _mm_cmpeq_epi8(v, _mm_set1_epi8('{')));
            commas = _mm_sub_epi8(commas, _mm_cmpeq_epi8(v, _mm_set1_epi8(',')));
            colons = _mm_sub_epi8(colons, _mm_cmpeq_epi8(v, _mm_set1_epi8(':')));
        }
        const auto sum = [&](__m128i counts) {
            const __m128i halves = _mm_sad_epu8(counts, zero);
            return quint32(_mm_cvtsi128_si32(halves)) + quint32(_mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
        };
        m.opens += sum(opens);
        m.braces += sum(braces);
        m.commas += sum(commas);
        m.colons += sum(colons);
    }
#endif
    for (; i < size; ++i) {
        m.opens += text[i] == '[';
        m.braces += text[i] == '{';
        m.commas += text[i] == ',';
        m.colons += text[i] == ':';
    }
    return m;
}

std::optional<std::vector<qsizetype>> JsonInternal::guessedCuts(const char *text, qsizetype size, qsizetype open, int count)
{
    const std::optional<ElementStart> start = elementStartAt(text, size, open + 1);
    if (!start)
        return std::nullopt;
    std::vector<qsizetype> cuts;
    qsizetype from = open + 1;
    for (int k = 1; k < count; ++k) {
        const qsizetype target = open + (size - open) * k / count;
        const qsizetype cut = guessedCut(text, size, std::max(target, from), *start);
        if (cut < 0)
            return std::nullopt;
        cuts.push_back(cut);
        from = cut + 1;
    }
    return cuts;
}

qsizetype JsonInternal::guessedCut(const char *text, qsizetype size, qsizetype open, qsizetype from)
{
    static_assert(3 * GUESS_VALUE_BYTES + 16 < GuessedCutPast);
    const std::optional<ElementStart> start = elementStartAt(text, size, open + 1);
    return start ? guessedCut(text, size, from, *start) : -1;
}
