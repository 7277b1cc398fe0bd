/*
 * Turns a finished export into two printable statements and the texts that go with it. Both report
 * builders start from the same head blocks, append their own table and close with the sentence
 * from producedBy(). File names go through archiveName() first, so the summaries carry the same
 * cleaned stem as the archive. Nothing here keeps state: each function reads the export it is
 * given and returns a new value.
 */
#include "Core/ui/reports/ReportPdfLogic.h"

#include "Core/Saturating.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/api/SafeFileName.h"
#include "Core/data/Money.h"
#include "Core/data/records/OpenFormatExport.h"

namespace {

// A label and its value: a plain row of two cells, 1 : 2.
PdfBlock pdfKeyValue(const QString &label, const QString &value, bool ltr)
{
    return PdfBlock::row({{label, 1, false}, {value, 2, ltr}}, PdfBlock::Kind::plain);
}

// The five blocks both statements open with.
QList<PdfBlock> pdfHead(const OpenFormatExport &e, const QString &title)
{
    return {
        PdfBlock::paragraph(title, PdfBlock::Style::title),
        PdfBlock::paragraph(QStringLiteral("עבור:"), PdfBlock::Style::heading),
        pdfKeyValue(QStringLiteral("מספר עוסק מורשה"), e.taxId, true),
        pdfKeyValue(QStringLiteral("שם בית העסק"), e.businessName, false),
        pdfKeyValue(QStringLiteral("טווח תאריכים"),
                 QStringLiteral("מתאריך ") + heDate(e.from) + QStringLiteral(" ועד תאריך ") + heDate(e.to), false),
    };
}

// The file name up to its last ".", the whole name without one.
QString pdfStem(const QString &fileName)
{
    // The last dot counts, so "a.b.zip" gives "a.b". A dot in first place gives an empty stem, and
    // -1, for no dot, keeps the whole name.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

} // namespace

QString archiveName(const OpenFormatExport &e)
{
    return safeFileName(e.fileName, u"OPENFRMT.zip");
}

namespace {

// The summaries' stem: the archive's name without its extension, none when the
// server names no archive.
QString summaryStem(const OpenFormatExport &e)
{
    // The server's own name is tested before archiveName() is called, because that function puts
    // "OPENFRMT.zip" in place of a missing name and the summaries would then carry a stem the
    // server did not give.
    return e.fileName.trimmed().isEmpty() ? QString() : pdfStem(archiveName(e));
}

} // namespace

PdfBlock PdfBlock::paragraph(QString text, Style style)
{
    // The row fields keep their defaults. `isRow` stays false, which is what tells a paragraph
    // from a row, and equality compares the unused fields too.
    PdfBlock b;
    b.text = std::move(text);
    b.style = style;
    return b;
}

PdfBlock PdfBlock::row(QList<Cell> cells, Kind kind)
{
    PdfBlock b;
    b.isRow = true;
    b.cells = std::move(cells);
    b.kind = kind;
    return b;
}

namespace {

// The one sentence in both forms: filled as written for the printout, which is
// in Hebrew whatever the interface speaks, or through the tables for the screen.
QString producedText(const OpenFormatExport &e, bool translated)
{
    const QString software = e.softwareName + u' ' + e.softwareVersion;
    // The creation time is cut by position: ten characters of date, one separator skipped, the
    // rest as the time. "2025-03-14 09:30" gives 2025-03-14, put into heDate(), and 09:30.
    const QString date = heDate(e.createdAt.left(10));
    const QString time = e.createdAt.mid(11);
    // Both forms share the sentence and its arguments and differ in this one call, so the printout
    // and the screen cannot drift apart.
    const auto say = [translated](const QString &text, const QStringList &args) {
        return translated ? I18n::t(text, args) : I18n::fill(text, args);
    };
    // Zero or a negative number means there is no registration to name. The two sentences number
    // their placeholders separately: the date is {2} here and {1} in the shorter one. A number
    // such as 1234 is padded to 00001234.
    if (e.regNumber > 0)
        return say(QStringLiteral("הנתונים הופקו באמצעות תוכנת {0}, מספר תעודת הרישום: {1}, בתאריך {2} בשעה {3}."),
                   {software, pad0(e.regNumber, 8), date, time});
    return say(QStringLiteral("הנתונים הופקו באמצעות תוכנת {0}, בתאריך {1} בשעה {2}."), {software, date, time});
}

} // namespace

QString producedBy(const OpenFormatExport &e)
{
    return producedText(e, false);
}

QString producedByShown(const OpenFormatExport &e)
{
    return producedText(e, true);
}

qint64 documentCount(const OpenFormatExport &e)
{
    qint64 count = 0;
    // Saturating addition holds the sum at the limit of qint64, where plain signed overflow would
    // be undefined behaviour.
    for (const OpenFormatExport::DocTypeTotal &t : e.documentTypes)
        count = Saturating::add(count, t.count);
    return count;
}

PdfReport exportPdfReport(const OpenFormatExport &e)
{
    QList<PdfBlock> blocks = pdfHead(e, QStringLiteral("הפקת קבצים במבנה אחיד"));
    blocks.append(PdfBlock::paragraph(QStringLiteral("ביצוע ממשק פתוח הסתיים בהצלחה."), PdfBlock::Style::strong));
    blocks.append(pdfKeyValue(QStringLiteral("הנתונים נשמרו בנתיב"), e.dir, true));
    blocks.append(
        PdfBlock::paragraph(QStringLiteral("פירוט סך סוגי הרשומות שנוצרו בקובץ BKMVDATA.TXT:"), PdfBlock::Style::heading));
    blocks.append(PdfBlock::row(
        {{QStringLiteral("קוד רשומה"), 1}, {QStringLiteral("תיאור רשומה"), 2.4}, {QStringLiteral("סך רשומות"), 1}},
        PdfBlock::Kind::head));
    for (const OpenFormatExport::RecordCount &r : e.records)
        blocks.append(PdfBlock::row({{r.code, 1}, {r.name, 2.4}, {QString::number(r.count), 1}}, PdfBlock::Kind::plain));
    // The label spans the first two columns: its weight 3.4 is their 1 + 2.4, which keeps the
    // total under the counts. The figure is the export's own total, not a sum of the rows above.
    blocks.append(PdfBlock::row({{QStringLiteral("סה״כ"), 3.4}, {QString::number(e.total), 1}}, PdfBlock::Kind::total));
    blocks.append(PdfBlock::paragraph(producedBy(e), PdfBlock::Style::note));
    return {QStringLiteral("דוח מבנה אחיד ") + summaryStem(e) + QStringLiteral(".pdf"), blocks};
}

PdfReport typesPdfReport(const OpenFormatExport &e)
{
    QList<PdfBlock> blocks = pdfHead(e, QStringLiteral("דוח מסמכים לפי סוג"));
    blocks.append(PdfBlock::paragraph(
        QStringLiteral("פלט לאימות נתונים, לפי סעיף 2.6(ב) בהוראות להפקת קבצים במבנה אחיד"), PdfBlock::Style::sub));
    blocks.append(PdfBlock::paragraph(QStringLiteral("פירוט סוגי המסמכים:"), PdfBlock::Style::heading));
    blocks.append(PdfBlock::row({{QStringLiteral("מספר מסמך"), 0.8},
                                 {QStringLiteral("סוג מסמך"), 2},
                                 {QStringLiteral("סה״כ כמותי"), 0.9},
                                 {QStringLiteral("סה״כ כספי (בש״ח)"), 1.3}},
                                PdfBlock::Kind::head));
    // Summed as Decimal while the rows are built, so the total row adds the exact amounts and not
    // their formatted texts.
    Decimal sum;
    for (const OpenFormatExport::DocTypeTotal &t : e.documentTypes) {
        blocks.append(PdfBlock::row({{QString::number(t.code), 0.8},
                                     {t.name, 2},
                                     {QString::number(t.count), 0.9},
                                     {money(t.total, u"ILS"), 1.3, true}},
                                    PdfBlock::Kind::plain));
        sum += t.total;
    }
    // The label takes the weight of the code and name columns, 0.8 + 2 = 2.8, so the count and the
    // amount line up with their columns. A change of the column weights must be repeated in the
    // head, the rows and here.
    blocks.append(PdfBlock::row(
        {{QStringLiteral("סה״כ"), 2.8}, {QString::number(documentCount(e)), 0.9}, {money(sum, u"ILS"), 1.3, true}},
        PdfBlock::Kind::total));
    blocks.append(PdfBlock::paragraph(producedBy(e), PdfBlock::Style::note));
    return {QStringLiteral("מסמכים לפי סוג ") + summaryStem(e) + QStringLiteral(".pdf"), blocks};
}
