// A walk through the demo's first business "סטודיו גל" as a new user takes it, over
// the program's own screens and models against the demo service: the income list
// paged back to its oldest document, a receipt invoiced from its row and the draft
// issued in the editor, the received payments, the widget's summary, the search
// and the client's documents, then a day later. The same figure is compared on
// every screen that shows it.

#include "mac/app/AppTestSupport.h"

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
#include "Mac/Shell/MRouter.h"
#include "Mac/Shell/MScreen.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"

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
    void receiptInvoicedFromItsRowAndIssued();
    void aDayLaterTheBooksStillAgree();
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
void TestDemoWalkFirst::receiptInvoicedFromItsRowAndIssued()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    QVERIFY(until([&] { return app->catalog().has_value(); }));
    WalkFirstList income(*app);
    QVERIFY(income.loaded());
    QVERIFY(income.pagedBack());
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

PELVO_TEST_MAIN(TestDemoWalkFirst)
#include "tst_demowalk_first.moc"
