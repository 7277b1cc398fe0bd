#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The demo's PDF pages: A4, Hebrew first, set in the bundled Rubik font, which the
// file carries whole (a TrueType font under Identity-H, its glyphs by the font's own
// numbers, their widths from the font and a ToUnicode map, so a reader shows the
// letters the font draws and copies the text as it was written). A line holding a
// Hebrew letter is laid out right to left from the right margin, its numbers and
// Latin words kept left to right inside it; a line without one reads left to right
// from the left margin. A line is one run of glyphs from its visual left, as
// readers expect, so a reader's text of the page comes back in reading order.
//
//   DemoPdf pdf;
//   pdf.title(QStringLiteral("דוח מע״מ"));
//   pdf.line(QStringLiteral("סטודיו גל"));
//   pdf.heading(QStringLiteral("עסקאות"));
//   pdf.row(QStringLiteral("מע״מ עסקאות"), QStringLiteral("₪1,530.00"));
//   const QByteArray bytes = pdf.finish();
//
// A page ends where the next line would not fit; the rest goes on the next page.
class DemoPdf
{
public:
    // A large line at the top.
    void title(const QString &text);
    // A line of the body.
    void line(const QString &text);
    // A section's name with a rule under it.
    void heading(const QString &text);
    // A label at the line's start (the right) and its value at its end (the left);
    // a strong row is set larger with a rule above it.
    void row(const QString &label, const QString &value, bool strong = false);
    // A small muted line.
    void note(const QString &text);

    QByteArray finish() const;

    // One page with its lines, the first as a title: the demo's small sample files.
    static QByteArray sample(const QStringList &lines);

    // A file of these objects, numbered from 1 in order (the first the catalogue),
    // with its cross-reference table; `trailer` adds entries to the trailer
    // ("/Info 6 0 R").
    static QByteArray assemble(const QList<QByteArray> &objects, const QByteArray &trailer = {});

private:
    enum class Kind { title, line, heading, row, strong, note };
    struct Item
    {
        Kind kind;
        QString text;
        QString value;
    };
    QList<Item> items;
};
