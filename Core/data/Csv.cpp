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

bool changesAsNumber(QStringView value)
{
    // Digits led by a zero, with the marks of a phone number or an identifier
    // between them ("012345674", "03-1234567"), or more digits than the fifteen a
    // spreadsheet's number holds.
    static const QRegularExpression LEADING_ZERO(QStringLiteral("\\A0[0-9][0-9 ()./-]*\\z"));
    static const QRegularExpression DIGITS(QStringLiteral("\\A[0-9][0-9 ()./-]*\\z"));
    if (LEADING_ZERO.match(value).hasMatch())
        return true;
    if (!DIGITS.match(value).hasMatch())
        return false;
    return std::count_if(value.begin(), value.end(), [](QChar c) { return c.isDigit(); }) > 15;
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
    static const QRegularExpression CONSTANT(QStringLiteral("\\A=\"(?:[^\"]|\"\")*\"\\z"));
    return CONSTANT.match(cell).hasMatch();
}

Cell number(const QString &value)
{
    static const QRegularExpression PLAIN(QStringLiteral("\\A-?[0-9]+(\\.[0-9]+)?\\z"));
    if (PLAIN.match(value).hasMatch())
        return Cell(value);
    return text(value);
}

QList<QStringList> read(QStringView text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;    // inside a cell's quotes
    bool wasQuoted = false; // the cell opened with a quote: later quotes are its text
    bool pending = false;   // a row has begun
    const auto endCell = [&] {
        row.append(cell);
        cell.clear();
        wasQuoted = false;
    };
    const auto endRow = [&] {
        endCell();
        rows.append(row);
        row.clear();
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
    return rows;
}

QByteArray rewritten(const QByteArray &received)
{
    const QString decoded = QString::fromUtf8(received);
    QStringView text = decoded;
    if (text.startsWith(QChar(0xFEFF)))
        text = text.sliced(1);
    const QList<QStringList> rows = read(text);
    Table table(rows.value(0));
    for (qsizetype r = 1; r < rows.size(); ++r) {
        QList<Cell> cells;
        cells.reserve(rows[r].size());
        // A text formula (this writer's own form, from a file it wrote) runs
        // nothing and stays as it is.
        for (const QString &value : rows[r])
            cells.append(isTextFormula(value) ? Cell(quoted(value)) : number(value));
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
