#include "Core/data/Csv.h"

#include <QRegularExpression>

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

Cell text(const QString &value)
{
    QString cell;
    cell.reserve(value.size() + 3);
    cell.append(u'"');
    if (startsFormula(value))
        cell.append(u'\'');
    for (const QChar c : value) {
        if (c == u'"')
            cell.append(u'"');
        cell.append(c);
    }
    cell.append(u'"');
    return Cell(cell);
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
        for (const QString &value : rows[r])
            cells.append(number(value));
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
        cells.append(startsFormula(name) || SPECIAL.match(name).hasMatch() ? Csv::text(name).written() : name);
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
