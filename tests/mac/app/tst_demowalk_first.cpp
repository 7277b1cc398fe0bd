// A walk through the demo's first business "סטודיו גל" as a new user takes it, over
// the program's own screens and models against the demo service: the income list
// paged back to its oldest document, a receipt invoiced from its row and the draft
// issued in the editor, the received payments, the widget's summary, the search
// and the client's documents, then a day later. The same figure is compared on
// every screen that shows it.

#include "mac/app/AppTestSupport.h"

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/TaskScope.h"
#include "Core/data/BixolApi.h"
#include "Core/data/Http.h"
#include "Core/data/models/RecordSupport.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsModel.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/lists/PaymentsModel.h"
#include "Core/ui/rowacts/RowActsStore.h"
#include "Mac/DocsList/MDocsList.h"
#include "Mac/Editor/MEditor.h"
#include "Mac/Platform/MacFiles.h"
#include "Mac/Reports/MReportSheet.h"
#include "Mac/Reports/MReports.h"
#include "Mac/Reports/RpBoxes.h"
#include "Mac/Shell/MRouter.h"
#include "Mac/Shell/MScreen.h"
#include "mac/viewkit/ViewkitTest.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QtEndian>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace AppTest;

namespace {

// 10:00 in Israel on a Tuesday in the middle of a VAT period.
const QDateTime WALK_FIRST_START(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC);

// The income list of the demo's first business, loaded and paged back once.
struct WalkFirstList
{
    explicit WalkFirstList(AppModel &app) : list(app, router, MScreen(MScreen::Kind::docs))
    {
        list.resize(1300, 700);
        list.show();
    }

    bool loaded()
    {
        return until([&] { return list.model().shown().has_value(); }) && settle();
    }

    // One press of "older documents" brings the rest.
    bool pagedBack()
    {
        if (!list.model().more())
            return false;
        const qsizetype had = list.model().shown()->size();
        list.model().loadOlder();
        return until([&] { return !list.model().loadingOlder() && list.model().shown()->size() > had; }) && settle()
               && !list.model().more();
    }

    const Doc *find(const QString &id) const
    {
        for (const Doc &d : list.list())
            if (d.id == id)
                return &d;
        return nullptr;
    }

    MRouter router;
    MDocsList list;
};

Decimal walkFirstInShekels(const Doc &d, const Decimal &amount)
{
    return d.currency == u"ILS" ? amount : amount * d.currencyRate;
}

Decimal walkFirstSum(const QList<Doc> &docs)
{
    Decimal sum;
    for (const Doc &d : docs)
        sum += walkFirstInShekels(d, shownTotal(d));
    return sum;
}

// What the issued invoices still wait for, in shekels, rounded to agorot as the
// server's figures are.
Decimal walkFirstOpen(const QList<Doc> &docs)
{
    Decimal open;
    for (const Doc &d : docs)
        open += walkFirstInShekels(d, openAmountOf(d)).rounded(2);
    return open;
}

// The payments the list's issued receipts took: one per method they name, or the
// receipt's own payments when it has them.
qsizetype walkFirstPayments(const QList<Doc> &docs)
{
    qsizetype n = 0;
    for (const Doc &d : docs)
        if (d.status == u"issued" && (d.type == u"receipt" || d.type == u"tax_receipt"))
            n += std::max<qsizetype>(1, d.paymentMethods.size());
    return n;
}

// A text without its spaces and direction marks: what a reader's text of a PDF
// holds of it, whatever breaks the reader puts between its glyphs.
QString walkFirstLetters(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (!c.isSpace() && c.category() != QChar::Other_Format)
            out.append(c);
    return out;
}

// A right-to-left text in the order its glyphs stand on a page: reversed, its
// brackets mirrored.
QString walkFirstDrawn(const QString &text)
{
    QString drawn;
    for (auto it = text.crbegin(); it != text.crend(); ++it)
        drawn.append(it->mirroredChar());
    return drawn;
}

// Whether a reader's text of a page holds a text, word by word: each word as
// written or in the order its glyphs stand, brackets aside (readers put a line's
// words and letters back in orders of their own, and turn its brackets their way).
bool walkFirstHolds(const QString &page, const QString &text)
{
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString written = walkFirstLetters(word).remove(u'(').remove(u')');
        if (!written.isEmpty() && !page.contains(written) && !page.contains(walkFirstDrawn(written)))
            return false;
    }
    return true;
}

// The runs of text a PDF's pages draw, each as its font's ToUnicode map reads it,
// in the order its glyphs stand from the left.
QStringList walkFirstRuns(const QByteArray &pdf)
{
    QList<QByteArray> streams;
    for (qsizetype at = pdf.indexOf(">>\nstream\n"); at >= 0; at = pdf.indexOf(">>\nstream\n", at)) {
        at += 10;
        const qsizetype end = pdf.indexOf("\nendstream", at);
        const QByteArray packed = pdf.mid(at, end - at);
        QByteArray sized(4, '\0');
        qToBigEndian<quint32>(quint32(packed.size() * 8 + 1024), sized.data());
        streams.append(qUncompress(sized + packed));
        at = end;
    }
    QHash<QByteArray, QString> unicode;
    static const QRegularExpression PAIR(QStringLiteral("<([0-9A-F]{4})> <([0-9A-F]+)>"));
    for (const QByteArray &stream : streams) {
        if (!stream.contains("beginbfchar"))
            continue;
        for (auto m = PAIR.globalMatch(QString::fromLatin1(stream)); m.hasNext();) {
            const QRegularExpressionMatch pair = m.next();
            QString text;
            for (qsizetype i = 0; i + 4 <= pair.captured(2).size(); i += 4)
                text.append(QChar(char16_t(pair.captured(2).mid(i, 4).toUShort(nullptr, 16))));
            unicode.insert(pair.captured(1).toLatin1(), text);
        }
    }
    QStringList runs;
    static const QRegularExpression SHOWN(QStringLiteral("<([0-9A-F]+)> Tj"));
    for (const QByteArray &stream : streams) {
        if (!stream.contains(" Tj"))
            continue;
        for (auto m = SHOWN.globalMatch(QString::fromLatin1(stream)); m.hasNext();) {
            const QString glyphs = m.next().captured(1);
            QString run;
            for (qsizetype i = 0; i + 4 <= glyphs.size(); i += 4)
                run += unicode.value(glyphs.mid(i, 4).toLatin1(), QStringLiteral("\uFFFD"));
            runs.append(run);
        }
    }
    return runs;
}

qint64 walkFirstTop(const QList<Doc> &docs, const QString &type)
{
    qint64 top = 0;
    for (const Doc &d : docs)
        if (d.type == type)
            top = std::max(top, d.number.value_or(0));
    return top;
}

} // namespace

class TestDemoWalkFirst : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
        DemoCalendar::set(WALK_FIRST_START);
    }
    void cleanupTestCase() { DemoCalendar::clear(); }

    void incomeListAgreesWithTheRest();
    void receiptInvoicedFromItsRowAndIssued_data();
    void receiptInvoicedFromItsRowAndIssued();
    void documentMadeElsewhereJoinsTheList_data();
    void documentMadeElsewhereJoinsTheList();
    void aDayLaterTheBooksStillAgree();
    void reportPdfHoldsTheSheetsFigures_data();
    void reportPdfHoldsTheSheetsFigures();
};

// The income list paged back holds every document the server has: its count, its
// open amount against the widget's, its receipts' payments against the received
// payments page.
void TestDemoWalkFirst::incomeListAgreesWithTheRest()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    WalkFirstList income(*app);
    QVERIFY(income.loaded());
    QVERIFY(income.pagedBack());
    const QList<Doc> all = income.list.list();
    const QString count = QString::number(all.size());
    QCOMPARE(income.list.countText(), count + u'/' + count);
    const DocPage everything = Async::waitFor(apiOf(*app).olderDocuments(QStringLiteral("p0")));
    qsizetype issued = 0;
    for (const Doc &d : everything.items)
        issued += d.status != u"draft" ? 1 : 0;
    QCOMPARE(qsizetype(all.size()), issued);

    const JObj widget = Async::waitFor(apiOf(*app).widgetSummary());
    QCOMPARE(Records::decimal(widget, "open"), walkFirstOpen(all));

    ModelPtr<PaymentsModel> held(new PaymentsModel(*app));
    PaymentsModel &payments = *held;
    payments.load();
    QVERIFY(until([&] { return payments.rows().has_value() && payments.rows()->size() > 2; }));
    QVERIFY(settle()); // the load's own answer, not a remembered one
    QCOMPARE(payments.rows()->size(), walkFirstPayments(all));
}

// A receipt whose money is on no invoice yet, invoiced from its row: the draft
// opens in the editor and is issued today; the list gains that one document and
// its total, numbered next in its series and paid by the receipt, which closes;
// the search, the client's documents and the document's own read find it alike.
void TestDemoWalkFirst::receiptInvoicedFromItsRowAndIssued_data()
{
    QTest::addColumn<bool>("pagedBack");
    QTest::newRow("every page loaded") << true;
    QTest::newRow("the first page only") << false;
}

void TestDemoWalkFirst::receiptInvoicedFromItsRowAndIssued()
{
    QFETCH(bool, pagedBack);
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    QVERIFY(until([&] { return app->catalog().has_value(); }));
    WalkFirstList income(*app);
    QVERIFY(income.loaded());
    QVERIFY(!pagedBack || income.pagedBack());
    const QList<Doc> before = income.list.list();
    const Decimal sumBefore = walkFirstSum(before);
    const qint64 next = walkFirstTop(before, QStringLiteral("tax_invoice")) + 1;

    std::optional<Doc> receipt;
    for (const Doc &d : before)
        if (!receipt && canInvoiceReceipt(d, std::nullopt) && d.currency == u"ILS")
            receipt = d;
    QVERIFY(receipt);
    const Decimal money = *receipt->uninvoiced;
    RowActsStore acts(*app);
    QString made;
    QVERIFY(acts.receiptInvoice(*receipt, [](DocDetail) {}, [&](QString id) { made = id; }));
    QVERIFY(until([&] { return !made.isEmpty(); }));

    // The draft opens in the editor, its one line priced with VAT, and is issued.
    QWidget window;
    window.resize(1000, 1000);
    auto *box = new QVBoxLayout(&window);
    auto *page = new MEditor(*app, income.router, MScreen::editor(made), &window);
    box->addWidget(page);
    window.show();
    QVERIFY(until([&] { return page->model()->detail().has_value(); }));
    QCOMPARE(page->model()->detail()->doc.status, QStringLiteral("draft"));
    page->model()->setIssueDate(israelToday());
    page->model()->setSendEmail(false);
    page->openSummary();
    QVERIFY2(page->sheetKey() == u"issue", qPrintable(page->issueError().value_or(QString())));
    page->issue(false);
    QVERIFY(until([&] { return income.router.current().top() == MScreen::doc(made); }));
    QVERIFY(until([&] { return income.find(made) != nullptr; }));
    QVERIFY(settle());

    const QList<Doc> after = income.list.list();
    QCOMPARE(after.size(), before.size() + 1);
    const QString count = QString::number(after.size());
    QCOMPARE(income.list.countText(), count + u'/' + count);
    const Doc invoice = *income.find(made);
    QCOMPARE(invoice.total, money);
    QCOMPARE(walkFirstSum(after), sumBefore + money);
    QCOMPARE(invoice.number, std::optional<qint64>(next));
    QCOMPARE(statusOf(invoice, israelToday()).text, QStringLiteral("סגור"));
    QCOMPARE(invoice.paidTotal, invoice.total);
    QVERIFY(income.find(receipt->id));
    QCOMPARE(statusOf(*income.find(receipt->id), israelToday()).text, QStringLiteral("סגור"));

    // Found by its number, among its client's documents, and read the same.
    const QList<Doc> found = Async::waitFor(apiOf(*app).searchDocuments(QString::number(next)));
    QVERIFY(std::any_of(found.cbegin(), found.cend(), [&](const Doc &d) { return d.id == made; }));
    const DocPage mine = Async::waitFor(apiOf(*app).documents(receipt->clientId));
    QVERIFY(std::any_of(mine.items.cbegin(), mine.items.cend(), [&](const Doc &d) { return d.id == made; }));
    const DocDetail read = Async::waitFor(apiOf(*app).document(made));
    QCOMPARE(read.doc.number, std::optional<qint64>(next));
    QCOMPARE(read.doc.paidTotal, money);
    QCOMPARE(read.lines.size(), 1);
    QCOMPARE(read.lines.first().net.value_or(Decimal()) + read.lines.first().vat.value_or(Decimal()), money);

    // The widget still waits for what the list's invoices wait for.
    const JObj widget = Async::waitFor(apiOf(*app).widgetSummary());
    QCOMPARE(Records::decimal(widget, "open"), walkFirstOpen(after));
}

void TestDemoWalkFirst::documentMadeElsewhereJoinsTheList_data()
{
    QTest::addColumn<bool>("pagedBack");
    QTest::addColumn<QString>("currency");
    QTest::newRow("every page loaded") << true << "ILS";
    QTest::newRow("the first page only") << false << "ILS";
    QTest::newRow("in dollars") << true << "USD";
}

// A tax invoice-receipt paid three ways, made and issued outside the list (another
// window, the web): the list read again holds one more document, its total more by
// that document's, the count saying so; the received payments gain its three.
void TestDemoWalkFirst::documentMadeElsewhereJoinsTheList()
{
    QFETCH(bool, pagedBack);
    QFETCH(QString, currency);
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    WalkFirstList income(*app);
    QVERIFY(income.loaded());
    QVERIFY(!pagedBack || income.pagedBack());
    const QList<Doc> before = income.list.list();
    ModelPtr<PaymentsModel> held(new PaymentsModel(*app));
    PaymentsModel &payments = *held;
    payments.load();
    QVERIFY(until([&] { return payments.rows().has_value() && payments.rows()->size() > 2; }) && settle());
    const qsizetype paidBefore = payments.rows()->size();
    const Decimal receivedBefore = payments.total();

    const QString today = israelToday().toString();
    const QByteArray made = QStringLiteral(R"({"type":"tax_receipt","clientId":"c-demo-4","currency":"%2",
        "lines":[{"description":"עיצוב לוגו","quantity":2,"unitPrice":1000,"vatKind":"standard"}],
        "payments":[{"methodKey":"cash","amount":"500","paidDate":"%1"},{"methodKey":"transfer","amount":"1000","paidDate":"%1"},
                    {"methodKey":"cheque","amount":"860","paidDate":"%1"}]})").arg(today, currency).toUtf8();
    const JObj draft = Async::waitFor(apiOf(*app).http().post(QStringLiteral("/api/documents"),
                                                                   *JsonParser::parse(made).asObj()));
    const QString id = Records::textOr(draft, "id", QString());
    QVERIFY(!id.isEmpty());
    const QByteArray issue = QStringLiteral(R"({"issueDate":"%1"})").arg(today).toUtf8();
    Async::waitFor(apiOf(*app).http().post(QStringLiteral("/api/documents/") + id + QStringLiteral("/issue"),
                                                *JsonParser::parse(issue).asObj()));

    income.list.model().load();
    QVERIFY(until([&] { return income.find(id) != nullptr; }) && settle());
    const QList<Doc> after = income.list.list();
    QCOMPARE(after.size(), before.size() + 1);
    const QString count = QString::number(after.size());
    QCOMPARE(income.list.countText(), count + u'/' + count);
    const Doc &listed = *income.find(id);
    QCOMPARE(listed.total, Decimal(2360));
    QCOMPARE(listed.currency, currency);
    const Decimal inShekels = walkFirstInShekels(listed, listed.total);
    QVERIFY(currency == u"ILS" ? inShekels == Decimal(2360) : inShekels > Decimal(2360));
    QCOMPARE(walkFirstSum(after), walkFirstSum(before) + inShekels);

    payments.load();
    QVERIFY(until([&] { return payments.rows()->size() == paidBefore + 3; }) && settle());
    QCOMPARE(payments.rows()->size(), paidBefore + 3);
    QCOMPARE(payments.total(), receivedBefore + inShekels);
    if (pagedBack)
        QCOMPARE(payments.rows()->size(), walkFirstPayments(after));
}

// The calendar moves on a day: the documents and their figures stay, the widget
// agrees with the list, and the next invoice goes on from the same series.
void TestDemoWalkFirst::aDayLaterTheBooksStillAgree()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    WalkFirstList income(*app);
    QVERIFY(income.loaded());
    QVERIFY(income.pagedBack());
    const QList<Doc> today = income.list.list();
    const qint64 next = walkFirstTop(today, QStringLiteral("tax_invoice")) + 1;

    DemoCalendar::set(WALK_FIRST_START.addDays(1));
    income.list.model().load();
    QVERIFY(settle());
    QCOMPARE(income.list.list().size(), today.size());
    QCOMPARE(walkFirstSum(income.list.list()), walkFirstSum(today));
    const JObj widget = Async::waitFor(apiOf(*app).widgetSummary());
    QCOMPARE(Records::decimal(widget, "open"), walkFirstOpen(income.list.list()));
    const JObj numbering = Async::waitFor(apiOf(*app).http().get(QStringLiteral("/api/numbering/next?type=tax_invoice")));
    QCOMPARE(Records::integer(numbering, "nextNumber"), next);
    DemoCalendar::set(WALK_FIRST_START);
}

void TestDemoWalkFirst::reportPdfHoldsTheSheetsFigures_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("VAT") << "vat";
    QTest::newRow("advances") << "advance";
    QTest::newRow("expenses") << "expenses";
    QTest::newRow("profit and loss") << "pnl";
}

// A report's sheet downloaded as PDF: the file's text, as a reader takes it from
// the page, holds the report's name and every label and figure the sheet shows,
// in Hebrew and in reading order.
void TestDemoWalkFirst::reportPdfHoldsTheSheetsFigures()
{
    QFETCH(QString, key);
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    QTemporaryDir saved;
    MacFiles::hooks().model = app;
    MacFiles::hooks().saveAt = [&saved](const QString &name) { return saved.filePath(name); };
    const auto unhook = qScopeGuard([] { MacFiles::hooks() = {}; });
    MRouter router;
    MReports hub(*app, router, MScreen::reports(key));
    hub.resize(1200, 1000);
    hub.show();
    MReportSheet *sheet = hub.sheet();
    QVERIFY(sheet);
    QVERIFY(until([&] { return sheet->findChild<RpSum *>() != nullptr; }) && settle());
    const QList<RpSum::Row> rows = sheet->findChild<RpSum *>()->rows();
    QVERIFY(rows.size() >= 4);
    QCOMPARE(sheet->model().options().format, QStringLiteral("pdf"));
    sheet->produce();
    QVERIFY(until([&] { return !sheet->model().busy(); }));
    const QStringList files = QDir(saved.path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QFile file(saved.filePath(files.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QBuffer buffer;
    buffer.setData(file.readAll());
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QPdfDocument pdf;
    pdf.load(&buffer);
    QCOMPARE(pdf.status(), QPdfDocument::Status::Ready);
    const QImage page = pdf.render(0, (pdf.pagePointSize(0) * 1.5).toSize());
    QVERIFY(!page.isNull());
    QVERIFY(page.save(ViewkitTest::shotsDir(QStringLiteral("app")).filePath(QStringLiteral("walkfirst-report-") + key
                                                                             + QStringLiteral(".png"))));
    QString text;
    for (int page = 0; page < pdf.pageCount(); ++page)
        text += pdf.getAllText(page).text();
    // The reader's text: Hebrew letters, word by word, nothing it could not read.
    const QString letters = walkFirstLetters(text);
    QVERIFY2(!letters.contains(u'?') && !letters.contains(QChar(0xFFFD)), qPrintable(text));
    QVERIFY2(walkFirstHolds(letters, sheet->titleText()->shown()), qPrintable(text));
    for (const RpSum::Row &row : rows)
        QVERIFY2(walkFirstHolds(letters, row.label), qPrintable(row.label + u" / " + text));
    // The file's own text, run by run: each label and each figure whole, the
    // figures left to right, the Hebrew from its first letter at the right.
    const QStringList runs = walkFirstRuns(buffer.data());
    const auto drawn = [&runs](const QString &shown) {
        QString plain;
        for (QChar c : shown)
            if (c.category() != QChar::Other_Format)
                plain.append(c);
        return runs.contains(plain) || (plain.isRightToLeft() && runs.contains(walkFirstDrawn(plain)));
    };
    for (const RpSum::Row &row : rows) {
        QVERIFY2(drawn(row.label), qPrintable(row.label + u" / " + runs.join(u'|')));
        QVERIFY2(row.value.isEmpty() || drawn(row.value), qPrintable(row.value + u" / " + runs.join(u'|')));
    }
}

PELVO_TEST_MAIN(TestDemoWalkFirst)
#include "tst_demowalk_first.moc"
