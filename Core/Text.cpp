#include "Core/Text.h"

#include <QTextBoundaryFinder>

#include <limits>

namespace {

// The Unicode scalar at position i (a surrogate pair read as one), and its length.
char32_t scalarAt(QStringView s, qsizetype i, qsizetype *length = nullptr)
{
    const QChar c = s[i];
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        if (length)
            *length = 2;
        return QChar::surrogateToUcs4(c, s[i + 1]);
    }
    if (length)
        *length = 1;
    return c.unicode();
}

bool isAscii(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Two characters are the same when they are equal after canonical composition
// ("é" typed precomposed or as "e" plus an accent).
bool sameCharacter(QStringView a, QStringView b)
{
    if (a == b)
        return true;
    if (isAscii(a) && isAscii(b))
        return false;
    return a.toString().normalized(QString::NormalizationForm_C)
        == b.toString().normalized(QString::NormalizationForm_C);
}

bool isOneOf(QStringView character, std::initializer_list<QStringView> characters)
{
    for (QStringView c : characters)
        if (sameCharacter(character, c))
            return true;
    return false;
}

} // namespace

QString bidiIsolated(const QString &text)
{
    if (text.isEmpty())
        return text;
    return QChar(0x2068) + text + QChar(0x2069);
}

QString shownFileName(const QString &name)
{
    const auto rtl = [](QChar::Direction d) { return d == QChar::DirR || d == QChar::DirAL; };
    qsizetype last = -1;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (rtl(name.at(i).direction()))
            last = i;
    }
    QString out = name;
    if (last >= 0) {
        // Punctuation and spaces right after the name's words stay with them; the
        // mark goes before the first digit or letter of the left-to-right tail.
        for (qsizetype i = last + 1; i < name.size(); ++i) {
            const QChar::Direction d = name.at(i).direction();
            if (d == QChar::DirL || d == QChar::DirEN || d == QChar::DirAN) {
                out.insert(i, QChar(0x200E));
                break;
            }
        }
    }
    return bidiIsolated(out);
}

bool isBlank(QStringView text)
{
    bool allSpaces = true;
    for (qsizetype i = 0, n = 0; i < text.size(); i += n) {
        if (!QChar::isSpace(scalarAt(text, i, &n))) {
            allSpaces = false;
            break;
        }
    }
    if (allSpaces)
        return true;
    if (isAscii(text))
        return false;
    // A white-space character that carries a combining mark is still white
    // space as a whole character: judge each character by its first scalar.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = finder.toNextBoundary();
        if (!QChar::isSpace(scalarAt(text, start)))
            return false;
        if (end < 0)
            break;
        start = end;
    }
    return true;
}

QString trimEnd(QStringView text, std::initializer_list<QStringView> characters)
{
    qsizetype end = text.size();
    if (end == 0)
        return QString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    while (end > 0) {
        const qsizetype start = finder.toPreviousBoundary();
        if (start < 0 || !isOneOf(text.sliced(start, end - start), characters))
            break;
        end = start;
    }
    return text.first(end).toString();
}

QString trimEnd(QStringView text, QChar character)
{
    return trimEnd(text, {QStringView(&character, 1)});
}

QString trimStart(QStringView text, std::initializer_list<QStringView> characters)
{
    qsizetype start = 0;
    if (text.isEmpty())
        return QString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (start < text.size()) {
        const qsizetype end = finder.toNextBoundary();
        if (end < 0 || !isOneOf(text.sliced(start, end - start), characters))
            break;
        start = end;
    }
    return text.sliced(start).toString();
}

QString trimStart(QStringView text, QChar character)
{
    return trimStart(text, {QStringView(&character, 1)});
}

std::optional<qint64> toIntOrNull(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    // Accumulate the magnitude, which may reach 2^63 for the smallest value.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const quint64 d = c - u'0';
        if (value > (limit - d) / 10)
            return std::nullopt;
        value = value * 10 + d;
    }
    if (negative)
        return value == 0 ? 0 : qint64(0 - value); // two's complement of a magnitude up to 2^63
    return qint64(value);
}

QString cutGraphemes(QStringView text, qsizetype n)
{
    if (text.size() <= n)
        return text.toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text.toString();
        end = next;
    }
    return text.first(end).toString();
}
