#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// How a spreadsheet reads CSV text (RFC 4180: a quoted cell may hold commas,
// line breaks and quotes doubled; rows end at CR LF outside quotes), for the
// tests and the fuzz target of the program's CSV writer.
namespace CsvReading {

inline QList<QStringList> rows(const QString &text)
{
    QList<QStringList> out{QStringList()};
    QString cell;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell.append(u'"');
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell.append(c);
            }
        } else if (c == u'"' && cell.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == u',') {
            out.last().append(cell);
            cell.clear();
            wasQuoted = false;
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            out.last().append(cell);
            cell.clear();
            wasQuoted = false;
            out.append(QStringList());
            ++i;
        } else {
            cell.append(c);
        }
    }
    out.last().append(cell);
    return out;
}

// A cell a spreadsheet takes as a number: an optional minus, digits, an
// optional point and digits.
inline bool plainNumber(const QString &cell)
{
    static const QRegularExpression PLAIN(QStringLiteral("\\A-?[0-9]+(\\.[0-9]+)?\\z"));
    return PLAIN.match(cell).hasMatch();
}

// Whether a cell as read is the formula of one quoted text constant: "=", a
// quote, the text with each of its quotes doubled, a quote. A spreadsheet shows
// the text and runs nothing, as long as the constant holds no line break and
// at most 255 characters (LibreOffice and the others refuse a longer one as a
// formula, and a cell that is no formula is read as it stands).
inline bool textFormula(const QString &cell)
{
    static const QRegularExpression CONSTANT(QStringLiteral("\\A=\"(?:[^\"\r\n]|\"\")*\"\\z"));
    if (!CONSTANT.match(cell).hasMatch())
        return false;
    const QString inside = cell.mid(2, cell.size() - 3);
    return inside.size() - inside.count(QStringLiteral("\"\"")) <= 255;
}

// What a spreadsheet that evaluates formulas shows of a cell as read: the text of
// a text formula, the cell itself otherwise.
inline QString shown(const QString &cell)
{
    if (!textFormula(cell))
        return cell;
    QString text = cell.mid(2, cell.size() - 3);
    text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return text;
}

// Whether a spreadsheet runs nothing of a cell as read: it starts no formula
// ("=", "+", "-", "@", a tab, a carriage return or a line feed first), is a plain
// number, or is a text formula.
inline bool runsNothing(const QString &cell)
{
    static const QRegularExpression START(QStringLiteral("\\A[=+\\-@\t\r\n]"));
    return !START.match(cell).hasMatch() || plainNumber(cell) || textFormula(cell);
}

} // namespace CsvReading
