#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The one writer of the CSV files the program exports (documents, drafts,
// clients, the catalog). Every file has one form: lines joined by CR LF with no
// line end after the last one, cells joined by ",", and, as bytes, the UTF-8
// byte-order mark in front.
//
// A cell is made only by text() or number(), so nothing from outside reaches a
// file bare:
// - text() is always quoted: the value between double quotes with every double
//   quote doubled ("" for an empty value). A value that a spreadsheet would read
//   as something else, a formula (one that begins with "=", "+", "-", "@", a
//   tab, a carriage return or a line feed) or a number that loses its text (a
//   tax id or phone number led by a zero, more than fifteen digits), is written
//   as the formula of its own text, ="value" (its quotes doubled inside the
//   formula, and all of it quoted again as a cell): the spreadsheet (LibreOffice,
//   which evaluates a CSV file's formulas unless told not to, and the others)
//   shows exactly the text and runs nothing, the whole formula being one quoted
//   constant. A spreadsheet takes no constant longer than TEXT_FORMULA_MAX
//   characters, nor a line break in one: such a value gets a leading "'" inside
//   its quotes instead, which shows it as text. Commas and line breaks stay
//   inside the quotes, so the column count of a row never depends on its values.
// - number() is written bare when it is a plain decimal ("-12.5", "0.00": an
//   optional minus, digits, an optional point and digits); anything else becomes
//   a text cell.
// The header is the program's own column names: each is written bare when that
// is safe (no quote, comma, line break or formula start), else as a text cell.
//
//     Csv::Table table({QStringLiteral("שם"), QStringLiteral("סכום")});
//     table.add({Csv::text(name), Csv::number(plainDecimal(total))});
//     QByteArray bytes = table.bytes();
namespace Csv {

class Cell
{
public:
    const QString &written() const { return cell; }

private:
    explicit Cell(QString written) : cell(std::move(written)) {}
    QString cell;
    friend Cell text(const QString &value);
    friend Cell number(const QString &value);
    friend QByteArray rewritten(const QByteArray &received);
    friend class Table;
};

Cell text(const QString &value);
Cell number(const QString &value);

// The longest text a spreadsheet takes as a constant of a formula.
inline constexpr qsizetype TEXT_FORMULA_MAX = 255;

// Whether a spreadsheet would take a cell with this value as a formula.
bool startsFormula(QStringView value);
// Whether a spreadsheet would read a cell with this value as a number that no
// longer shows it: digits led by a zero, or more than fifteen of them.
bool changesAsNumber(QStringView value);
// Whether a cell as read is a formula of one quoted text constant, ="…" with
// every quote inside doubled, that a spreadsheet takes as one: no line break in
// it and at most TEXT_FORMULA_MAX characters of text. What text() writes for a
// value a spreadsheet would read otherwise. It runs nothing.
bool isTextFormula(QStringView cell);

// A CSV text as rows of cells, read as a spreadsheet reads it: a cell that
// starts with a double quote runs to the closing one (a doubled quote is one
// quote; commas and line breaks inside are the cell's), a row ends at CR LF, LF
// or CR outside quotes, and a line end after the last row makes no row of its own.
QList<QStringList> read(QStringView text);

// A CSV file written again by this writer, whoever made it (the server, or this
// writer itself: saving any CSV file goes through here), so that it reaches the
// user only as every other export does: UTF-8 read (its byte-order mark
// dropped), the first row as the header; a text formula stays as it is, a
// quoted cell becomes a text cell (a quoted negative number a number), a bare
// one a number cell (a plain decimal stays a number, anything else, a formula
// start included, becomes a guarded text cell). A file this writer made comes
// out byte for byte as it went in.
QByteArray rewritten(const QByteArray &received);

class Table
{
public:
    explicit Table(const QStringList &header);

    void add(const QList<Cell> &row);
    // The lines joined by CR LF, without the byte-order mark.
    QString text() const;
    // The byte-order mark and the text in UTF-8.
    QByteArray bytes() const;

private:
    QStringList lines;
};

} // namespace Csv
