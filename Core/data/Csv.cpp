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
