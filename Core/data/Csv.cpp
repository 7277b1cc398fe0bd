#include "Core/data/Csv.h"

#include <QRegularExpression>

#include <algorithm>

namespace Csv {

bool startsFormula(QStringView value)
{
    if (value.isEmpty())
        return false;
    switch (value.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
    case u'\n':
        return true;
    default:
        return false;
    }
}

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The marks a phone number or an identifier carries between its digits.
bool isNumberMark(QChar c)
{
    return c == u' ' || c == u'(' || c == u')' || c == u'.' || c == u'/' || c == u'-';
}

} // namespace

bool changesAsNumber(QStringView value)
{
    // Digits led by a zero, with the marks of a phone number or an identifier
    // between them ("012345674", "03-1234567"), or more digits than the fifteen a
    // spreadsheet's number holds.
    if (value.isEmpty() || !isDigit(value.front()))
        return false;
    qsizetype digits = 0;
    for (const QChar c : value) {
        if (isDigit(c))
            ++digits;
        else if (!isNumberMark(c))
            return false;
    }
    const bool ledByZero = value.front() == u'0' && value.size() > 1 && isDigit(value[1]);
    return ledByZero || digits > 15;
}

namespace {

// The value between double quotes, each of its own doubled.
QString quoted(QStringView value, QStringView lead = {})
{
    QString cell;
    cell.reserve(value.size() + lead.size() + 2);
    cell.append(u'"');
    cell.append(lead);
    for (const QChar c : value) {
        if (c == u'"')
            cell.append(u'"');
        cell.append(c);
    }
    cell.append(u'"');
    return cell;
}

} // namespace

Cell text(const QString &value)
{
    if (!startsFormula(value) && !changesAsNumber(value))
        return Cell(quoted(value));
    // The formula of the value's own text: a spreadsheet shows the text as it is
    // and runs nothing, since all of it is one quoted constant. A spreadsheet
    // takes no longer constant, nor a line break in one: such a value keeps the
    // leading "'" instead.
    if (value.size() > TEXT_FORMULA_MAX || value.contains(u'\r') || value.contains(u'\n'))
        return Cell(quoted(value, u"'"));
    const QString formula = u'=' + quoted(value);
    return Cell(quoted(formula));
}

bool isTextFormula(QStringView cell)
{
    // A spreadsheet takes no line break in a formula's constant, nor a constant
    // of more than TEXT_FORMULA_MAX characters (its doubled quotes counted
    // once): such a cell is no text formula and gets the guard as any other.
    if (cell.size() < 3 || !cell.startsWith(u"=\"") || !cell.endsWith(u'"'))
        return false;
    qsizetype length = 0;
    const qsizetype end = cell.size() - 1; // the closing quote
    for (qsizetype i = 2; i < end; ++i) {
        const QChar c = cell[i];
        if (c == u'\r' || c == u'\n')
            return false;
        if (c == u'"') {
            if (i + 1 >= end || cell[i + 1] != u'"')
                return false; // a quote inside that is not doubled ends the constant early
            ++i;
        }
        ++length;
    }
    return length <= TEXT_FORMULA_MAX;
}

namespace {

// A plain decimal: an optional minus, digits, an optional point and digits.
bool isPlainDecimal(QStringView value)
{
    qsizetype i = value.startsWith(u'-') ? 1 : 0;
    const qsizetype whole = i;
    while (i < value.size() && isDigit(value[i]))
        ++i;
    if (i == whole)
        return false;
    if (i == value.size())
        return true;
    if (value[i] != u'.')
        return false;
    const qsizetype fraction = ++i;
    while (i < value.size() && isDigit(value[i]))
        ++i;
    return i > fraction && i == value.size();
}

} // namespace

Cell number(const QString &value)
{
    if (isPlainDecimal(value))
        return Cell(value);
    return text(value);
}

namespace {

// The rows of a CSV text as read() reads them, and for each cell whether it
// was written between quotes.
struct ReadRows
{
    QList<QStringList> rows;
    QList<QList<bool>> quoted;
};

ReadRows readWithQuotes(QStringView text)
{
    ReadRows out;
    QStringList row;
    QList<bool> rowQuoted;
    QString cell;
    bool quoted = false;    // inside a cell's quotes
    bool wasQuoted = false; // the cell opened with a quote: later quotes are its text
    bool pending = false;   // a row has begun
    const auto endCell = [&] {
        row.append(cell);
        rowQuoted.append(wasQuoted);
        cell.clear();
        wasQuoted = false;
    };
    const auto endRow = [&] {
        endCell();
        out.rows.append(row);
        out.quoted.append(rowQuoted);
        row.clear();
        rowQuoted.clear();
        pending = false;
    };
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
            continue;
        }
        if (c == u'"' && cell.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = pending = true;
        } else if (c == u',') {
            endCell();
            pending = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endRow();
        } else {
            cell.append(c);
            pending = true;
        }
    }
    if (pending)
        endRow();
    return out;
}

} // namespace

QList<QStringList> read(QStringView text)
{
    return readWithQuotes(text).rows;
}

QByteArray rewritten(const QByteArray &received)
{
    const QString decoded = QString::fromUtf8(received);
    QStringView text = decoded;
    if (text.startsWith(QChar(0xFEFF)))
        text = text.sliced(1);
    const ReadRows read = readWithQuotes(text);
    Table table(read.rows.value(0));
    for (qsizetype r = 1; r < read.rows.size(); ++r) {
        const QStringList &row = read.rows[r];
        QList<Cell> cells;
        cells.reserve(row.size());
        for (qsizetype i = 0; i < row.size(); ++i) {
            const QString &value = row[i];
            // A text formula (this writer's own form) runs nothing and stays as it
            // is; a quoted cell stays a text cell, a bare one a number where it is
            // one, so that a file this writer made comes out as it went in. Only a
            // quoted negative number is written bare, as the number it is.
            if (isTextFormula(value))
                cells.append(Cell(quoted(value)));
            else if (read.quoted[r][i] && !(startsFormula(value) && isPlainDecimal(value)))
                cells.append(Csv::text(value));
            else
                cells.append(number(value));
        }
        table.add(cells);
    }
    return table.bytes();
}

Table::Table(const QStringList &header)
{
    static const QRegularExpression SPECIAL(QStringLiteral("[\",\r\n]"));
    QStringList cells;
    cells.reserve(header.size());
    for (const QString &name : header)
        cells.append(isTextFormula(name)                                     ? quoted(name)
                     : startsFormula(name) || SPECIAL.match(name).hasMatch() ? Csv::text(name).written()
                                                                              : name);
    lines.append(cells.join(u','));
}

void Table::add(const QList<Cell> &row)
{
    QString line;
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (i > 0)
            line.append(u',');
        line.append(row[i].written());
    }
    lines.append(line);
}

QString Table::text() const
{
    return lines.join(QLatin1String("\r\n"));
}

QByteArray Table::bytes() const
{
    return QByteArrayLiteral("\xEF\xBB\xBF") + text().toUtf8();
}

} // namespace Csv
