// A walk through the demo's first business "סטודיו גל" as a new user takes it, over
// the program's own screens and models against the demo service: the income list
// paged back to its oldest document, a receipt invoiced from its row and the draft
// issued in the editor, the received payments, the widget's summary, the search
// and the client's documents, then a day later; a month's income on home, the
// widget, the income by name, the income report and the profit and loss; last
// year's payroll, profit and loss, year end and form 6111 file; and the
// accountant's client file of each demo business with its reports; the books'
// profit against the reports' as documents and expenses come and go; the VAT paid
// as home, the VAT report, the books and the bank tell it; the bank page's business
// account as the books' bank. The same figure is
// compared on every screen that shows it.

#include "core/ui/editor/EditorModelTest.h"
#include "desktop/AppTestSupport.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/TaskScope.h"
#include "Core/data/ApiCore.h"
#include "Core/data/Http.h"
#include "Core/data/HttpFile.h"
#include "Core/data/Money.h"
#include "Core/data/YearEndData.h"
#include "Core/data/api/AccountantApi.h"
#include "Core/data/api/BooksApi.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/api/HomeApi.h"
#include "Core/data/api/PayrollApi.h"
#include "Core/data/api/PayrollRecords.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/data/records/Accountant.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/Reports.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/accountant/AccountantFileModel.h"
#include "Core/ui/accountant/YearEndModel.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsModel.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeModel.h"
#include "Core/ui/bank/PaymentsModel.h"
#include "Core/ui/payroll/PayrollStore.h"
#include "Core/ui/reports/ReportSheetModel.h"
#include "Core/ui/reports/ReportNamesModel.h"
#include "Core/ui/rowacts/RowActsStore.h"
#include "Desktop/Accountant/MAccountantFile.h"
#include "Desktop/Docs/DocPageRules.h"
#include "Desktop/Docs/MDocPage.h"
#include "Desktop/Docs/MDocsList.h"
#include "Desktop/Editor/MEditor.h"
#include "Desktop/Home/HomeCharts.h"
#include "Desktop/Home/MHome.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Reports/MReportSheet.h"
#include "Desktop/Reports/MReports.h"
#include "Desktop/Reports/ReportBoxes.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/app/WalkBank.h"
#include "desktop/app/WalkBooks.h"
#include "desktop/app/WalkClients.h"
#include "desktop/app/WalkFirstList.h"
#include "desktop/app/WalkFirstPdf.h"
#include "desktop/app/WalkOpen.h"
#include "desktop/app/WalkPayroll.h"
#include "desktop/app/WalkReceipts.h"
#include "desktop/app/WalkYearEnd.h"
#include "desktop/ViewkitTest.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoAccountant.h"
#include "tests/server/DemoService.h"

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

Decimal walkFirstSum(const QList<Doc> &docs)
{
    Decimal sum;
    for (const Doc &d : docs)
        sum += WalkClients::inShekels(d, shownTotal(d));
    return sum;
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

// The demo signed in as the accountant of its businesses.
AppModel *walkFirstAccountant(Fixture &f)
{
    if (!f.startDemo())
        return nullptr;
    AppModel &app = f.make();
    if (!outcomeOf(app.login(QString::fromLatin1(DemoAccountant::ACCOUNTANT_EMAIL), QStringLiteral("x"))).isEmpty())
        return nullptr;
    if (!until([&] { return app.phase() == Phase::ready && BusinessStore::of(app).business() && !app.businesses().isEmpty(); }))
        return nullptr;
    return &app;
}

// Whether the session works in a business, switched to it when not.
bool walkFirstIn(AppModel &app, const QString &business)
{
    if (!BusinessStore::of(app).business() || BusinessStore::of(app).business()->id != business)
        BusinessStore::of(app).switchBusiness(business);
    return until([&] { return BusinessStore::of(app).business() && BusinessStore::of(app).business()->id == business; }) && settle();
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
    void openIsOneFigureOnEveryScreen();
    void receiptInvoicedFromItsRowAndIssued_data();
    void receiptInvoicedFromItsRowAndIssued();
    void receiptUndoneGivesBackWhatItPaid_data();
    void receiptUndoneGivesBackWhatItPaid();
    void documentMadeElsewhereJoinsTheList_data();
    void documentMadeElsewhereJoinsTheList();
    void aDayLaterTheBooksStillAgree();
    void reportPdfHoldsTheSheetsFigures_data();
    void reportPdfHoldsTheSheetsFigures();
    void clientFileCarriesItsBusinesssBooks_data();
    void clientFileCarriesItsBusinesssBooks();
    void monthsIncomeIsOneFigure_data();
    void monthsIncomeIsOneFigure();
    void lastYearEndsInAProfitThePayrollCarries();
    void payrollCountsOnEveryScreen_data();
    void payrollCountsOnEveryScreen();
    void booksProfitIsTheReportsProfit();
    void booksFilesCarryTheBooks_data();
    void booksFilesCarryTheBooks();
    void vatPaidOnEveryScreen();
    void bankPageIsTheBooksBank();
    void importedDocumentsJoinTheList();
    void pastImportVatSwitchMovesItsVat();
    void catalogueItemIsTheEditorsToOffer_data();
    void catalogueItemIsTheEditorsToOffer();
};

// The income list paged back holds every document the server has: its count, its
// open amount against the widget's, its receipts' payments against the received
// payments page; and each client's page holds that client's documents.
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
    const DocPage everything = Async::waitFor(apiOf<DocsApi>(*app).olderDocuments(QStringLiteral("p0")));
    qsizetype issued = 0;
    for (const Doc &d : everything.items)
        issued += d.status != u"draft" ? 1 : 0;
    QCOMPARE(qsizetype(all.size()), issued);

    const JObj widget = Async::waitFor(apiOf<HomeApi>(*app).widgetSummary());
    QCOMPARE(Records::decimal(widget, "open"), WalkClients::openOf(all));

    ModelPtr<PaymentsModel> held(new PaymentsModel(*app));
    PaymentsModel &payments = *held;
    payments.load();
    QVERIFY(until([&] { return payments.rows().has_value() && payments.rows()->size() > 2; }));
    QVERIFY(settle()); // the load's own answer, not a remembered one
    QCOMPARE(payments.rows()->size(), walkFirstPayments(all));

    // A document seeded for one client under another's name once gave the first the
    // second's name: two clients of one name, one's page the other's debts.
    const QList<Client> clients = Async::waitFor(apiOf<ClientsApi>(*app).clientsAll());
    const QString wrong = WalkClients::ownDocuments(apiCoreOf(*app), clients);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// "Open" is one figure wherever it is said (the figures are in WalkOpen.h).
void TestDemoWalkFirst::openIsOneFigureOnEveryScreen()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    WalkOpen::isOneFigure(*app);
}

// A receipt whose money is on no invoice yet, invoiced from its row: the draft
// opens in the editor and is issued today; the list gains that one document and
// its total, numbered next in its series and paid by the receipt, which closes;
// the search, the client's documents and the document's own read find it alike.
// Sent by mail as it is issued, its page says it was sent to the client, as the
// toast did.
void TestDemoWalkFirst::receiptInvoicedFromItsRowAndIssued_data()
{
    QTest::addColumn<bool>("pagedBack");
    QTest::addColumn<QString>("mailTo"); // "" for no mail
    QTest::newRow("every page loaded") << true << QString();
    QTest::newRow("the first page only") << false << QString();
    QTest::newRow("sent by mail") << false << QStringLiteral("office1@example.co.il");
}

void TestDemoWalkFirst::receiptInvoicedFromItsRowAndIssued()
{
    QFETCH(bool, pagedBack);
    QFETCH(QString, mailTo);
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    QVERIFY(until([&] { return BusinessStore::of(*app).catalog().has_value(); }));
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
    page->model()->numberingPart().setIssueDate(israelToday());
    EditorModelTest::setEmailTo(*page->model(), mailTo);
    page->model()->mailPart().setSendEmail(!mailTo.isEmpty());
    page->openSummary();
    QVERIFY2(page->sheetKey() == u"issue", qPrintable(page->issueError().value_or(QString())));
    page->issue(false);
    QVERIFY(until([&] { return income.router.current().top() == MScreen::doc(made); }));
    QVERIFY(until([&] { return income.find(made) != nullptr; }));
    QVERIFY(settle());
    // The document's page, where the editor went, says what the toast said.
    WalkReceipts::pageSaysItWasSent(*app, income.router, made, mailTo);
    if (QTest::currentTestFailed())
        return;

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
    const QList<Doc> found = Async::waitFor(apiOf<DocsApi>(*app).searchDocuments(QString::number(next)));
    QVERIFY(std::any_of(found.cbegin(), found.cend(), [&](const Doc &d) { return d.id == made; }));
    const DocPage mine = Async::waitFor(apiOf<DocsApi>(*app).documents(receipt->clientId));
    QVERIFY(std::any_of(mine.items.cbegin(), mine.items.cend(), [&](const Doc &d) { return d.id == made; }));
    const DocDetail read = Async::waitFor(apiOf<DocsApi>(*app).document(made));
    QCOMPARE(read.doc.number, std::optional<qint64>(next));
    QCOMPARE(read.doc.paidTotal, money);
    QCOMPARE(read.lines.size(), 1);
    QCOMPARE(read.lines.first().net.value_or(Decimal()) + read.lines.first().vat.value_or(Decimal()), money);

    // The widget still waits for what the list's invoices wait for.
    const JObj widget = Async::waitFor(apiOf<HomeApi>(*app).widgetSummary());
    QCOMPARE(Records::decimal(widget, "open"), WalkClients::openOf(after));
}

// A receipt undone by a minus receipt, a void or a cancel gives back what it paid
// (the figures are in WalkReceipts.h).
void TestDemoWalkFirst::receiptUndoneGivesBackWhatItPaid_data()
{
    WalkReceipts::undoneRows();
}

void TestDemoWalkFirst::receiptUndoneGivesBackWhatItPaid()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    WalkReceipts::undoneGivesBack(*app);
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
    const QString id = Async::waitFor(apiOf<DocsApi>(*app).createDocument(*JsonParser::parse(made).asObj()));
    QVERIFY(!id.isEmpty());
    const QByteArray issue = QStringLiteral(R"({"issueDate":"%1"})").arg(today).toUtf8();
    Async::waitFor(issueDocument(apiOf<DocsApi>(*app), id, *JsonParser::parse(issue).asObj()));

    income.list.model().load();
    QVERIFY(until([&] { return income.find(id) != nullptr; }) && settle());
    const QList<Doc> after = income.list.list();
    QCOMPARE(after.size(), before.size() + 1);
    const QString count = QString::number(after.size());
    QCOMPARE(income.list.countText(), count + u'/' + count);
    const Doc &listed = *income.find(id);
    QCOMPARE(listed.total, Decimal(2360));
    QCOMPARE(listed.currency, currency);
    const Decimal inShekels = WalkClients::inShekels(listed, listed.total);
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
    const JObj widget = Async::waitFor(apiOf<HomeApi>(*app).widgetSummary());
    QCOMPARE(Records::decimal(widget, "open"), WalkClients::openOf(income.list.list()));
    const JObj numbering = Async::waitFor(apiCoreOf(*app).http().get(QStringLiteral("/api/numbering/next?type=tax_invoice")));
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
    FilePanels::hooks().model = app;
    FilePanels::hooks().saveAt = [&saved](const QString &name) { return saved.filePath(name); };
    const auto unhook = qScopeGuard([] { FilePanels::hooks() = {}; });
    MRouter router;
    MReports hub(*app, router, MScreen::reports(key));
    hub.resize(1200, 1000);
    hub.show();
    MReportSheet *sheet = hub.sheet();
    QVERIFY(sheet);
    QVERIFY(until([&] { return sheet->findChild<ReportSum *>() != nullptr; }) && settle());
    const QList<ReportSum::Row> rows = sheet->findChild<ReportSum *>()->rows();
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
    for (const ReportSum::Row &row : rows)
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
    for (const ReportSum::Row &row : rows) {
        QVERIFY2(drawn(row.label), qPrintable(row.label + u" / " + runs.join(u'|')));
        QVERIFY2(row.value.isEmpty() || drawn(row.value), qPrintable(row.value + u" / " + runs.join(u'|')));
    }
}

void TestDemoWalkFirst::clientFileCarriesItsBusinesssBooks_data()
{
    QTest::addColumn<QString>("business"); // empty: a client whose books are not here
    QTest::addColumn<QString>("name");
    QTest::newRow("the first business") << DemoService::FIRST_BUSINESS << "סטודיו הדגמה";
    QTest::newRow("the landlord") << DemoService::LANDLORD_BUSINESS << "נכסי גפן";
    QTest::newRow("the law office") << DemoService::LAW_BUSINESS << "שחר ושות׳ עורכי דין";
    QTest::newRow("the company") << DemoService::SECOND_BUSINESS << "הדגמה בע״מ";
    QTest::newRow("another client") << "" << "מאפיית הכרמל";
}

// The accountant opens a client business's file of last month: the page's
// turnover, expenses and VAT to pay are the business's own, as its profit and loss
// (in full) and its VAT report for the period show them to the accountant inside
// the business, and the file's VAT and income-and-expenses PDFs carry the page's
// figures and the business's name. A client whose books the demo does not hold
// carries its file's figures.
void TestDemoWalkFirst::clientFileCarriesItsBusinesssBooks()
{
    QFETCH(QString, business);
    QFETCH(QString, name);
    Fixture f;
    AppModel *app = walkFirstAccountant(f);
    QVERIFY(app);
    const LocalDate lastMonth = israelToday().plusMonths(-1);
    const YearMonth month(lastMonth.year(), lastMonth.monthValue());
    const QList<AccountantFile> files = Async::waitFor(apiOf<AccountantApi>(*app).accountantFiles(month));
    QCOMPARE(files.size(), DemoAccountant::CLIENTS);
    const auto found = std::find_if(files.cbegin(), files.cend(), [&](const AccountantFile &c) { return c.name == name; });
    QVERIFY2(found != files.cend(), qPrintable(name));
    const AccountantFile listed = *found;

    if (!business.isEmpty()) {
        // The business's own reports, read inside it.
        QVERIFY(walkFirstIn(*app, business));
        const QString from = month.toString() + QStringLiteral("-01");
        const QString to = LocalDate(month.year(), month.monthValue(), LocalDate::daysIn(month.year(), month.monthValue())).toString();
        const PnlReport pnl = Async::waitFor(apiOf<ReportsApi>(*app).pnlReport(from, to, QStringLiteral("full"), QString()));
        Decimal spent;
        for (const PnlLine &l : pnl.lines)
            spent += l.amount;
        QCOMPARE(listed.income, pnl.sales + pnl.credits);
        QCOMPARE(listed.expenses, spent);
        const VatReport vat = Async::waitFor(apiOf<ReportsApi>(*app).vatReportRange(listed.vatMonths == 2 ? listed.vatFrom : from,
                                                                       listed.vatMonths == 2 ? listed.vatTo : to));
        QCOMPARE(listed.vatDue, vat.due);
        if (business == QLatin1String(DemoService::FIRST_BUSINESS)) {
            QVERIFY(listed.income > Decimal());
            QVERIFY(listed.expenses > Decimal());
        }
    }

    // The file's page, and its two reports downloaded from it.
    QTemporaryDir saved;
    FilePanels::hooks().model = app;
    FilePanels::hooks().saveAt = [&saved](const QString &file) { return saved.filePath(file); };
    const auto unhook = qScopeGuard([] { FilePanels::hooks() = {}; });
    MRouter router;
    MAccountantFile page(*app, router, MScreen::cpafile(listed.id, month.toString()));
    page.resize(900, 900);
    page.show();
    QVERIFY(until([&] { return page.model().file().has_value() && page.button(QStringLiteral("pnl")) != nullptr; }));
    QCOMPARE(*page.model().file(), listed);
    const bool exempt = listed.entityType == u"osek_patur";
    QStringList kinds{QStringLiteral("pnl")};
    if (!exempt)
        kinds.prepend(QStringLiteral("vat"));
    for (const QString &kind : kinds) {
        page.download(kind);
        QVERIFY(until([&] { return QDir(saved.path()).entryList(QDir::Files).size() == kinds.indexOf(kind) + 1; }));
    }
    for (const QString &kind : kinds) {
        const QStringList named = QDir(saved.path()).entryList({u'*' + kind + QStringLiteral(".pdf")}, QDir::Files);
        QCOMPARE(named.size(), 1);
        QFile file(saved.filePath(named.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QString tag = business.isEmpty() ? QStringLiteral("other") : business;
        const std::optional<QString> text = walkFirstText(bytes, QStringLiteral("walkfirst-cpa-") + tag + u'-' + kind);
        QVERIFY(text);
        const QString letters = walkFirstLetters(*text);
        QVERIFY2(!letters.contains(u'?') && !letters.contains(QChar(0xFFFD)), qPrintable(*text));
        QVERIFY2(walkFirstHolds(letters, name), qPrintable(*text));
        const QStringList runs = walkFirstRuns(bytes);
        if (kind == u"vat") {
            QVERIFY2(walkFirstHolds(letters, listed.vatDue.isNegative() ? QStringLiteral("מע״מ להחזר")
                                                                        : QStringLiteral("מע״מ לתשלום")),
                     qPrintable(*text));
            QVERIFY2(walkFirstDraws(runs, money(listed.vatDue.abs(), u"ILS")), qPrintable(runs.join(u'|')));
        } else {
            QVERIFY2(walkFirstHolds(letters, QStringLiteral("מחזור לפי חשבוניות")), qPrintable(*text));
            QVERIFY2(walkFirstDraws(runs, money(listed.income, u"ILS")), qPrintable(runs.join(u'|')));
            QVERIFY2(walkFirstHolds(letters, QStringLiteral("הוצאות לפני מע״מ")), qPrintable(*text));
            QVERIFY2(walkFirstDraws(runs, money(listed.expenses, u"ILS")), qPrintable(runs.join(u'|')));
            const Decimal profit = listed.income - listed.expenses;
            QVERIFY2(walkFirstDraws(runs, money(profit.abs(), u"ILS")), qPrintable(runs.join(u'|')));
        }
    }
}

// Last year as the owner sees it: the payroll's months of the year, the profit
// and loss in full and the year-end summary tell one story, the salaries the same
// on each, and the year ends in a profit the payroll leaves room for; the form 6111
// file carries the same totals.
void TestDemoWalkFirst::monthsIncomeIsOneFigure_data()
{
    QTest::addColumn<QDateTime>("now");
    // A month with an invoice cancelled by its credit note, an invoice-receipt and a
    // document still being issued; and the walk's own day.
    QTest::newRow("late December") << QDateTime(QDate(2026, 12, 28), QTime(8, 0), Qt::UTC);
    QTest::newRow("mid May") << WALK_FIRST_START;
}

// This month's income before VAT is one figure: home's tile over the last month,
// the income by name (its rows and its total), the month's income report and its
// profit and loss; the widget's month with VAT is home's with VAT; and home's
// twelve months are the profit and loss's of those months.
void TestDemoWalkFirst::monthsIncomeIsOneFigure()
{
    QFETCH(QDateTime, now);
    DemoCalendar::set(now);
    const auto back = qScopeGuard([] { DemoCalendar::set(WALK_FIRST_START); });
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    const LocalDate today = israelToday();
    QCOMPARE(today.toString(), now.date().toString(Qt::ISODate));
    const QString month = today.toString().left(7);
    const QString first = month + QStringLiteral("-01");
    const QString last = month + u'-' + QString::number(LocalDate::daysIn(today.year(), today.monthValue()));

    // The profit and loss of the month: the figure the others are held to.
    const PnlReport pnl = Async::waitFor(apiOf<ReportsApi>(*app).pnlReport(first, last, QStringLiteral("full"), QString()));
    // A credit note may take back more than the month has brought so far.
    const Decimal income = pnl.sales + pnl.credits;
    QVERIFY(pnl.sales > Decimal());

    // Home over one month before VAT: its tile, and the figures it is drawn from.
    MRouter router;
    MHome home(*app, router);
    home.resize(1200, 1900);
    home.show();
    QVERIFY(until([&] { return home.model().docs().has_value() && BusinessStore::of(*app).catalog().has_value(); }));
    home.setPeriod(1);
    home.setWithVat(false);
    const HomeFigures net = HomeFigures::of(*home.model().docs(), std::nullopt, 1, false, home.signs(), today, false, false);
    const HomeFigures gross = HomeFigures::of(*home.model().docs(), std::nullopt, 1, true, home.signs(), today, false, false);
    QCOMPARE(net.months, QList<YearMonth>{YearMonth(today.year(), today.monthValue())});
    QCOMPARE(net.revenue.rounded(2), income);
    // Over twelve months too, home's income is the profit and loss's: its first page
    // of documents holds those months whole.
    const HomeFigures year = HomeFigures::of(*home.model().docs(), std::nullopt, 12, false, home.signs(), today, false, false);
    const QString yearFirst = QString::asprintf("%04lld-%02lld-01", qlonglong(year.months.first().year()),
                                                qlonglong(year.months.first().monthValue()));
    const PnlReport twelve = Async::waitFor(apiOf<ReportsApi>(*app).pnlReport(yearFirst, last, QStringLiteral("full"), QString()));
    QCOMPARE(year.revenue.rounded(2), twelve.sales + twelve.credits);
    const auto tileValue = [&home] {
        for (const MTile *tile : home.findChildren<MTile *>())
            if (tile->property("label").toString() == u"סה״כ הכנסות" && tile->property("meta").toString() == u"החודש האחרון")
                return tile->property("value").toString();
        return QString();
    };
    QVERIFY2(until([&] { return tileValue() == money0(income); }), qPrintable(tileValue() + u'/' + money0(income)));

    // The widget's month, with VAT.
    const JObj widget = Async::waitFor(apiOf<HomeApi>(*app).widgetSummary());
    QCOMPARE(Records::decimal(widget, "income"), gross.revenue.rounded(2));
    QCOMPARE((gross.revenue - net.revenue).rounded(2), net.vat.rounded(2));

    // The reports hub's income by name: its rows add up to its total, the month's.
    ModelPtr<ReportNamesModel> names(new ReportNamesModel(*app));
    QVERIFY(names->on());
    names->setShown(true);
    QVERIFY(until([&] { return names->data().has_value(); }));
    Decimal rows;
    for (const IncomeByName::Entry &e : names->data()->names)
        rows += e.income;
    QCOMPARE(rows, names->data()->total);
    QCOMPARE(names->data()->total, income);

    // The month's income report, as its sheet produces it: its closing figure.
    QTemporaryDir saved;
    FilePanels::hooks().model = app;
    FilePanels::hooks().saveAt = [&saved](const QString &name) { return saved.filePath(name); };
    const auto unhook = qScopeGuard([] { FilePanels::hooks() = {}; });
    MReports hub(*app, router, MScreen::reports(QStringLiteral("income")));
    hub.resize(1200, 1000);
    hub.show();
    MReportSheet *sheet = hub.sheet();
    QVERIFY(sheet);
    QVERIFY(settle());
    sheet->model().setPeriod(first, last);
    sheet->produce();
    QVERIFY(until([&] { return !sheet->model().busy() && !QDir(saved.path()).isEmpty(); }));
    const QStringList files = QDir(saved.path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QFile file(saved.filePath(files.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList runs = walkFirstRuns(file.readAll());
    QVERIFY2(runs.contains(QStringLiteral("סה״כ הכנסות לפני מע״מ")) || runs.contains(walkFirstDrawn(QStringLiteral("סה״כ הכנסות לפני מע״מ"))),
             qPrintable(runs.join(u'|')));
    QVERIFY2(walkFirstDraws(runs, money(income, u"ILS")), qPrintable(money(income, u"ILS") + u" / " + runs.join(u'|')));
}

void TestDemoWalkFirst::lastYearEndsInAProfitThePayrollCarries()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    const qint64 year = israelToday().year() - 1;
    const QString from = QString::number(year) + QStringLiteral("-01-01");
    const QString to = QString::number(year) + QStringLiteral("-12-31");

    // The payroll pages' months, and last month's record among the expenses.
    PayrollStore &payroll = AppStores::of(*app).feature<PayrollStore>();
    payroll.loadList([](const QString &) {});
    QVERIFY(until([&] { return payroll.list().has_value() && !payroll.list()->isEmpty(); }));
    Decimal salaries;
    for (const PayrollMonth &m : *payroll.list())
        if (m.month.startsWith(QString::number(year)))
            salaries += m.cost;
    QVERIFY(salaries > Decimal());
    const PayrollMonth latest = payroll.list()->first();
    const LocalDate latestFirst = LocalDate::parseOrNull(QString(latest.month + QStringLiteral("-01"))).value();
    const LocalDate latestLast(latestFirst.year(), latestFirst.monthValue(),
                               LocalDate::daysIn(latestFirst.year(), latestFirst.monthValue()));
    const auto [spentList, totals] = Async::waitFor(apiOf<ExpensesApi>(*app).expenses(latestFirst, latestLast, std::nullopt));
    const auto record = std::find_if(spentList.cbegin(), spentList.cend(), [](const Expense &e) { return e.categoryName == u"שכר"; });
    QVERIFY(record != spentList.cend());
    QCOMPARE(record->total, latest.cost);

    // The profit and loss of the year, in full: its salaries are the payroll's.
    const PnlReport pnl = Async::waitFor(apiOf<ReportsApi>(*app).pnlReport(from, to, QStringLiteral("full"), QString()));
    Decimal spent;
    std::optional<Decimal> wages;
    for (const PnlLine &l : pnl.lines) {
        spent += l.amount;
        if (l.label == u"שכר")
            wages = l.amount;
    }
    QCOMPARE(wages, std::optional<Decimal>(salaries));
    const Decimal income = pnl.sales + pnl.credits;
    QCOMPARE(pnl.profit, income - spent);
    // A profit, with the salaries well within the year's income.
    QVERIFY2(pnl.profit > Decimal(), qPrintable(pnl.profit.toString()));
    QVERIFY2(pnl.profit * Decimal(5) > income, qPrintable(pnl.profit.toString() + u'/' + income.toString()));
    QVERIFY2(salaries * Decimal(2) < income, qPrintable(salaries.toString() + u'/' + income.toString()));

    // The reports hub's profit-and-loss sheet of the year shows the same salaries
    // and profit.
    const auto plain = [](const QString &text) {
        QString out;
        for (QChar c : text)
            if (c.category() != QChar::Other_Format)
                out.append(c);
        return out;
    };
    MRouter router;
    MReports hub(*app, router, MScreen::reports(QStringLiteral("pnl")));
    hub.resize(1200, 1000);
    hub.show();
    MReportSheet *sheet = hub.sheet();
    QVERIFY(sheet);
    QVERIFY(until([&] { return sheet->findChild<ReportSum *>() != nullptr; }) && settle());
    sheet->model().setShare(QStringLiteral("full"));
    sheet->model().setPeriod(QString::number(year) + QStringLiteral("-01"), QString::number(year) + QStringLiteral("-12"));
    const auto shown = [&](const QString &label) -> QString {
        const ReportSum *sum = sheet->findChild<ReportSum *>();
        if (!sum)
            return {};
        for (const ReportSum::Row &row : sum->rows())
            if (row.label == label)
                return plain(row.value);
        return {};
    };
    QVERIFY(until([&] { return shown(QStringLiteral("רווח לפני מס")) == plain(money(pnl.profit, u"ILS")); }));
    QCOMPARE(shown(QStringLiteral("שכר")), plain(money(salaries, u"ILS")));

    // The year-end summary: the same income, expenses, profit and salaries.
    ModelPtr<YearEndModel> ye(new YearEndModel(*app));
    ye->load();
    QVERIFY(until([&] { return ye->data().has_value(); }));
    QCOMPARE(ye->data()->year, year);
    QCOMPARE(ye->data()->income, income);
    QCOMPARE(ye->data()->expenses, spent);
    QCOMPARE(ye->data()->profit, pnl.profit);
    const auto wageSection = std::find_if(ye->data()->sections.cbegin(), ye->data()->sections.cend(),
                                          [](const YearEndData::Section &s) { return s.code == 3000; });
    QVERIFY(wageSection != ye->data()->sections.cend());
    QCOMPARE(wageSection->amount, salaries);

    // The form 6111 file: its totals and the salaries' section, in whole shekels.
    QByteArray sixOneOneOne;
    ye->form6111({}); // the branch and kind are asked for first
    QCOMPARE(ye->settings(), std::optional<bool>(true));
    ye->saveSettings(QStringLiteral("7410"), QStringLiteral("3"), [&sixOneOneOne](const QByteArray &bytes, const QString &) {
        sixOneOneOne = bytes;
        return savedNow(true);
    });
    QVERIFY(until([&] { return !sixOneOneOne.isEmpty(); }));
    const auto shekels = [](const Decimal &d) -> QByteArray {
        const qint64 whole = qRound64(d.toString().toDouble());
        return QByteArray(whole < 0 ? "-" : "+") + QByteArray::number(whole < 0 ? -whole : whole).rightJustified(12, '0');
    };
    const QList<QByteArray> records = sixOneOneOne.split('\n');
    const QByteArray wageRecord = "B03000" + shekels(salaries) + '\r';
    const QByteArray totalRecord = "T" + shekels(income) + shekels(spent) + shekels(pnl.profit) + shekels(ye->data()->taxable) + '\r';
    QVERIFY2(records.contains(wageRecord), sixOneOneOne.constData());
    QVERIFY2(records.contains(totalRecord), sixOneOneOne.constData());

    // The accountant's package, every part: the same form 6111 file, the same year's profit.
    const QHash<QString, QByteArray> packed = walkYearEndPackage(*ye);
    QCOMPARE(packed.value(QStringLiteral("6111-%1.txt").arg(year)), sixOneOneOne);
    const QByteArray pnlCsv = packed.value(QStringLiteral("דוח רווח והפסד %1.csv").arg(year));
    QCOMPARE(walkYearEndAgorot(pnlCsv, "profit"), qRound64(pnl.profit.toString().toDouble() * 100));
}

void TestDemoWalkFirst::payrollCountsOnEveryScreen_data()
{
    QTest::addColumn<QString>("write");
    QTest::newRow("as the demo starts") << "";
    QTest::newRow("this month's summary saved") << "save";
    QTest::newRow("last month saved again with a raise") << "replace";
    QTest::newRow("the oldest month deleted") << "delete";
}

// The studio's salaries, as its payroll pages record them, on the payroll page,
// the profit and loss of last month and of last year, the accountant's client
// file, the year-end summary and the books' salaries account, profit and loss
// and trial balance of each year; and the same after a month of the payroll is
// saved, saved again with other amounts or deleted.
void TestDemoWalkFirst::payrollCountsOnEveryScreen()
{
    QFETCH(QString, write);
    Fixture f;
    AppModel *app = WalkPayroll::accountantIn(f, QString::fromLatin1(DemoService::FIRST_BUSINESS));
    QVERIFY(app);
    const QList<PayrollMonth> before = Async::waitFor(apiOf<PayrollApi>(*app).payrollList());
    QVERIFY(before.size() > 2);
    // The books read the payroll before the write: the write must reach them.
    QCOMPARE(Records::decimal(Async::waitFor(apiOf<BooksApi>(*app).bookLedger(QStringLiteral("x-salary"), israelToday().year())),
                              "closing"),
             WalkPayroll::spanOf(before, QString::number(israelToday().year())).cost);
    // The bank's payments to national insurance (both shares) and to the pension
    // funds, waiting to be booked, pay the month before's payroll.
    qsizetype payments = 0;
    for (qint64 offset = 0;; offset += 10) {
        const JObj page = Async::waitFor(apiOf<BooksApi>(*app).bookBank(offset));
        for (const JObj &line : page.objs("lines")) {
            const QString name = line.text("name");
            if (name != u"ביטוח לאומי" && name != u"קופת גמל")
                continue;
            const LocalDate day = LocalDate::parseOrNull(line.text("date")).value().plusMonths(-1);
            const QString month = YearMonth(day.year(), day.monthValue()).toString();
            const auto paid = std::find_if(before.cbegin(), before.cend(), [&](const PayrollMonth &m) { return m.month == month; });
            QVERIFY2(paid != before.cend(), qPrintable(month));
            const QStringList keys = name == u"ביטוח לאומי"
                                         ? QStringList{QStringLiteral("blWithheld"), QStringLiteral("employerBl")}
                                         : QStringList{QStringLiteral("otherDeductions"), QStringLiteral("employerPension"),
                                                       QStringLiteral("employerSeverance"), QStringLiteral("employerOther")};
            Decimal owed;
            for (const QString &key : keys)
                owed += Decimal::strict(paid->amounts.value(key)).value_or(Decimal());
            QCOMPARE(-Records::decimal(line, "amount"), owed);
            QVERIFY(owed > Decimal());
            ++payments;
        }
        if (!page.boolean("more"))
            break;
    }
    QCOMPARE(payments, qsizetype(4));
    const auto body = [](const char *gross, const char *net, bool replace) {
        const QString text = QStringLiteral(R"({"amounts":{"employees":"1","gross":"%1","employerBl":"210","employerPension":"390",)"
                                            R"("employerSeverance":"360","employerOther":"0","taxWithheld":"0","blWithheld":"210",)"
                                            R"("otherDeductions":"360","netPaid":"%2","printed102":""},"employerTaxId":"%3",)"
                                            R"("deductionsFile":"945000000","replace":%4})")
                                 .arg(QLatin1String(gross), QLatin1String(net), QLatin1String(DemoPayroll::EMPLOYER_TAX_ID),
                                      replace ? QStringLiteral("true") : QStringLiteral("false"));
        return *JsonParser::parse(text).asObj();
    };
    const LocalDate today = israelToday();
    if (write == u"save") {
        const QString month = YearMonth(today.year(), today.monthValue()).toString();
        const PayrollMonth saved = Async::waitFor(apiOf<PayrollApi>(*app).payrollSave(month, body("6000", "5430", false)));
        QCOMPARE(saved.cost, Decimal(6960));
    } else if (write == u"replace") {
        const PayrollMonth saved = Async::waitFor(apiOf<PayrollApi>(*app).payrollSave(before.first().month, body("6200", "5630", true)));
        QCOMPARE(saved.cost, Decimal(7160));
    } else if (write == u"delete") {
        Async::waitFor(apiOf<PayrollApi>(*app).payrollDelete(before.last().month));
    }
    WalkPayroll::agree(*app, QStringLiteral("סטודיו הדגמה"), true, true);
}

// The books are the business's documents, expenses and payroll: each year's profit
// there is the reports' profit in full (and last year's the year-end's); a tax
// invoice issued lands on the clients and sales accounts and moves the books'
// profit by its net, an expense added moves it by its net, and deleting the
// expense takes it out again. The trial balance stays balanced throughout.
void TestDemoWalkFirst::booksProfitIsTheReportsProfit()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    WalkBooks::followRecords(*app);
}

void TestDemoWalkFirst::booksFilesCarryTheBooks_data()
{
    QTest::addColumn<QString>("file"); // "ledger <account>" for one account's
    QTest::newRow("the trial balance") << "trial";
    QTest::newRow("the journal") << "journal";
    QTest::newRow("the bank's ledger") << "ledger a-bank";
    QTest::newRow("every account's ledger") << "ledger";
}

// The books' PDFs of the year carry the figures the books screen reads for it: the
// trial balance's balances and totals, each journal entry's total, a ledger's
// opening, running balances and closing.
void TestDemoWalkFirst::booksFilesCarryTheBooks()
{
    QFETCH(QString, file);
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    ApiCore &api = apiCoreOf(*app);
    const qint64 year = israelToday().year();
    QStringList figures;
    const auto shows = [&figures](const Decimal &amount) { figures.append(money(amount, u"ILS")); };
    const JObj trial = Async::waitFor(api.client<BooksApi>().bookReport(BooksApi::BookReport::Trial, year));
    std::optional<HttpFile> pdf;
    if (file == u"trial") {
        for (const JObj &row : trial.objs("rows"))
            shows(Records::decimal(row, "closing"));
        const JObj totals = trial.obj("totals").value_or(JObj());
        shows(Records::decimal(totals, "debit"));
        shows(Records::decimal(totals, "credit"));
        pdf = Async::waitFor(api.client<BooksApi>().bookTrialPdf(year));
    } else if (file == u"journal") {
        for (qint64 offset = 0;;) {
            const JObj page = Async::waitFor(api.client<BooksApi>().bookEntries(year, QString(), offset));
            for (const JObj &row : page.objs("entries"))
                shows(Records::decimal(row, "total"));
            if (!page.boolean("more"))
                break;
            offset = Records::integer(page, "next");
        }
        pdf = Async::waitFor(api.client<BooksApi>().bookJournalPdf(year));
    } else {
        const QString account = file.section(u' ', 1);
        QStringList accounts{account};
        if (account.isEmpty()) {
            accounts.clear();
            for (const JObj &row : trial.objs("rows"))
                accounts.append(row.text("id"));
        }
        for (const QString &id : std::as_const(accounts)) {
            const JObj ledger = Async::waitFor(api.client<BooksApi>().bookLedger(id, year));
            shows(Records::decimal(ledger, "opening"));
            for (const JObj &row : ledger.objs("rows"))
                shows(Records::decimal(row, "balance"));
            shows(Records::decimal(ledger, "closing"));
        }
        pdf = Async::waitFor(api.client<BooksApi>().bookLedgerPdf(year, account));
    }
    QVERIFY(pdf && pdf->bytes.startsWith("%PDF"));
    QVERIFY(figures.size() >= 3);
    const QStringList runs = walkFirstRuns(pdf->bytes);
    for (const QString &figure : std::as_const(figures))
        QVERIFY2(walkFirstDraws(runs, figure), qPrintable(figure));
}

void TestDemoWalkFirst::vatPaidOnEveryScreen()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    WalkBooks::vatPaid(*app, WALK_FIRST_START);
}

// The bank page's business account is the books' bank: its balance, its movements'
// documents and expense records, a receipt issued, a bank line booked in the books
// and one linked or marked on the bank page, a day later.
void TestDemoWalkFirst::bankPageIsTheBooksBank()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    WalkBank::isTheBooks(*app, WALK_FIRST_START);
}

#include "desktop/app/tst_demowalk_first_import.h"
#include "desktop/app/tst_demowalk_first_catalogue.h"

PELVO_TEST_MAIN(TestDemoWalkFirst)
#include "tst_demowalk_first.moc"
