#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The CSV files the program exports (documents, drafts, clients) share one form:
// the UTF-8 byte-order mark, then lines joined by CR LF with no line end after the
// last one; cells joined by ",". A quoted cell is the value between double quotes
// with every double quote doubled ("" for an empty value).
//
// A quoted cell whose value begins with "=", "+", "-", "@", a tab or a carriage
// return gets a leading "'" inside its quotes, so a spreadsheet shows it as text
// instead of running it as a formula. Unquoted cells (amounts, currency codes, the
// header) are written as given.
//
//     QStringList lines{QStringLiteral("שם,עיר")};
//     lines << Csv::line({Csv::quoted(name), Csv::quoted(city)});
//     QByteArray bytes = Csv::file(lines);
namespace Csv {

QString quoted(const QString &value);
QString line(const QStringList &cells);
QByteArray file(const QStringList &lines);

} // namespace Csv
