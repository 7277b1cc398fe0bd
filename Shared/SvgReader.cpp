/*
 * Finds the extent of each token by hand and leaves only the conversion of a number to
 * std::from_chars. The readers share one cursor, pos: they skip separators for good, then move
 * past a token only once it is accepted, so after a refusal the cursor marks where the bad token
 * begins.
 */
#include "Shared/SvgReader.h"

#include <charconv>
#include <cmath>

bool SvgReader::isCommand(char c)
{
    switch (c) {
    case 'M': case 'm': case 'L': case 'l': case 'H': case 'h': case 'V': case 'v':
    case 'C': case 'c': case 'S': case 's': case 'Q': case 'q': case 'T': case 't':
    case 'A': case 'a': case 'Z': case 'z':
        return true;
    default:
        return false;
    }
}

bool SvgReader::isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ',';
}

void SvgReader::skipSeparators()
{
    while (!atEnd() && isSeparator(bytes[pos]))
        ++pos;
}

std::optional<qreal> SvgReader::number()
{
    skipSeparators();
    const qsizetype start = pos;
    qsizetype at = pos;
    if (at < bytes.size() && (bytes[at] == '-' || bytes[at] == '+'))
        ++at;
    bool digits = false;
    while (isDigit(at)) {
        ++at;
        digits = true;
    }
    // A second point or a sign ends the number without a separator: "1.5.5" gives 1.5 and then .5,
    // "10-5" gives 10 and then -5.
    if (at < bytes.size() && bytes[at] == '.') {
        ++at;
        while (isDigit(at)) {
            ++at;
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    if (at < bytes.size() && (bytes[at] == 'e' || bytes[at] == 'E')) {
        qsizetype e = at + 1;
        if (e < bytes.size() && (bytes[e] == '-' || bytes[e] == '+'))
            ++e;
        if (isDigit(e)) {
            while (isDigit(e))
                ++e;
            at = e;
        }
    }
    // std::from_chars accepts a leading minus but no plus, so a plus is stepped over.
    qsizetype from = start;
    if (bytes[from] == '+')
        ++from;
    double value = 0;
    const char *first = bytes.data() + from;
    const char *last = bytes.data() + at;
    const auto [end, error] = std::from_chars(first, last, value);
    // An exponent beyond a double's range reads as out of range; such a number
    // could only wreck the geometry, so it counts as no number at all.
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    pos = at;
    return value;
}

std::optional<bool> SvgReader::flag(bool notLast)
{
    skipSeparators();
    if (atEnd())
        return std::nullopt;
    const char c = bytes[pos];
    if (c != '0' && c != '1')
        return std::nullopt;
    if (notLast && pos + 1 >= bytes.size())
        return std::nullopt;
    // Just one byte is taken, so packed flags work: "015" gives false, true and leaves 5 for
    // number().
    ++pos;
    return c == '1';
}
