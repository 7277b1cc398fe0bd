#pragma once

#include "Core/Task.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>

class QPaintDevice;
struct PdfReport;

// Draws a printable report (Core/ui/reports/ReportPdfLogic.h) as an A4 PDF, on the
// client, in memory: the blocks from the top of the first page down, paragraphs
// across the content width, the cells of a row from the right edge leftwards, laid
// out right to left (a cell marked left-to-right runs left to right, left-aligned).
// A block that fits on a page never splits: one that does not fit in what is
// left goes to the next page. A block taller than a page starts where the page
// stands and continues on the next pages, each taking the whole lines that fit
// (a word longer than its line breaks across lines; a line break in a cell's
// text ends a line). Rubik is embedded. No header, footer or page number; the
// document information holds the title (titleOf) and "Pelvo" as its creator.
//
// Geometry in points (the PDF's units): the page 595 × 842, margins of 40 at the
// sides, top and bottom, so the content is 515 wide and runs from y 40 to 802.
//
//     const QByteArray pdf = ReportPdf::render(exportPdfReport(summary));
//
// render() is synchronous and runs on any thread while the application is up
// (QPdfWriter, QPainter and fonts are thread-safe in Qt 6); the windows call
// renderInPool(), which keeps a long report off the main thread. Fonts are made
// once per call, each block laid out once and drawn once; a text that comes again
// in the same font, ink, width and direction (a column's head, a name, a date, a
// figure) is drawn from the layout made for it the first time. A page's glyphs
// are written one text object for each run of them in one font and ink, its
// rules after them. Empty bytes when the writer cannot be set up.
namespace ReportPdf {

inline constexpr qreal PAGE_W = 595;
inline constexpr qreal PAGE_H = 842;
inline constexpr qreal MARGIN = 40;
inline constexpr qreal CONTENT_W = PAGE_W - 2 * MARGIN;
inline constexpr qreal BOTTOM = PAGE_H - MARGIN;

QByteArray render(const PdfReport &report);
// The title the file carries: the report's first title paragraph, else its file
// name without ".pdf".
QString titleOf(const PdfReport &report);
// render() in the thread pool, answered on the main thread (call it there).
Task<QByteArray> renderInPool(PdfReport report);

// A paragraph ready to draw: its font, colour, direction, the width it was laid out
// for (a whole point, at least 1) and its height (rounded up to a whole point; an
// empty text is measured as one line).
struct Laid
{
    QString text;
    QFont font;
    QColor color;
    bool rtl = true;
    qreal width = 1;
    qreal height = 0;
};
// Lays a text out for a width on a device's metrics: word wrap, right-aligned
// right to left or left-aligned left to right, and 15 % of the font's line height
// between lines.
Laid layout(const QString &text, const QFont &font, const QColor &color, qreal width, bool rtl,
            const QPaintDevice *device);
// An ARGB word as an sRGB colour.
QColor uiColor(quint32 argb);

} // namespace ReportPdf
