// The two statements of a uniform-structure export as blocks: the producing
// software's sentence, the heading rows, the records and document types with their
// totals, the file names made from the export's name, and what an empty or odd
// summary gives.

#include "Core/Json.h"
#include "Core/data/records/OpenFormatExport.h"
#include "Core/ui/reports/ReportPdfLogic.h"
#include "tests/TestMain.h"

#include <QTest>

#include <limits>

namespace {

// The text must hold a JSON object, because the result of asObj() is dereferenced without a check.
// Absent fields are fine: the tests below pass summaries with only one or two keys.
OpenFormatExport summaryOf(const QByteArray &json)
{
    return OpenFormatExport::of(*JsonParser::parse(json).asObj());
}

// Numbers come both bare and quoted (count 40 and "95", code 305 and "400"), so decoding has to
// accept either form. The total of 137 is deliberately unlike the records' sum, 40 + 95 = 135,
// which shows whether a report prints the given total or adds up its own.
const QByteArray FULL = R"({"dir":"C:\\OPENFRMT\\51234567.25\\03121045","primaryId":"031210451234","from":"2025-01-01",
  "to":"2025-03-31","createdAt":"2025-01-31T09:05:00","businessName":"סטודיו גל","taxId":"512345678",
  "software":{"name":"Pelvo","version":"2.4","regNumber":12345},
  "records":[{"code":"C100","name":"כותרת מסמך","count":40},{"code":"D110","name":"פרטי מסמך","count":"95"}],
  "total":137,"documentTypes":[{"code":305,"name":"חשבונית מס","count":30,"total":"45000.5"},
  {"code":"400","name":"קבלה","count":10,"total":1234}],"fileName":"openformat.2024.zip"})";

// A row's cells as "text/weight[/ltr]", joined by " | ".
QString rowShown(const PdfBlock &b)
{
    QStringList cells;
    // QString::number drops trailing zeros, so a weight of 2.0 reads "2" and 2.4 stays "2.4";
    // expected strings must be written that way.
    for (const PdfBlock::Cell &c : b.cells)
        cells.append(c.text + u'/' + QString::number(c.weight) + (c.ltr ? QStringLiteral("/ltr") : QString()));
    return cells.join(QStringLiteral(" | "));
}

} // namespace

// Every test starts from JSON text and goes through summaryOf, so decoding and layout are checked
// together. Blocks are addressed by position: a block added to a report shifts every index after
// it.
class TestReportPdfLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void producedBySentence_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("sentence");
        // The registration number is padded to eight digits: 12345 becomes 00012345.
        QTest::newRow("registered") << FULL
                                    << "הנתונים הופקו באמצעות תוכנת Pelvo 2.4, מספר תעודת הרישום: 00012345, בתאריך 31/01/2025 בשעה 09:05:00.";
        // A registration number of 0 leaves out its whole clause, comma included.
        QTest::newRow("not registered")
            << QByteArray(R"({"software":{"name":"P","version":"1","regNumber":0},"createdAt":"2025-01-31T09:05:00"})")
            << "הנתונים הופקו באמצעות תוכנת P 1, בתאריך 31/01/2025 בשעה 09:05:00.";
        // The time is cut by position, not parsed: from index 11, where an ISO stamp has its hour,
        // "yesterday at 9" gives "t 9". The date does not parse and shows a dash, and the absent
        // software leaves just the space between name and version.
        QTest::newRow("no date at the head") << QByteArray(R"({"createdAt":"yesterday at 9"})")
                                             << "הנתונים הופקו באמצעות תוכנת  , בתאריך — בשעה t 9.";
    }
    void producedBySentence()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, sentence);
        QCOMPARE(producedBy(summaryOf(json)), sentence);
    }

    void productionStatement()
    {
        const PdfReport r = exportPdfReport(summaryOf(FULL));
        // Only the last extension is replaced, so the ".2024" inside the name survives.
        QCOMPARE(r.fileName, QStringLiteral("דוח מבנה אחיד openformat.2024.pdf"));
        // Eleven fixed blocks and one row for each of the two records.
        QCOMPARE(r.blocks.size(), 13);
        QCOMPARE(r.blocks[0], PdfBlock::paragraph(QStringLiteral("הפקת קבצים במבנה אחיד"), PdfBlock::Style::title));
        QCOMPARE(r.blocks[1].style, PdfBlock::Style::heading);
        QCOMPARE(rowShown(r.blocks[2]), QStringLiteral("מספר עוסק מורשה/1 | 512345678/2/ltr"));
        QCOMPARE(rowShown(r.blocks[3]), QStringLiteral("שם בית העסק/1 | סטודיו גל/2"));
        QCOMPARE(rowShown(r.blocks[4]), QStringLiteral("טווח תאריכים/1 | מתאריך 01/01/2025 ועד תאריך 31/03/2025/2"));
        QCOMPARE(r.blocks[5].style, PdfBlock::Style::strong);
        QCOMPARE(rowShown(r.blocks[6]), QStringLiteral("הנתונים נשמרו בנתיב/1 | C:\\OPENFRMT\\51234567.25\\03121045/2/ltr"));
        QCOMPARE(r.blocks[8].kind, PdfBlock::Kind::head);
        QCOMPARE(rowShown(r.blocks[10]), QStringLiteral("D110/1 | פרטי מסמך/2.4 | 95/1"));
        QCOMPARE(r.blocks[11].kind, PdfBlock::Kind::total);
        // The label's weight spans the first two columns, 1 + 2.4 = 3.4, which keeps the number
        // under the counts. The 137 is the summary's own total.
        QCOMPARE(rowShown(r.blocks[11]), QStringLiteral("סה״כ/3.4 | 137/1"));
        QCOMPARE(r.blocks[12].style, PdfBlock::Style::note);
    }

    void documentsByType()
    {
        const PdfReport r = typesPdfReport(summaryOf(FULL));
        QCOMPARE(r.fileName, QStringLiteral("מסמכים לפי סוג openformat.2024.pdf"));
        QCOMPARE(r.blocks[5].style, PdfBlock::Style::sub);
        QCOMPARE(rowShown(r.blocks[7]), QStringLiteral("מספר מסמך/0.8 | סוג מסמך/2 | סה״כ כמותי/0.9 | סה״כ כספי (בש״ח)/1.3"));
        // The left-to-right mark is invisible, so it is put in by code rather than hidden in the
        // expected text.
        const QString lrm(QChar(0x200E));
        QCOMPARE(rowShown(r.blocks[8]), QStringLiteral("305/0.8 | חשבונית מס/2 | 30/0.9 | %1₪45,000.50/1.3/ltr").arg(lrm));
        // Unlike the records' total, these are summed from the rows: 30 + 10 = 40 and 45,000.50 +
        // 1,234 = 46,234.50.
        QCOMPARE(rowShown(r.blocks[10]), QStringLiteral("סה״כ/2.8 | 40/0.9 | %1₪46,234.50/1.3/ltr").arg(lrm));
    }

    // Counts past what a count holds stop at its end, either way, in the total row
    // and in the sum the page shows.
    void documentCountsSaturate_data()
    {
        QTest::addColumn<QByteArray>("counts");
        QTest::addColumn<qint64>("total");
        QTest::newRow("plain") << QByteArray("3, 4") << qint64(7);
        QTest::newRow("past the top") << QByteArray("9223372036854775807, 1, 5") << std::numeric_limits<qint64>::max();
        // Twice 2^62 is 2^63, one more than a qint64 holds.
        QTest::newRow("two halves past the top") << QByteArray("\"4611686018427387904\", \"4611686018427387904\"")
                                                 << std::numeric_limits<qint64>::max();
        QTest::newRow("past the bottom") << QByteArray("-9223372036854775807, -2") << std::numeric_limits<qint64>::min();
        // The sum is clamped after each addition: max + 1 stays at max, then -7 gives max - 7.
        // Clamping only the exact sum would give max - 6.
        QTest::newRow("back from the top") << QByteArray("9223372036854775807, 1, -7")
                                           << std::numeric_limits<qint64>::max() - 7;
        QTest::newRow("none") << QByteArray() << qint64(0);
    }
    void documentCountsSaturate()
    {
        QFETCH(QByteArray, counts);
        QFETCH(qint64, total);
        QByteArray types;
        for (const QByteArray &count : counts.split(',')) {
            // Splitting empty text still yields one empty piece; skipping it makes the "none" row
            // an empty array.
            if (!count.trimmed().isEmpty())
                types += QByteArray(types.isEmpty() ? "" : ",") + R"({"code":305,"name":"x","count":)" + count
                         + R"(,"total":"1"})";
        }
        const OpenFormatExport e = summaryOf(R"({"documentTypes":[)" + types + "]}");
        QCOMPARE(documentCount(e), total);
        const PdfReport r = typesPdfReport(e);
        // The total row is second to last, whatever the number of types, as one closing block
        // follows it.
        QCOMPARE(r.blocks[r.blocks.size() - 2].cells.value(1).text, QString::number(total));
    }

    void emptyAndOddSummaries()
    {
        const OpenFormatExport empty = summaryOf(R"({"from":"not a date","to":"2025-02-28"})");
        const PdfReport production = exportPdfReport(empty);
        QCOMPARE(production.fileName, QStringLiteral("דוח מבנה אחיד .pdf"));
        QCOMPARE(production.blocks[8].kind, PdfBlock::Kind::head); // heading row, then the total at once
        QCOMPARE(production.blocks[9].kind, PdfBlock::Kind::total);
        QCOMPARE(rowShown(production.blocks[4]), QStringLiteral("טווח תאריכים/1 | מתאריך — ועד תאריך 28/02/2025/2"));
        const PdfReport types = typesPdfReport(empty);
        // With no types the total takes index 8, where the first type's row would be.
        QCOMPARE(rowShown(types.blocks[8]), QStringLiteral("סה״כ/2.8 | 0/0.9 | %1₪0.00/1.3/ltr").arg(QChar(0x200E)));
        // A name without an extension is kept whole.
        QCOMPARE(typesPdfReport(summaryOf(R"({"fileName":"OPENFRMT"})")).fileName, QStringLiteral("מסמכים לפי סוג OPENFRMT.pdf"));
    }
};

PELVO_TEST_APPLESS_MAIN(TestReportPdfLogic)
#include "tst_reportpdflogic.moc"
