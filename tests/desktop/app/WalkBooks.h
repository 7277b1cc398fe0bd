#pragma once

// What the first business's walk checks of its double-entry books: that they are
// its documents, expenses and payroll, read as the program reads them (the books'
// overview, profit and loss, ledgers and trial balance) against the reports' profit
// and loss and the year-end summary, as a document is issued and an expense added
// and deleted; and that its VAT is paid as home, the VAT report, the books and the
// bank each tell it.

#include "desktop/AppTestSupport.h"
#include "desktop/app/WalkPayroll.h"

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/TaskScope.h"
#include "Core/data/api/BankApi.h"
#include "Core/data/api/BooksApi.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/data/records/Bank.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/data/records/Reports.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/accountant/YearEndModel.h"
#include "Core/ui/home/HomeModel.h"
#include "tests/DemoCalendar.h"

#include <QDate>
#include <QScopeGuard>
#include <QTest>

namespace WalkBooks {

using namespace AppTest;

// The books' profit and loss of a year as the books screen reads it; the
// overview's profit of the year said alike.
inline Decimal profitOf(AppModel &app, qint64 year)
{
    const JObj pnl = Async::waitFor(apiOf<BooksApi>(app).bookReport(BooksApi::BookReport::Pnl, year));
    const Decimal profit = Records::decimal(pnl, "profit");
    const JObj overview = Async::waitFor(apiOf<BooksApi>(app).books(year));
    if (Records::decimal(overview, "profit") != profit)
        QTest::qFail("the books' overview and profit and loss disagree", __FILE__, __LINE__);
    return profit;
}

// The rows of a books account's ledger of a year that an entry put there.
inline QList<JObj> ledgerRows(AppModel &app, const QString &account, qint64 year, const QString &entryId)
{
    QList<JObj> rows;
    for (const JObj &row : Async::waitFor(apiOf<BooksApi>(app).bookLedger(account, year)).objs("rows"))
        if (row.text("entryId") == entryId)
            rows.append(row);
    return rows;
}

inline void followRecords(AppModel &app)
{
    const LocalDate today = israelToday();
    const qint64 year = today.year();
    const auto agree = [&](const char *when) {
        for (const qint64 y : {year - 1, year}) {
            const PnlReport reported = WalkPayroll::pnlOf(app, LocalDate(int(y), 1, 1), LocalDate(int(y), 12, 31));
            QVERIFY2(profitOf(app, y) == reported.profit,
                     qPrintable(QStringLiteral("%1, %2: %3").arg(QLatin1String(when)).arg(y).arg(reported.profit.toString())));
            const JObj trial = Async::waitFor(apiOf<BooksApi>(app).bookReport(BooksApi::BookReport::Trial, y));
            QVERIFY2(trial.obj("totals").value_or(JObj()).boolean("balanced"), when);
        }
    };
    agree("as the demo starts");
    if (QTest::currentTestFailed())
        return;
    ModelPtr<YearEndModel> ye(new YearEndModel(app));
    ye->load();
    QVERIFY(until([&] { return ye->data().has_value(); }));
    QCOMPARE(ye->data()->year, year - 1);
    QCOMPARE(profitOf(app, year - 1), ye->data()->profit);

    // A tax invoice issued today.
    const Decimal before = profitOf(app, year);
    const QByteArray made = QByteArrayLiteral(R"({"type":"tax_invoice","clientId":"c-demo-4","currency":"ILS",
        "lines":[{"description":"עיצוב לוגו","quantity":2,"unitPrice":1000,"vatKind":"standard"}]})");
    const QString id = Async::waitFor(apiOf<DocsApi>(app).createDocument(*JsonParser::parse(made).asObj()));
    QVERIFY(!id.isEmpty());
    const QByteArray issue = QStringLiteral(R"({"issueDate":"%1"})").arg(today.toString()).toUtf8();
    Async::waitFor(issueDocument(apiOf<DocsApi>(app), id, *JsonParser::parse(issue).asObj()));
    const Doc invoice = Async::waitFor(apiOf<DocsApi>(app).document(id)).doc;
    QCOMPARE(invoice.status, QStringLiteral("issued"));
    QCOMPARE(invoice.subtotal, Decimal(2000));
    QCOMPARE(profitOf(app, year), before + invoice.subtotal);
    // Its entry: the client owes the total, sales take the net.
    QString entryId;
    for (const JObj &row : Async::waitFor(apiOf<BooksApi>(app).bookLedger(QStringLiteral("a-clients"), year)).objs("rows"))
        if (row.text("details").contains(invoice.numberText.value_or(QStringLiteral("?")))
            && row.text("details").contains(invoice.clientName))
            entryId = row.text("entryId");
    QVERIFY2(!entryId.isEmpty(), qPrintable(invoice.clientName));
    const QList<JObj> owed = ledgerRows(app, QStringLiteral("a-clients"), year, entryId);
    QCOMPARE(owed.size(), 1);
    QCOMPARE(Records::decimal(owed.first(), "debit"), invoice.total);
    const QList<JObj> sold = ledgerRows(app, QStringLiteral("i-sales"), year, entryId);
    QCOMPARE(sold.size(), 1);
    QCOMPARE(Records::decimal(sold.first(), "credit"), invoice.subtotal);
    agree("a tax invoice issued");
    if (QTest::currentTestFailed())
        return;

    // An expense added, then deleted.
    const Decimal withInvoice = profitOf(app, year);
    ExpenseInput input;
    input.date = today.toString();
    input.supplierName = QStringLiteral("אופיס דיפו");
    input.reference = QStringLiteral("77120");
    input.categoryId = QStringLiteral("office");
    input.total = QStringLiteral("1180");
    input.vat = QStringLiteral("180");
    const Expense spent = Async::waitFor(apiOf<ExpensesApi>(app).createExpense(input));
    QCOMPARE(spent.net, Decimal(1000));
    QCOMPARE(profitOf(app, year), withInvoice - spent.net);
    agree("an expense added");
    if (QTest::currentTestFailed())
        return;
    Async::waitFor(apiOf<ExpensesApi>(app).deleteExpense(spent.id));
    QCOMPARE(profitOf(app, year), withInvoice);
    agree("the expense deleted");
}

// The VAT reminder home shows, read as the home screen reads it; none when it
// shows none.
inline std::optional<Reminders::VatDue> vatReminder(AppModel &app)
{
    ModelPtr<HomeModel> home(new HomeModel(app));
    home->load();
    if (!until([&] { return home->reminders().has_value() && !home->loading(); }))
        return std::nullopt;
    return home->reminders()->vat;
}

// The VAT payments the bank's ledger holds in a year, by day.
inline QHash<QString, Decimal> vatPayments(AppModel &app, qint64 year)
{
    QHash<QString, Decimal> paid;
    for (const JObj &row : Async::waitFor(apiOf<BooksApi>(app).bookLedger(QStringLiteral("a-bank"), year)).objs("rows"))
        if (row.text("details").contains(QStringLiteral("מע״מ ·")))
            paid[row.text("date")] += Records::decimal(row, "credit") - Records::decimal(row, "debit");
    return paid;
}

// The business account's balance on the bank's page against the books' bank with
// the bank lines not in the books yet.
inline void bankAgrees(AppModel &app, const char *when)
{
    Decimal books = Records::decimal(Async::waitFor(apiOf<BooksApi>(app).bookLedger(QStringLiteral("a-bank"), israelToday().year())),
                                     "closing");
    for (qint64 offset = 0;;) {
        const JObj page = Async::waitFor(apiOf<BooksApi>(app).bookBank(offset));
        for (const JObj &line : page.objs("lines"))
            books += Records::decimal(line, "amount");
        if (!page.boolean("more"))
            break;
        offset = Records::integer(page, "next");
    }
    std::optional<Decimal> bank;
    for (const CashAccount &a : Async::waitFor(apiOf<BankApi>(app).bankAccounts()))
        if (a.kind == u"business")
            bank = a.balance;
    QVERIFY2(bank && *bank == books, qPrintable(QStringLiteral("%1: %2 / %3").arg(QLatin1String(when), bank.value_or(Decimal()).toString(), books.toString())));
}

// Home reminds of the VAT period paid next, at what its VAT report comes to, the
// periods before it paid from the bank at their reports' figures; the books' VAT on
// sales is what the VAT report counts from that period to today. On its payment day
// the books pay it from the bank at that figure, the bank's page falls with the
// books' bank, and home goes on to the next period. The day moves back after.
inline void vatPaid(AppModel &app, const QDateTime &startedAt)
{
    const auto back = qScopeGuard([&startedAt] { DemoCalendar::set(startedAt); });
    const QDate today = QDate::fromString(israelToday().toString(), Qt::ISODate);
    const std::optional<Reminders::VatDue> next = vatReminder(app);
    QVERIFY(next);
    const QDate from = QDate::fromString(next->from, Qt::ISODate);
    const QDate to = QDate::fromString(next->to, Qt::ISODate);
    const QDate payDay = QDate::fromString(next->due, Qt::ISODate);
    QVERIFY2(from.isValid() && to > from && payDay == to.addDays(15) && payDay > today, qPrintable(next->from + u'/' + next->due));
    const VatReport owed = Async::waitFor(apiOf<ReportsApi>(app).vatReportRange(next->from, next->to));
    QCOMPARE(next->amount, owed.due);
    // The period before it, as long, was paid on its own payment day.
    const int months = (to.year() - from.year()) * 12 + to.month() - from.month() + 1;
    const QDate before = from.addDays(-1);
    const VatReport last = Async::waitFor(
        apiOf<ReportsApi>(app).vatReportRange(from.addMonths(-months).toString(Qt::ISODate), before.toString(Qt::ISODate)));
    QVERIFY(last.due != Decimal());
    const QDate lastPaid = before.addDays(15);
    QCOMPARE(vatPayments(app, lastPaid.year()).value(lastPaid.toString(Qt::ISODate)), last.due);
    QVERIFY(!vatPayments(app, payDay.year()).contains(payDay.toString(Qt::ISODate)));
    // The books' VAT on sales waits for the periods not paid yet.
    const VatReport unpaid = Async::waitFor(apiOf<ReportsApi>(app).vatReportRange(next->from, today.toString(Qt::ISODate)));
    Decimal vatOut;
    for (const JObj &a : Async::waitFor(apiOf<BooksApi>(app).bookAccounts(today.year())).objs("accounts"))
        if (a.text("id") == u"l-vatout")
            vatOut = Records::decimal(a, "balance");
    QCOMPARE(vatOut, unpaid.salesVat);
    bankAgrees(app, "before the payment day");
    if (QTest::currentTestFailed())
        return;

    DemoCalendar::set(QDateTime(payDay, QTime(7, 0), Qt::UTC));
    QCOMPARE(vatPayments(app, payDay.year()).value(payDay.toString(Qt::ISODate)), owed.due);
    bankAgrees(app, "on the payment day");
    if (QTest::currentTestFailed())
        return;
    const std::optional<Reminders::VatDue> then = vatReminder(app);
    QVERIFY(then);
    QCOMPARE(then->from, to.addDays(1).toString(Qt::ISODate));
    QCOMPARE(then->amount, Async::waitFor(apiOf<ReportsApi>(app).vatReportRange(then->from, then->to)).due);
}

} // namespace WalkBooks
