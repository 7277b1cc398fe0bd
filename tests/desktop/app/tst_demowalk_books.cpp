// The owner keeps the books' pages open in tabs of their own (the books' home, the
// customers' and the income ledgers, the trial balance, the journal) while money
// moves in another: a tax invoice issued, cancelled by a credit note from the
// editor, a receipt, an expense added and deleted. Each page shows the new figures once the action is done, without being
// opened again, and they are the figures the documents carry.

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/api/BooksApi.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/records/Books.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/Expense.h"
#include "Core/ui/ModelApi.h"
#include "Desktop/Books/MBookLedger.h"
#include "Desktop/Books/MBookList.h"
#include "Desktop/Books/MBooks.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "desktop/app/WalkCredit.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace AppTest;

namespace {

const QDateTime WALK_BOOKS_START(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC);

// The books' pages as the owner keeps them open, each the screen of its own tab.
struct OpenBooks
{
    MRouter router;
    std::unique_ptr<MBooks> home;
    std::unique_ptr<MBookLedger> clients;
    std::unique_ptr<MBookLedger> sales;
    std::unique_ptr<MBookList> trial;
    std::unique_ptr<MBookList> journal;

    bool open(AppModel &app)
    {
        home = std::make_unique<MBooks>(app, router);
        clients = std::make_unique<MBookLedger>(app, router, MScreen::bookLedger(QStringLiteral("a-clients")));
        sales = std::make_unique<MBookLedger>(app, router, MScreen::bookLedger(QStringLiteral("i-sales")));
        trial = std::make_unique<MBookList>(app, router, MScreen::bookList(QStringLiteral("trial")));
        journal = std::make_unique<MBookList>(app, router, MScreen::bookList(QStringLiteral("entries")));
        return until([&] {
            return home->data() && clients->data() && sales->data() && trial->data() && journal->data();
        });
    }
};

// A ledger's rows of the document ("<type> <number> · <client>").
qsizetype rowsNaming(const MBookLedger &ledger, const Doc &doc)
{
    const QString number = u' ' + doc.numberText.value_or(QString::number(doc.number.value_or(0))) + QStringLiteral(" · ");
    qsizetype n = 0;
    if (ledger.data())
        for (const BookLedger::Row &row : ledger.data()->rows)
            n += row.details.contains(number) ? 1 : 0;
    return n;
}

Decimal debits(const MBookList &trial)
{
    return trial.data() ? trial.data()->trialTotals.debit : Decimal();
}

qint64 journalCount(const MBookList &journal)
{
    return journal.data() ? journal.data()->total : 0;
}

Doc issued(AppModel &app, const QByteArray &made, const QString &day)
{
    const QString id = Async::waitFor(apiOf<DocsApi>(app).createDocument(*JsonParser::parse(made).asObj()));
    const QByteArray issue = QStringLiteral(R"({"issueDate":"%1"})").arg(day).toUtf8();
    Async::waitFor(issueDocument(apiOf<DocsApi>(app), id, *JsonParser::parse(issue).asObj()));
    return Async::waitFor(apiOf<DocsApi>(app).document(id)).doc;
}

} // namespace

class TestDemoWalkBooks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        DemoCalendar::set(WALK_BOOKS_START);
    }
    void cleanupTestCase()
    {
        DemoCalendar::clear();
        useLang(QStringLiteral("he"));
    }

    void openPagesFollowTheMoney_data();
    void openPagesFollowTheMoney();
};

void TestDemoWalkBooks::openPagesFollowTheMoney_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("he") << QStringLiteral("he");
    QTest::newRow("en") << QStringLiteral("en");
}

void TestDemoWalkBooks::openPagesFollowTheMoney()
{
    QFETCH(QString, lang);
    useLang(lang);
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    const QString today = israelToday().toString();
    OpenBooks books;
    QVERIFY(books.open(*app));
    const Decimal profit = books.home->data()->profit;
    const Decimal moved = debits(*books.trial);
    const qint64 entries = journalCount(*books.journal);

    // A tax invoice issued in another tab: the client owes its total, sales take its net.
    const Doc invoice = issued(*app, QByteArrayLiteral(R"({"type":"tax_invoice","clientId":"c-demo-4","currency":"ILS",
        "lines":[{"description":"Logo design","quantity":2,"unitPrice":1000,"vatKind":"standard"}]})"), today);
    QCOMPARE(invoice.status, QStringLiteral("issued"));
    QVERIFY2(until([&] { return rowsNaming(*books.clients, invoice) == 1 && rowsNaming(*books.sales, invoice) == 1; }),
             "the ledgers open in their tabs never showed the invoice");
    QVERIFY(until([&] { return books.home->data() && books.home->data()->profit == profit + invoice.subtotal; }));
    QVERIFY(until([&] { return debits(*books.trial) == moved + invoice.total; }));
    QVERIFY(until([&] { return journalCount(*books.journal) == entries + 1; }));

    // Cancelled from the editor by a credit note: the ledgers hold both, the profit
    // is what it was.
    QString note;
    const QString creditId = WalkCredit::cancelWithCredit(*app, apiCoreOf(*app), invoice.id, &note);
    QVERIFY2(!creditId.isEmpty(), qPrintable(note));
    const Doc credit = Async::waitFor(apiOf<DocsApi>(*app).document(creditId)).doc;
    QCOMPARE(credit.total, invoice.total);
    QVERIFY2(until([&] { return rowsNaming(*books.clients, credit) == 1 && rowsNaming(*books.sales, credit) == 1; }),
             "the ledgers open in their tabs never showed the credit note");
    QVERIFY(until([&] { return books.home->data() && books.home->data()->profit == profit; }));
    QVERIFY(until([&] { return debits(*books.trial) == moved + invoice.total + credit.total; }));
    // The journal holds the credit note's entry before its count is taken: on a busy
    // machine its read may land after the trial balance's.
    QVERIFY(until([&] { return journalCount(*books.journal) == entries + 2; }));

    // A receipt of the client's money, paid by transfer: the bank takes it, the
    // journal and the trial balance hold it.
    const qint64 beforeReceipt = journalCount(*books.journal);
    const Decimal movedBeforeReceipt = debits(*books.trial);
    const QByteArray paying = QStringLiteral(R"({"type":"receipt","clientId":"c-demo-4",
        "payments":[{"methodKey":"transfer","amount":"1234","paidDate":"%1"}]})").arg(today).toUtf8();
    const Doc receipt = issued(*app, paying, today);
    QCOMPARE(receipt.status, QStringLiteral("issued"));
    QVERIFY2(until([&] {
                 return journalCount(*books.journal) == beforeReceipt + 1
                        && debits(*books.trial) == movedBeforeReceipt + Decimal(1234);
             }),
             "the journal and the trial balance open in their tabs never showed the receipt");
    QVERIFY(until([&] { return books.home->data() && books.home->data()->profit == profit; }));

    // An expense added: its net comes off the profit the books' home shows.
    ExpenseInput input;
    input.date = today;
    input.supplierName = QStringLiteral("Office Depot");
    input.reference = QStringLiteral("77121");
    input.categoryId = QStringLiteral("office");
    input.total = QStringLiteral("1180");
    input.vat = QStringLiteral("180");
    const Expense spent = Async::waitFor(apiOf<ExpensesApi>(*app).createExpense(input));
    QCOMPARE(spent.net, Decimal(1000));
    QVERIFY(until([&] {
        return books.home->data() && books.home->data()->profit == profit - spent.net;
    }));
    QVERIFY(until([&] { return journalCount(*books.journal) >= beforeReceipt + 2; }));

    // Deleted again: the pages give it back.
    Async::waitFor(apiOf<ExpensesApi>(*app).deleteExpense(spent.id));
    QVERIFY(until([&] { return books.home->data() && books.home->data()->profit == profit; }));
}

PELVO_TEST_MAIN(TestDemoWalkBooks)
#include "tst_demowalk_books.moc"
