#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

struct OpenFormatExport;

// A printable report as plain data: the name it is saved under and its blocks,
// paragraphs and table rows drawn top to bottom (the A4 renderer draws them,
// Desktop/Reports/ReportPdf.h). And the two statements of a uniform-structure
// export built as such reports: the production statement and the documents by
// type. Both are always in Hebrew: nothing here is translated.

struct PdfBlock
{
    enum class Style { title, sub, heading, body, strong, note };
    enum class Kind { head, plain, strong, total };

    // One cell of a table row: its text, its share of the row's width (against the
    // other cells' weights) and whether it runs left to right (figures, paths).
    struct Cell
    {
        QString text;
        double weight = 1;
        bool ltr = false;

        friend bool operator==(const Cell &, const Cell &) = default;
    };

    bool isRow = false;
    QString text;  // a paragraph
    Style style = Style::body;
    QList<Cell> cells; // a row; the first cell stands at the right-hand edge
    Kind kind = Kind::plain;

    static PdfBlock paragraph(QString text, Style style);
    static PdfBlock row(QList<Cell> cells, Kind kind);

    friend bool operator==(const PdfBlock &, const PdfBlock &) = default;
};

struct PdfReport
{
    QString fileName;
    QList<PdfBlock> blocks;

    friend bool operator==(const PdfReport &, const PdfReport &) = default;
};

// The inks of a printed summary, 0xAARRGGBB: paper colours, the same whatever
// the screen's appearance.
namespace PdfInk {
inline constexpr quint32 INK = 0xFF1F2328;
inline constexpr quint32 GREY = 0xFF59636E;
inline constexpr quint32 RULE = 0xFFE3E5E8;
inline constexpr quint32 DARK_RULE = 0xFF1F2328;
} // namespace PdfInk

// The sentence that names the software that produced an export, with its
// registration number ("%08d") when it has one, and the date and time of the run.
QString producedBy(const OpenFormatExport &e);
// The same sentence in the interface's language, for the screen.
QString producedByShown(const OpenFormatExport &e);
// The documents of all types together; the server's counts are summed up to the
// largest (or smallest) number a count holds, never past it.
qint64 documentCount(const OpenFormatExport &e);
// The name the archive is saved under: the server's, made safe as a file name
// (no folder, no "..", no hidden name), "OPENFRMT.zip" when it names none.
QString archiveName(const OpenFormatExport &e);
// The production statement: the run, the output folder and the records of
// BKMVDATA.TXT by type; saved as "דוח מבנה אחיד <stem>.pdf", the stem the
// archive's name without its extension (none when the server names no archive).
PdfReport exportPdfReport(const OpenFormatExport &e);
// The documents of the range by type, with counts and amounts; saved as
// "מסמכים לפי סוג <stem>.pdf".
PdfReport typesPdfReport(const OpenFormatExport &e);
