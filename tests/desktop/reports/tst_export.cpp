// The uniform-structure export page over the loopback server: the range check,
// a production with its summary (warnings, a burnt number, the transmission),
// a refused one keeping the shown result, the sending, and the saves through the
// hooked save panel (the ZIP, both summaries read back with Qt PDF, an empty file
// never offered, each under the server's name made safe); the A4 renderer on its own (pages, size, breaks, cells right
// to left, a page filled to its bottom margin exactly, its text read back with
// poppler's pdftotext as it was written); pictures
// under <build>/shots/export/.

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/Task.h"
#include "Core/TaskScope.h"
#include "Core/ThreadPool.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/OpenFormatExport.h"
#include "Core/ui/reports/ReportPdfLogic.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Reports/MExport.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Reports/ReportPdf.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Components/WebOpen.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/StoredZip.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"
#include "Core/ui/business/BusinessStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QAccessible>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <memory>

using namespace AppTest;

Q_DECLARE_METATYPE(PdfReport)
Q_DECLARE_METATYPE(PdfBlock)

namespace {

QStringList shownTexts(QWidget *root)
{
    // A layout shows a widget added to a shown page by a queued call: the result's
    // texts are shown once the posted calls have run, not as the result arrives.
    QCoreApplication::sendPostedEvents();
    QStringList out;
    for (MText *t : root->findChildren<MText *>()) {
        if (t->isVisibleTo(root->window()))
            out.append(t->shown());
    }
    return out;
}

// The figure at the end of the page's code row whose badge reads `code`; empty
// when the page shows no such row.
QString codeRowEnd(QWidget *root, const QString &code)
{
    QCoreApplication::sendPostedEvents();
    for (MText *t : root->findChildren<MText *>()) {
        QWidget *badge = t->parentWidget();
        if (t->shown() != code || !badge || !badge->parentWidget())
            continue;
        const QList<MText *> ends = badge->parentWidget()->findChildren<MText *>(Qt::FindDirectChildrenOnly);
        if (!ends.isEmpty())
            return ends.last()->shown();
    }
    return {};
}

// The lines of a text file whose lines end in CR LF.
QList<QByteArray> crlfLines(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();
    for (QByteArray &line : lines)
        line.chop(1);
    return lines;
}

// A PDF read back: its pages and their sizes, and all of its text.
struct ReadBack
{
    int pages = 0;
    QList<QSizeF> sizes;
    QString text;
};
ReadBack readBack(const QByteArray &pdf)
{
    QPdfDocument doc;
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    doc.load(&buffer);
    ReadBack out;
    out.pages = doc.pageCount();
    for (int i = 0; i < out.pages; ++i) {
        out.sizes.append(doc.pagePointSize(i));
        out.text += doc.getAllText(i).text() + u'\n';
    }
    return out;
}

// A page's text without the breaks and spaces the reader may put between the
// glyphs of one run, with where each letter stands in the page's own text.
struct PageText
{
    QString letters;
    QList<int> at;
};
PageText pageText(QPdfDocument &doc, int page)
{
    const QString all = doc.getAllText(page).text();
    PageText out;
    for (int i = 0; i < all.size(); ++i) {
        if (!all[i].isSpace()) {
            out.letters.append(all[i]);
            out.at.append(i);
        }
    }
    return out;
}

// Where a text (without spaces) stands on a page of a PDF, in points from the top
// left, the last of them when `last`; an empty rectangle when the page does not
// hold it. A right-to-left text may come back in either order of its letters.
QRectF placeOf(const QByteArray &pdf, int page, const QString &text, bool last = false)
{
    QPdfDocument doc;
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    doc.load(&buffer);
    const PageText found = pageText(doc, page);
    QString reversed = text;
    std::reverse(reversed.begin(), reversed.end());
    const auto find = [&](const QString &letters) {
        return last ? found.letters.lastIndexOf(letters) : found.letters.indexOf(letters);
    };
    qsizetype at = find(text);
    if (at < 0)
        at = find(reversed);
    if (at < 0)
        return {};
    const int from = found.at[at];
    const int to = found.at[at + text.size() - 1];
    return doc.getSelectionAtIndex(page, from, to - from + 1).boundingRectangle();
}

// The lines of a PDF's text as poppler's pdftotext takes it off the pages (what
// Evince, Okular and a viewer's copy give), without the direction marks it writes
// around a run; empty lines left out. Nothing when it cannot be run.
QStringList extractedLines(const QByteArray &pdf)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("report.pdf")));
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file.fileName(), QStringLiteral("-")});
    if (!tool.waitForFinished(Hang::MS) || tool.exitCode() != 0)
        return {};
    QString text = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression marks(QStringLiteral("[\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}\\f]"));
    text.remove(marks);
    QStringList lines;
    for (const QString &line : text.split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    return lines;
}

// The number a numbered row carries.
QString rowName(int i)
{
    return QString::number(70000 + i);
}

// The rows of a table, each holding its own number as a left-to-right cell.
PdfReport numberedRows(int count, PdfBlock::Kind kind, int first = 1)
{
    PdfReport report;
    for (int i = first; i < first + count; ++i) {
        report.blocks.append(PdfBlock::row({{QStringLiteral("שורה"), 2, false}, {rowName(i), 1, true}},
                                           kind));
    }
    return report;
}

// The numbered rows each page holds, in order.
QList<QStringList> rowsByPage(const QByteArray &pdf)
{
    QPdfDocument doc;
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    doc.load(&buffer);
    QList<QStringList> out;
    static const QRegularExpression number(QStringLiteral("7\\d{4}"));
    for (int i = 0; i < doc.pageCount(); ++i) {
        QStringList rows;
        for (const QRegularExpressionMatch &m : number.globalMatch(pageText(doc, i).letters))
            rows.append(m.captured());
        out.append(rows);
    }
    return out;
}

// The drawing of each page as the file holds it: its content streams inflated,
// in the order the pages come.
QList<QByteArray> pageDrawings(const QByteArray &pdf)
{
    QList<QByteArray> pages;
    for (qsizetype at = pdf.indexOf(">>\nstream\n"); at >= 0; at = pdf.indexOf(">>\nstream\n", at)) {
        at += 10;
        const qsizetype end = pdf.indexOf("\nendstream", at);
        const QByteArray packed = pdf.mid(at, end - at);
        at = end;
        if (!packed.startsWith('\x78')) // not deflated: no page's drawing
            continue;
        QByteArray sized(4, '\0'); // qUncompress reads the size it makes room for first
        qToBigEndian<quint32>(quint32(packed.size() * 8 + 1024), sized.data());
        const QByteArray stream = qUncompress(sized + packed);
        if (stream.contains(" Tj\n") || stream.contains(" re\n"))
            pages.append(stream);
    }
    return pages;
}

// The text objects of a page's drawing in order, each as its font's size and
// the ink it is filled with ("9 #59636e").
QStringList textObjects(const QByteArray &drawing)
{
    static const QRegularExpression OBJECT(QStringLiteral("([0-9.]+) ([0-9.]+) ([0-9.]+) scn\n(?:[^\n]*\n)*?"
                                                          "BT\n/F\\d+ ([0-9.]+) Tf"));
    QStringList out;
    for (auto m = OBJECT.globalMatch(QString::fromLatin1(drawing)); m.hasNext();) {
        const QRegularExpressionMatch o = m.next();
        const QColor ink = QColor::fromRgbF(o.captured(1).toFloat(), o.captured(2).toFloat(), o.captured(3).toFloat());
        out.append(o.captured(4) + u' ' + ink.name());
    }
    return out;
}

} // namespace

class TestExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
        WebOpen::setOpener([this](const QUrl &url) { opened.append(url); });
    }
    void cleanupTestCase()
    {
        WebOpen::setOpener(nullptr);
        FilePanels::hooks() = {};
    }

    // A new page runs from 1 January to today; an end before the start says so
    // and sends nothing; the simulator row opens the authority's page.
    void rangeAndSimulator()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MExport page(*app, router);
        page.resize(1100, 900);
        page.show();
        const LocalDate today = israelToday();
        QCOMPARE(page.from(), LocalDate(today.year(), 1, 1));
        QCOMPARE(page.to(), today);
        QVERIFY(!page.rangeError()->isVisibleTo(&page));
        page.setTo(LocalDate(today.year() - 1, 12, 31));
        QVERIFY(page.rangeError()->isVisibleTo(&page));
        // Told to a reader as it shows: a notification of its words.
        QCOMPARE(QAccessible::queryAccessibleInterface(page.rangeError())->role(), QAccessible::Notification);
        QVERIFY(page.produceButton()->disabled() && page.sendButton()->disabled());
        page.produce();
        page.send();
        page.setTo(page.from());
        QVERIFY(!page.produceButton()->disabled() && !page.sendButton()->disabled());
        QVERIFY(f.server.requestsTo("POST", "/api/export/openformat").isEmpty());
        QVERIFY(f.server.requestsTo("POST", "/api/export/openformat/send").isEmpty());
        opened.clear();
        page.openSimulator();
        QCOMPARE(opened, QList<QUrl>{QUrl(QString::fromLatin1(MExport::SIMULATOR_URL))});
    }

    // A production shows the server's summary; a refused one keeps it and shows
    // the refusal; the sending tells where the files went.
    void producedRefusedAndSent()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MExport page(*app, router);
        page.resize(1100, 1400);
        page.show();
        page.setFrom(LocalDate(israelToday().year() - 1, 1, 1));
        // A client whose card has no tax id, invoiced within the range.
        Client walkIn;
        walkIn.name = QStringLiteral("יוסי מזרחי");
        const QString clientId = Async::waitFor(f.api->client<ClientsApi>().createClient(walkIn));
        QVERIFY(!clientId.isEmpty());
        const QString draftId = Async::waitFor(f.api->client<DocsApi>().createDocument(*JsonParser::parse(QString(
            u"{\"type\":\"tax_invoice\",\"clientId\":\"" + clientId + u"\",\"currency\":\"ILS\",\"lines\":"
            u"[{\"description\":\"צילום אירוע\",\"quantity\":1,\"unitPrice\":\"800\",\"vatKind\":\"standard\"}]}").toUtf8()).asObj()));
        const DocsApi::Issued issued = Async::waitFor(issueDocument(
            f.api->client<DocsApi>(), draftId, *JsonParser::parse(QString(u"{\"issueDate\":\"" + page.to().toString() + u"\"}").toUtf8()).asObj()));
        QCOMPARE(issued.doc.status, QStringLiteral("issued"));
        // The range's cancelled documents, as the documents list holds them.
        DocPage listed = Async::waitFor(f.api->client<DocsApi>().documents(std::nullopt));
        QList<Doc> all = listed.items;
        while (listed.more && !listed.next.isEmpty()) {
            listed = Async::waitFor(f.api->client<DocsApi>().olderDocuments(listed.next));
            all += listed.items;
        }
        qint64 cancelled = 0;
        for (const Doc &d : all)
            cancelled += d.status == u"cancelled" && d.issueDate.value_or(QString()).left(10) >= page.from().toString() ? 1 : 0;
        QVERIFY(cancelled >= 1);

        page.produce();
        QVERIFY(page.produceButton()->busy());
        QVERIFY(page.sendButton()->disabled());
        QVERIFY(until([&] { return page.result() != nullptr && !page.model().busy(); }));
        const QJsonObject body = f.server.requestsTo("POST", "/api/export/openformat").first().json();
        QCOMPARE(body.value("from").toString(), page.from().toString());
        QCOMPARE(body.value("to").toString(), page.to().toString());
        const QStringList texts = shownTexts(&page);
        QVERIFY2(texts.contains(QStringLiteral("לקוח אחד בטווח בלי מספר עוסק: השדה נשלח ריק, כפי שההוראה מתירה.")),
                 qPrintable(texts.join(u" | ")));
        QCOMPARE(page.model().result()->warnings.size(), 1);
        const QString voided = cancelled == 1 ? QStringLiteral("מספר אחד שנשרף נכלל כמסמך מבוטל (שדה 1228)")
                                              : QStringLiteral("%1 מספרים שנשרפו נכללו כמסמכים מבוטלים (שדה 1228)").arg(cancelled);
        QVERIFY2(texts.contains(voided), qPrintable(texts.join(u" | ")));
        QVERIFY(texts.contains(MExport::rangeText(page.from().toString(), page.to().toString())));
        QVERIFY(!page.model().result()->itaMessage.isEmpty());
        QVERIFY(texts.contains(page.model().result()->itaMessage));

        f.server.queue("POST", "/api/export/openformat",
                       {ScriptedReply::error(422, "bad_period", "התקופה שנבחרה אינה תקינה.")});
        page.produce();
        QVERIFY(until([&] { return page.errorText()->isVisibleTo(&page); }));
        QCOMPARE(page.errorText()->shown(), QStringLiteral("התקופה שנבחרה אינה תקינה."));
        QVERIFY(page.result() != nullptr); // the last result stays
        QVERIFY(until([&] { return !page.model().busy(); }));

        page.send();
        QVERIFY(until([&] {
            return toastIs(*app, QStringLiteral("הקבצים נשלחו אל roni@cpa-levi.co.il. עותק נשלח לתיבת הביקורת של רשות המיסים"));
        }));
        QVERIFY(until([&] { return !page.model().busy() && !page.errorText()->isVisibleTo(&page); }));
    }

    void summaryIsTheArchives_data()
    {
        QTest::addColumn<QString>("business");
        QTest::newRow("the first business") << QString::fromLatin1(DemoService::FIRST_BUSINESS);
        QTest::newRow("the law office") << QString::fromLatin1(DemoService::LAW_BUSINESS);
        QTest::newRow("the landlord") << QString::fromLatin1(DemoService::LANDLORD_BUSINESS);
    }

    // Each business's summary on the page counts the records its archive holds:
    // each record type's row is the number of its lines in BKMVDATA.TXT and its line
    // in INI.TXT, the total all of BKMVDATA.TXT's, its documents there.
    void summaryIsTheArchives()
    {
        QFETCH(QString, business);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        if (BusinessStore::of(*app).business()->id != business) {
            BusinessStore::of(*app).switchBusiness(business);
            QVERIFY(until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == business; }));
        }
        MRouter router;
        MExport page(*app, router);
        page.resize(1100, 1400);
        page.show();
        page.setFrom(LocalDate(israelToday().year() - 1, 1, 1));
        page.produce();
        QVERIFY(until([&] { return page.result() != nullptr && !page.model().busy(); }));
        const QHash<QString, QByteArray> files = storedZipFiles(page.model().result()->zip);
        const QList<QByteArray> data = crlfLines(files.value(QStringLiteral("BKMVDATA.TXT")));
        const QList<QByteArray> ini = crlfLines(files.value(QStringLiteral("INI.TXT")));
        QHash<QString, qint64> inData;
        for (const QByteArray &line : data)
            ++inData[QString::fromLatin1(line.left(4))];
        QHash<QString, qint64> inIni;
        for (const QByteArray &line : ini.mid(1))
            inIni.insert(QString::fromLatin1(line.left(4)), line.mid(4).toLongLong());
        QVERIFY(inData.value(QStringLiteral("C100")) > 0);
        QCOMPARE(page.model().result()->records.size(), inIni.size());
        for (const QString code : {"A100", "C100", "D110", "D120", "Z900"}) {
            QCOMPARE(codeRowEnd(&page, code), QString::number(inData.value(code)));
            QCOMPARE(inIni.value(code), inData.value(code));
        }
        QVERIFY(shownTexts(&page).contains(QString::number(data.size())));
        QCOMPARE(ini.first().right(15).toLongLong(), qint64(data.size()));
    }

    // The saves: the ZIP under the server's name, both summaries as A4 PDFs read
    // back, and no save panel at all for a file with nothing in it.
    void saves()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MExport page(*app, router);
        page.resize(1100, 1400);
        page.show();
        page.produce();
        QVERIFY(until([&] { return page.saveZipButton() != nullptr && !page.model().busy(); }));
        QTemporaryDir dir;
        QStringList offered;
        FilePanels::hooks().saveAt = [&](const QString &name) {
            offered.append(name);
            return dir.filePath(QString::number(offered.size()));
        };
        FilePanels::hooks().model = app;
        page.saveZipButton()->click();
        QCOMPARE(offered, QStringList{page.model().result()->fileName});
        QFile zip(dir.filePath(QStringLiteral("1")));
        QVERIFY(zip.open(QIODevice::ReadOnly));
        QCOMPARE(zip.readAll(), page.model().result()->zip);

        // Each summary is drawn in the pool: the press returns before it is offered.
        page.saveRunButton()->click();
        QCOMPARE(offered.size(), 1);
        QVERIFY(until([&] { return offered.size() == 2; }));
        page.saveTypesButton()->click();
        page.saveTypesButton()->click(); // a second press while it is drawn adds nothing
        QVERIFY(until([&] { return offered.size() == 3; }));
        QCOMPARE(offered[1], exportPdfReport(*page.model().result()).fileName);
        QCOMPARE(offered[2], typesPdfReport(*page.model().result()).fileName);
        for (const QString &file : {QStringLiteral("2"), QStringLiteral("3")}) {
            QFile pdf(dir.filePath(file));
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            const ReadBack r = readBack(pdf.readAll());
            QVERIFY(r.pages >= 1);
            QCOMPARE(r.sizes.first().toSize(), QSize(595, 842));
        }

        // An answer whose archive did not decode: nothing is offered, a toast says so.
        OpenFormatExport empty = *page.model().result();
        empty.zip.clear();
        empty.fileName = QStringLiteral("  ");
        page.model().setResult(empty);
        page.saveZip();
        QCOMPARE(offered.size(), 3);
        QVERIFY(toastIs(*app, QStringLiteral("לא ניתן היה להכין את הקובץ")));
    }

    // The archive's name comes from the server: whatever it holds, the archive and
    // both summaries are offered under a name that is a file of the save panel's
    // folder, never a path to another (no folder, no "..", no hidden file).
    void savesUnderSafeNames_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("parent folders") << QStringLiteral("../../.config/autostart/OPENFRMT.zip");
        QTest::newRow("absolute") << QStringLiteral("/etc/OPENFRMT.zip");
        QTest::newRow("backslashes and a hidden name") << QStringLiteral("..\\..\\.OPENFRMT.zip");
        QTest::newRow("a line break and a bidi override") << QStringLiteral("OPEN\nFRMT\u202E.zip");
    }
    void savesUnderSafeNames()
    {
        QFETCH(QString, fileName);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MExport page(*app, router);
        page.resize(1100, 1400);
        page.show();
        page.produce();
        QVERIFY(until([&] { return page.saveZipButton() != nullptr && !page.model().busy(); }));
        OpenFormatExport named = *page.model().result();
        named.fileName = fileName;
        page.model().setResult(named);
        QStringList offered;
        FilePanels::hooks().saveAt = [&](const QString &name) {
            offered.append(name);
            return QString(); // cancelled: nothing written
        };
        FilePanels::hooks().model = app;
        page.saveZipButton()->click();
        page.saveRunButton()->click();
        page.saveTypesButton()->click();
        QVERIFY(until([&] { return offered.size() == 3; }));
        for (const QString &name : std::as_const(offered)) {
            QVERIFY2(!name.contains(u'/') && !name.contains(u'\\'), qPrintable(name));
            QVERIFY2(!name.contains(QStringLiteral("..")) && !name.startsWith(u'.'), qPrintable(name));
            QVERIFY2(!name.contains(u'\n') && !name.contains(QChar(0x202E)), qPrintable(name));
        }
        QVERIFY(offered[0].endsWith(QStringLiteral(".zip")));
        QVERIFY(offered[1].endsWith(QStringLiteral(".pdf")) && offered[2].endsWith(QStringLiteral(".pdf")));
        FilePanels::hooks() = {};
    }

    // A page closed while a summary is drawn lets the drawing end on its own: it
    // offers nothing and touches nothing of the page that went.
    void closedWhileASummaryIsDrawn()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        auto page = std::make_unique<MExport>(*app, router);
        page->produce();
        QVERIFY(until([&] { return page->saveZipButton() != nullptr && !page->model().busy(); }));
        QStringList offered;
        FilePanels::hooks().saveAt = [&](const QString &name) {
            offered.append(name);
            return QString();
        };
        FilePanels::hooks().model = app;
        page->saveTypesButton()->click();
        page.reset();
        // The summary's drawing in the pool ends too, and what it drew goes nowhere: on a
        // busy machine it was still drawing when the check ran (and when the process
        // ended, its letters laid out after the application had gone).
        QVERIFY(until([] { return TaskScope::letGo() == 0 && Async::jobsInPool() == 0; }));
        QVERIFY(settle());
        QVERIFY(offered.isEmpty());
        FilePanels::hooks() = {};
    }

    // The renderer: A4 pages, and a long report broken over more pages the more
    // rows it holds.
    void rendererBreaksPages()
    {
        PdfReport report;
        report.fileName = QStringLiteral("בדיקה.pdf");
        report.blocks.append(PdfBlock::paragraph(QStringLiteral("דוח בדיקה"), PdfBlock::Style::title));
        for (int i = 1; i <= 120; ++i) {
            report.blocks.append(PdfBlock::row({{QStringLiteral("שורה %1").arg(i), 2, false},
                                                {QString::number(i * 100), 1, true}},
                                               PdfBlock::Kind::plain));
        }
        const QByteArray bytes = ReportPdf::render(report);
        QVERIFY(bytes.startsWith("%PDF"));
        const ReadBack r = readBack(bytes);
        QVERIFY(r.pages >= 3);
        for (const QSizeF &size : r.sizes)
            QCOMPARE(size.toSize(), QSize(595, 842));
        // Half the rows take about half the pages; none is dropped at a break.
        PdfReport half = report;
        half.blocks.resize(61);
        const ReadBack h = readBack(ReportPdf::render(half));
        QVERIFY(h.pages >= 2 && h.pages < r.pages);
        QVERIFY(r.text.contains(QStringLiteral("שור")));
        QCOMPARE(readBack(ReportPdf::render(PdfReport())).pages, 1);
    }

    // The file names itself to a reader and the desktop: its title (the report's
    // title paragraph, else its file name) and the program that drew it.
    void rendererNamesTheFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("titleParagraph"); // "" for none
        QTest::addColumn<QString>("title");
        QTest::newRow("title paragraph") << QStringLiteral("הצהרה.pdf") << QStringLiteral("הצהרת הפקה")
                                         << QStringLiteral("הצהרת הפקה");
        QTest::newRow("file name") << QStringLiteral("מסמכים לפי סוג.pdf") << QString()
                                   << QStringLiteral("מסמכים לפי סוג");
    }
    void rendererNamesTheFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, titleParagraph);
        QFETCH(QString, title);
        PdfReport report;
        report.fileName = fileName;
        report.blocks = {PdfBlock::paragraph(QStringLiteral("פרטי העסק"), PdfBlock::Style::heading)};
        if (!titleParagraph.isEmpty())
            report.blocks.append(PdfBlock::paragraph(titleParagraph, PdfBlock::Style::title));
        const auto info = [](QByteArray bytes) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QPdfDocument pdf;
            pdf.load(&buffer);
            return QStringList{pdf.metaData(QPdfDocument::MetaDataField::Title).toString(),
                               pdf.metaData(QPdfDocument::MetaDataField::Creator).toString()};
        };
        QCOMPARE(info(ReportPdf::render(report)), (QStringList{title, QStringLiteral("Pelvo")}));
        // The export's own statement, as the page saves it.
        QCOMPARE(info(ReportPdf::render(exportPdfReport(OpenFormatExport{}))).first(),
                 QStringLiteral("הפקת קבצים במבנה אחיד"));
    }

    // The first cell of a row stands at the right-hand edge of the content, the
    // next to its left; a right-to-left cell's text ends at its cell's right edge,
    // a left-to-right one starts at its cell's left edge.
    void rendererLaysCellsRightToLeft()
    {
        PdfReport report;
        report.blocks.append(PdfBlock::row({{QStringLiteral("ראשון"), 1, false}, {QStringLiteral("12345"), 1, true}},
                                           PdfBlock::Kind::plain));
        const QByteArray pdf = ReportPdf::render(report);
        const QRectF first = placeOf(pdf, 0, QStringLiteral("ראשון"));
        const QRectF second = placeOf(pdf, 0, QStringLiteral("12345"));
        QVERIFY2(!first.isEmpty() && !second.isEmpty(), qPrintable(readBack(pdf).text));
        const qreal right = ReportPdf::MARGIN + ReportPdf::CONTENT_W;
        const qreal middle = ReportPdf::MARGIN + ReportPdf::CONTENT_W / 2;
        // Within the cell's air (4) and a glyph's side bearing of the right edge.
        QVERIFY2(first.right() > right - 8 && first.right() <= right, qPrintable(QString::number(first.right())));
        QVERIFY(first.left() > middle);
        QVERIFY2(second.left() >= ReportPdf::MARGIN && second.left() < ReportPdf::MARGIN + 8,
                 qPrintable(QString::number(second.left())));
        QVERIFY(second.right() < middle);
        QVERIFY(first.intersects(QRectF(0, second.top(), ReportPdf::PAGE_W, second.height()))); // one line
    }

    // A text that comes again in a document is drawn as it would be on its own: in
    // its own letters, font, width and direction, never as the text laid out
    // before it. Across and in height the second row stands as it does alone.
    void rendererDrawsATextAgainAsItself_data()
    {
        QTest::addColumn<PdfBlock>("before");
        QTest::addColumn<PdfBlock>("again");
        QTest::addColumn<QString>("text");
        const auto row = [](const QString &text, bool ltr, PdfBlock::Kind kind = PdfBlock::Kind::plain) {
            return PdfBlock::row({{text, 1, ltr}}, kind);
        };
        const QString year = QStringLiteral("סיכום שנתי");
        const QString longText = QStringLiteral("הכנסות מדמי שכירות של נכסים מסחריים ומגורים לשנת המס, "
                                                "לפני הוצאות ופחת ולפני ניכוי מס במקור");
        QTest::newRow("the same") << row(year, false) << row(year, false) << year;
        QTest::newRow("another text") << row(QStringLiteral("1200"), true) << row(QStringLiteral("1300"), true)
                                      << QStringLiteral("1300");
        QTest::newRow("another font") << row(year, false) << row(year, false, PdfBlock::Kind::strong) << year;
        QTest::newRow("another size") << row(year, false) << row(year, false, PdfBlock::Kind::head) << year;
        QTest::newRow("another direction") << row(QStringLiteral("12345"), false) << row(QStringLiteral("12345"), true)
                                           << QStringLiteral("12345");
        QTest::newRow("another width")
            << row(longText, false)
            << PdfBlock::row({{longText, 1, false}, {QString(), 1, false}}, PdfBlock::Kind::plain) << longText;
        QTest::newRow("a paragraph after a cell")
            << row(year, false) << PdfBlock::paragraph(year, PdfBlock::Style::title) << year;
    }
    void rendererDrawsATextAgainAsItself()
    {
        QFETCH(PdfBlock, before);
        QFETCH(PdfBlock, again);
        QFETCH(QString, text);
        const QString letters = QString(text).remove(u' ');
        PdfReport both;
        both.blocks = {before, again};
        PdfReport alone;
        alone.blocks = {again};
        const QRectF drawn = placeOf(ReportPdf::render(both), 0, letters, true);
        const QRectF own = placeOf(ReportPdf::render(alone), 0, letters);
        QVERIFY2(!drawn.isEmpty() && !own.isEmpty(), qPrintable(readBack(ReportPdf::render(both)).text));
        const auto near = [](qreal a, qreal b) { return std::abs(a - b) < 0.5; };
        QVERIFY2(near(drawn.left(), own.left()) && near(drawn.right(), own.right()) && near(drawn.height(), own.height()),
                 qPrintable(QStringLiteral("%1..%2 × %3, alone %4..%5 × %6")
                                .arg(drawn.left()).arg(drawn.right()).arg(drawn.height())
                                .arg(own.left()).arg(own.right()).arg(own.height())));
    }

    // Text taken off the page reads as it was written: a bracket that a
    // right-to-left run draws mirrored reads back as itself, in a paragraph and in
    // a cell, on a line of its own or broken over lines; the page still shows the
    // mirrored glyph where it stood. Left-to-right text and brackets there are
    // drawn as they always were.
    void rendererTextReadsAsWritten_data()
    {
        QTest::addColumn<PdfReport>("report");
        QTest::addColumn<QStringList>("lines");
        const auto paragraph = [](const QString &text) {
            PdfReport r;
            r.blocks.append(PdfBlock::paragraph(text, PdfBlock::Style::title));
            return r;
        };
        QTest::newRow("a title") << paragraph(QStringLiteral("סה״כ (בש״ח)")) << QStringList{QStringLiteral("סה״כ (בש״ח)")};
        QTest::newRow("every kind of bracket")
            << paragraph(QStringLiteral("הכנסות (לפני מע״מ) [טיוטה] {הערה}"))
            << QStringList{QStringLiteral("הכנסות (לפני מע״מ) [טיוטה] {הערה}")};
        PdfReport cell;
        cell.blocks.append(PdfBlock::row({{QStringLiteral("תקבולים (בש״ח)"), 1, false}}, PdfBlock::Kind::head));
        QTest::newRow("a cell") << cell << QStringList{QStringLiteral("תקבולים (בש״ח)")};
        PdfReport lines;
        lines.blocks.append(PdfBlock::row({{QStringLiteral("(ראשונה)\n(שנייה)"), 1, false}}, PdfBlock::Kind::plain));
        QTest::newRow("two lines of a cell") << lines << QStringList{QStringLiteral("(ראשונה)"), QStringLiteral("(שנייה)")};
        PdfReport ltr;
        ltr.blocks.append(PdfBlock::row({{QStringLiteral("Total (NIS) [draft]"), 1, true}}, PdfBlock::Kind::plain));
        QTest::newRow("a left-to-right cell") << ltr << QStringList{QStringLiteral("Total (NIS) [draft]")};
    }
    void rendererTextReadsAsWritten()
    {
        QFETCH(PdfReport, report);
        QFETCH(QStringList, lines);
        const QByteArray pdf = ReportPdf::render(report);
        QCOMPARE(extractedLines(pdf), lines);
    }

    // A page holds exactly the rows that fit between the margins: when the last of
    // them ends on the bottom margin itself it stays, one row more goes over.
    void rendererBreaksAtTheLimit()
    {
        // The height of a row of each kind, read back from the pitch of two rows.
        const auto pitch = [](PdfBlock::Kind kind) {
            const QByteArray pdf = ReportPdf::render(numberedRows(2, kind));
            return qRound(placeOf(pdf, 0, rowName(2)).top() - placeOf(pdf, 0, rowName(1)).top());
        };
        const int plain = pitch(PdfBlock::Kind::plain);
        const int head = pitch(PdfBlock::Kind::head);
        QVERIFY2(plain > 0 && head > 0, qPrintable(QStringLiteral("%1 %2 %3").arg(plain).arg(head).arg(readBack(ReportPdf::render(numberedRows(2, PdfBlock::Kind::plain))).text)));
        const int room = int(ReportPdf::BOTTOM - ReportPdf::MARGIN);

        // Plain rows alone: as many as fit on each page, none lost.
        const int perPage = room / plain;
        const QList<QStringList> pages = rowsByPage(ReportPdf::render(numberedRows(2 * perPage + 1, PdfBlock::Kind::plain)));
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages[0].size(), perPage);
        QCOMPARE(pages[1].size(), perPage);
        QCOMPARE(pages[2], QStringList{rowName(2 * perPage + 1)});

        // Head rows, then plain rows, filling the page to its bottom margin exactly.
        int heads = 0;
        while (heads * head <= room && (room - heads * head) % plain != 0)
            ++heads;
        QVERIFY2(heads * head <= room, "no mix of the two heights fills a page exactly");
        const int plains = (room - heads * head) / plain;
        PdfReport full = numberedRows(heads, PdfBlock::Kind::head);
        full.blocks += numberedRows(plains + 1, PdfBlock::Kind::plain, heads + 1).blocks;
        const QList<QStringList> exact = rowsByPage(ReportPdf::render(full));
        QCOMPARE(exact.size(), 2);
        QCOMPARE(exact[0].size(), heads + plains);
        QCOMPARE(exact[1], QStringList{rowName(heads + plains + 1)});
        full.blocks.removeLast();
        QCOMPARE(rowsByPage(ReportPdf::render(full)).size(), 1);
    }

    // A block taller than a page continues on the next pages, each page holding
    // the whole lines that fit and no line lost or drawn twice: a cell of many
    // lines in a row, and one paragraph of numbers. A page's lines are as many as
    // its room holds, so the pages are about the block's height over a page.
    void rendererContinuesTallBlocks_data()
    {
        QTest::addColumn<bool>("asRow");
        QTest::addColumn<int>("lines");
        QTest::newRow("a cell of 3,000 lines") << true << 3000;
        QTest::newRow("a paragraph of 1,500 lines") << false << 1500;
    }
    void rendererContinuesTallBlocks()
    {
        QFETCH(bool, asRow);
        QFETCH(int, lines);
        QStringList numbers;
        for (int i = 1; i <= lines; ++i)
            numbers.append(rowName(i));
        PdfReport report;
        report.blocks.append(PdfBlock::paragraph(QStringLiteral("דוח בדיקה"), PdfBlock::Style::title));
        if (asRow)
            report.blocks.append(PdfBlock::row({{QStringLiteral("תא"), 2, false}, {numbers.join(u'\n'), 1, true}},
                                               PdfBlock::Kind::plain));
        else
            report.blocks.append(PdfBlock::paragraph(numbers.join(u'\n'), PdfBlock::Style::body));
        report.blocks.append(PdfBlock::paragraph(QStringLiteral("סוף"), PdfBlock::Style::note));
        const QByteArray pdf = ReportPdf::render(report);
        const QList<QStringList> pages = rowsByPage(pdf);
        QStringList all;
        for (const QStringList &page : pages)
            all += page;
        QCOMPARE(all, numbers);
        // Every page but the last is full: the count of the fullest one, give or
        // take the line the title or the note stands on.
        int most = 0;
        for (const QStringList &page : pages)
            most = std::max(most, int(page.size()));
        QVERIFY(most > 20);
        const int needed = (lines + most - 1) / most;
        QVERIFY2(pages.size() >= needed && pages.size() <= needed + 1,
                 qPrintable(QStringLiteral("%1 pages, %2 needed").arg(pages.size()).arg(needed)));
        for (qsizetype i = 1; i + 1 < pages.size(); ++i)
            QVERIFY2(pages[i].size() >= most - 1, qPrintable(QString::number(i)));
        // The last line stands on the page it was counted on, above its bottom margin.
        const QRectF last = placeOf(pdf, int(pages.size()) - 1, rowName(lines));
        QVERIFY(!last.isEmpty());
        QVERIFY2(last.bottom() <= ReportPdf::BOTTOM, qPrintable(QString::number(last.bottom())));
        QVERIFY(readBack(pdf).text.contains(QStringLiteral("סוף")));
    }

    // A word longer than its line breaks across lines and pages: every one of
    // its 200,000 letters is on a page, and the pages are as many as it fills.
    void rendererBreaksAWordLongerThanTheLine()
    {
        const int letters = 200000;
        PdfReport report;
        report.blocks.append(PdfBlock::row({{QStringLiteral("מילה"), 1, false}, {QString(letters, u'x'), 3, true}},
                                           PdfBlock::Kind::plain));
        const QByteArray pdf = ReportPdf::render(report);
        QPdfDocument doc;
        QBuffer buffer;
        buffer.setData(pdf);
        buffer.open(QIODevice::ReadOnly);
        doc.load(&buffer);
        QVERIFY(doc.pageCount() > 1);
        qsizetype seen = 0;
        qsizetype most = 0;
        for (int i = 0; i < doc.pageCount(); ++i) {
            const qsizetype here = doc.getAllText(i).text().count(u'x');
            seen += here;
            most = std::max(most, here);
            QCOMPARE(doc.pagePointSize(i).toSize(), QSize(595, 842));
        }
        QCOMPARE(seen, qsizetype(letters));
        QCOMPARE(doc.pageCount(), int((letters + most - 1) / most));
    }

    // A page writes its text as one text object for each run of glyphs in one
    // font and ink, in the order they were drawn (not one for every cell and
    // every run of a cell), and fills each rule on its own under one setting of
    // its ink (a thin rectangle filled alone is snapped to whole pixels by the
    // readers). What the page reads and shows stays as the other cases test.
    void rendererWritesEachFontAndInkOnce()
    {
        PdfReport report;
        report.blocks.append(PdfBlock::row({{QStringLiteral("פריט"), 2}, {QStringLiteral("סכום"), 1}}, PdfBlock::Kind::head));
        const int rows = 20;
        for (int i = 0; i < rows; ++i)
            report.blocks.append(PdfBlock::row({{QStringLiteral("חשבונית מס %1 · מאפייה").arg(20000 + i), 2},
                                                {QString::number(i * 113.5, 'f', 2), 1, true}},
                                               PdfBlock::Kind::plain));
        report.blocks.append(PdfBlock::paragraph(QStringLiteral("הערות"), PdfBlock::Style::heading));
        report.blocks.append(PdfBlock::row({{QStringLiteral("סה״כ"), 2}, {QStringLiteral("3,405.00"), 1, true}},
                                           PdfBlock::Kind::total));
        const QList<QByteArray> pages = pageDrawings(ReportPdf::render(report));
        QCOMPARE(pages.size(), 1);
        const QString grey = ReportPdf::uiColor(PdfInk::GREY).name();
        const QString ink = ReportPdf::uiColor(PdfInk::INK).name();
        QCOMPARE(textObjects(pages[0]), (QStringList{u"9 " + grey, u"10 " + ink, u"11 " + ink, u"13 " + ink}));
        // The head's rule, the rows' and the total's line over it, each its own fill.
        QCOMPARE(pages[0].count(" re\n"), rows + 2);
        QCOMPARE(pages[0].count(" re\nf\n"), rows + 2);
        QVERIFY2(pages[0].count("q\n") < rows, qPrintable(QString::number(pages[0].count("q\n"))));
    }

    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        const QDir dir = ViewkitTest::shotsDir(QStringLiteral("export"));
        QStringList faults;
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (const bool dark : {false, true}) {
                useLang(lang);
                ViewkitTest::useDark(dark);
                MRouter router;
                MExport page(*app, router);
                page.resize(1200, 1500);
                page.show();
                page.setFrom(LocalDate(israelToday().year() - 1, 1, 1));
                page.produce();
                QVERIFY(until([&] { return page.result() != nullptr && !page.model().busy(); }));
                QVERIFY(ViewkitTest::atRest());
                const QString file = ViewkitTest::shotFile(dir, QStringLiteral("export"), lang, dark);
                QVERIFY(page.grab().toImage().save(file));
                // The simulator row paints its icon and text itself, the icon at the leading edge.
                ViewkitTest::LayoutAllow allow;
                allow.trailing = [](const QWidget *w) { return qobject_cast<const MGroupBox *>(w) != nullptr; };
                // The export's answer is the server's word on the run: its record and
                // document names, its warnings, the tax authority's reply.
                const OpenFormatExport &run = *page.model().result();
                QStringList data = run.warnings + QStringList{run.businessName, run.itaMessage};
                for (const auto &record : run.records)
                    data.append(record.name);
                for (const auto &type : run.documentTypes)
                    data.append(type.name);
                data.removeAll(QString());
                // The tax authority's reply on the transmission is one of the service's
                // fixed sentences: it reads in the screen's language, not as data.
                if (lang != u"he" && !run.itaMessage.isEmpty()) {
                    const QList<MText *> texts = page.findChildren<MText *>();
                    const auto reply = std::find_if(texts.cbegin(), texts.cend(),
                                                    [&run](const MText *t) { return t->text() == run.itaMessage; });
                    QVERIFY(reply != texts.cend());
                    const QString shown = (*reply)->shown();
                    QVERIFY2(std::none_of(shown.cbegin(), shown.cend(),
                                          [](QChar c) { return c.unicode() >= 0x0590 && c.unicode() <= 0x05FF; }),
                             qPrintable(shown));
                }
                const QString report = ViewkitTest::screenReport(&page, file, allow, data);
                if (!report.isEmpty())
                    faults.append(report);
            }
        }
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

private:
    QList<QUrl> opened;
};

PELVO_TEST_MAIN(TestExport)
#include "tst_export.moc"
