#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// A cursor over the UTF-8 bytes of a path-data text (the notation of an SVG path's
// "d" attribute), reading the separators, numbers and flags of that notation. It
// never reads past the end and never fails: what cannot be read is "absent".
class SvgReader
{
public:
    explicit SvgReader(QByteArrayView text) : bytes(text) {}

    // The 20 command letters "MmLlHhVvCcSsQqTtAaZz".
    static bool isCommand(char c);
    // Space, tab, line feed, form feed, carriage return and comma (not vertical tab).
    static bool isSeparator(char c);

    // Reads one number at the cursor, after any separators: an optional sign, digits
    // with at most one point (at least one digit in all), then an optional exponent
    // ("e" or "E", optional sign, at least one digit; otherwise the "e" is left
    // unread). Absent when no number stands there: the cursor then stays after the
    // separators, before any sign. A number too large for a double is absent too.
    std::optional<qreal> number();

    // An arc flag: after separators, the single byte "0" or "1". Absent for anything
    // else; when notLast is set, also when the flag is the text's final byte.
    std::optional<bool> flag(bool notLast);

    void skipSeparators();
    bool atEnd() const { return pos >= bytes.size(); }
    char peek() const { return atEnd() ? '\0' : bytes[pos]; }
    void advance() { if (!atEnd()) ++pos; }
    qsizetype position() const { return pos; }

private:
    bool isDigit(qsizetype at) const { return at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9'; }

    QByteArrayView bytes;
    qsizetype pos = 0;
};
