/*
 * Splits the text into user-perceived characters, finds the last run of plain digits from the end,
 * and copies all that surrounds the run unchanged into the result.
 */
#include "Core/data/records/FirstNumText.h"

#include <QList>
#include <QTextBoundaryFinder>

namespace {

// A user-perceived character that is a plain ASCII digit on its own (a digit
// carrying a combining mark is not one).
bool isAsciiDigit(QStringView grapheme)
{
    return grapheme.size() == 1 && grapheme.front() >= u'0' && grapheme.front() <= u'9';
}

} // namespace

QString firstNumText(QStringView text)
{
    if (text.isEmpty())
        return QStringLiteral("1");

    QList<QStringView> chars;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        chars.append(text.sliced(start, end - start));
        start = end;
    }

    qsizetype last = chars.size() - 1;
    while (last >= 0 && !isAsciiDigit(chars[last]))
        --last;
    if (last < 0)
        return QStringLiteral("1");
    qsizetype first = last;
    while (first > 0 && isAsciiDigit(chars[first - 1]))
        --first;

    // For INV-0042 first is 4 and last is 7, so width is 4 and three zeros and a 1 go in. In
    // 2024/15 the run starts with 1, so a single 1 replaces both digits.
    const qsizetype width = last - first + 1;
    const QString replacement = (width == 1 || chars[first] != u"0")
        ? QStringLiteral("1")
        : QString(width - 1, u'0') + u'1';

    QString out;
    for (qsizetype i = 0; i < first; ++i)
        out += chars[i];
    out += replacement;
    for (qsizetype i = last + 1; i < chars.size(); ++i)
        out += chars[i];
    return out;
}
