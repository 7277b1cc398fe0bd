// A month's money in the demo's first business, walked as its owner: pages kept
// open in tabs of their own (the year-end summary of this year, the profit and
// loss sheet of the year so far and the bank page) follow the payroll's month
// saved, saved again with a raise, deleted, or its form 102 recorded paid in
// another tab, to the figures the server then gives; a VAT period reported and
// locked keeps its expenses and its figures; and the bank's lines waiting to be
// booked pay each payroll month once, on any day of the year.

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/YearEndData.h"
#include "Core/data/api/AccountantApi.h"
#include "Core/data/api/BankApi.h"
#include "Core/data/api/BooksApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/api/PayrollApi.h"
#include "Core/data/api/PayrollRecords.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/data/records/Bank.h"
#include "Core/data/records/CashFilter.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/data/records/Reports.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/accountant/YearEndModel.h"
#include "Core/ui/bank/BankModel.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/reports/ReportSheetModel.h"
#include "Desktop/Accountant/MYearEnd.h"
#include "Desktop/Bank/MBank.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Expenses/MExpenseSheet.h"
#include "Desktop/Reports/MReportSheet.h"
#include "Desktop/Reports/MReports.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoPayroll.h"

#include <QDateTime>
#include <QHash>
#include <QScopeGuard>
#include <QTest>

#include <QWidget>

#include <algorithm>
#include <memory>

using namespace AppTest;

namespace {

// 17 November 2026, ten in the morning in Israel: November's payroll is not
// recorded yet, October's form 102 waits to be paid.
const QDateTime MONEY_WALK_DAY(QDate(2026, 11, 17), QTime(8, 0), Qt::UTC);

// A payroll month's summary as the payroll page sends it once read and checked.
JObj payrollBody(const char *gross, const char *net, bool replace)
{
    const QString text = QStringLiteral(R"({"amounts":{"employees":"1","gross":"%1","employerBl":"210","employerPension":"390",)"
                                        R"("employerSeverance":"360","employerOther":"0","taxWithheld":"0","blWithheld":"210",)"
                                        R"("otherDeductions":"360","netPaid":"%2","printed102":""},"employerTaxId":"%3",)"
                                        R"("deductionsFile":"945000000","replace":%4})")
                             .arg(QLatin1String(gross), QLatin1String(net), QLatin1String(DemoPayroll::EMPLOYER_TAX_ID),
                                  replace ? QStringLiteral("true") : QStringLiteral("false"));
    return *JsonParser::parse(text).asObj();
}

// The pages the owner keeps open, each the screen of its own tab.
struct OpenPages
{
    MRouter router;
    std::unique_ptr<MYearEnd> yearEnd;
    std::unique_ptr<MReports> reports;
    std::unique_ptr<MBank> bank;

    MReportSheet *pnl() const { return reports->sheet(); }

    bool open(AppModel &app, qint64 year)
    {
        yearEnd = std::make_unique<MYearEnd>(app, router);
        yearEnd->resize(1100, 900);
        yearEnd->show();
        reports = std::make_unique<MReports>(app, router, MScreen::reports(QStringLiteral("pnl")));
        reports->resize(1200, 900);
        reports->show();
        bank = std::make_unique<MBank>(app, router);
        bank->resize(1300, 760);
        bank->show();
        if (!until([&] { return yearEnd->model().data().has_value(); }))
            return false;
        yearEnd->model().pickYear(year);
        const QString from = LocalDate(int(year), 1, 1).toString();
        const QString to = israelToday().toString();
        pnl()->model().setPeriod(from, to);
        return until([&] {
            return yearEnd->model().data() && yearEnd->model().data()->year == year && pnl()->model().pnl()
                   && pnl()->model().from() == from && pnl()->model().to() == to && bank->model().loaded()
                   && !bank->model().loading();
        });
    }
};

// The year's summary, and the profit and loss as the sheet asks for it, as the
// server gives them now.
YearEndData yearEndNow(AppModel &app, qint64 year)
{
    return Async::waitFor(apiOf<AccountantApi>(app).yearEnd(year));
}

PnlReport pnlNow(AppModel &app, const ReportSheetModel &sheet)
{
    return Async::waitFor(apiOf<ReportsApi>(app).pnlReport(sheet.from(), sheet.to(), sheet.options().share, sheet.options().by));
}

// The bank page's first page of movements as the server gives it now, under the
// page's own filter.
QList<BankTx> bankNow(AppModel &app, const BankModel &bank)
{
    return Async::waitFor(apiOf<BankApi>(app).bankTxPage(bank.filter(), 0, qint64(bank.rows().size()))).rows;
}

QStringList movesOf(const QList<BankTx> &rows)
{
    QStringList out;
    for (const BankTx &t : rows)
        out.append(t.date + u' ' + t.name + u' ' + t.amount.toString());
    return out;
}

// The business's expenses dated within the span, as the expenses page reads them.
QList<Expense> expensesWithin(AppModel &app, const LocalDate &from, const LocalDate &to)
{
    return Async::waitFor(apiOf<ExpensesApi>(app).expenses(from, to, std::nullopt)).first;
}

VatReport vatNow(AppModel &app, const QString &from, const QString &to)
{
    return Async::waitFor(apiOf<ReportsApi>(app).vatReportRange(from, to));
}

// An expense sheet as the expenses page opens it, over a layer of its own; its
// save or delete ends in `saved`, its refusal in its error line.
struct SheetOnPage
{
    QWidget layer;
    QPointer<MExpenseSheet> sheet;
    bool saved = false;

    MExpenseSheet *open(AppModel &app, std::optional<Expense> expense)
    {
        layer.resize(720, 900);
        layer.show();
        MExpenseSheet::Params p;
        p.expense = std::move(expense);
        p.onClose = [] {};
        p.onSaved = [this] { saved = true; };
        sheet = new MExpenseSheet(app, std::move(p), &layer);
        return until([&] { return sheet && sheet->appeared(); }) ? sheet.data() : nullptr;
    }
    // Waits for the sheet's answer: true once saved, false once refused.
    std::optional<bool> answer() const
    {
        if (!until([&] { return saved || (sheet && sheet->error() && !sheet->busy()); }))
            return std::nullopt;
        return saved;
    }
};

} // namespace

class TestDemoWalkMoney : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        DemoCalendar::set(MONEY_WALK_DAY);
    }
    void cleanupTestCase()
    {
        DemoCalendar::clear();
        useLang(QStringLiteral("he"));
    }

    void openPagesFollowThePayroll_data();
    void openPagesFollowThePayroll();
    void lockedPeriodKeepsItsExpenses_data();
    void lockedPeriodKeepsItsExpenses();
    void bankPaysEachPayrollMonthOnce_data();
    void bankPaysEachPayrollMonthOnce();
};

void TestDemoWalkMoney::openPagesFollowThePayroll_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("write");
    QTest::newRow("this month saved") << "he" << "save";
    QTest::newRow("last month saved again with a raise, in English") << "en" << "replace";
    QTest::newRow("the oldest month deleted") << "he" << "delete";
    QTest::newRow("last month's form 102 paid") << "he" << "paid";
}

void TestDemoWalkMoney::openPagesFollowThePayroll()
{
    QFETCH(QString, lang);
    QFETCH(QString, write);
    useLang(lang);
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    const LocalDate today = israelToday();
    const qint64 year = today.year();
    const QList<PayrollMonth> months = Async::waitFor(apiOf<PayrollApi>(*app).payrollList());
    QVERIFY(months.size() > 2);
    OpenPages pages;
    QVERIFY(pages.open(*app, year));
    const YearEndData summaryBefore = *pages.yearEnd->model().data();
    const PnlReport pnlBefore = *pages.pnl()->model().pnl();
    QCOMPARE(summaryBefore.expenses, yearEndNow(*app, year).expenses);
    const QStringList bankBefore = movesOf(pages.bank->model().rows());

    // The write, made as the payroll page makes it, in a tab of its own.
    PayrollApi &payroll = apiOf<PayrollApi>(*app);
    const QString lastMonth = YearMonth(today.plusMonths(-1).year(), today.plusMonths(-1).monthValue()).toString();
    if (write == u"save") {
        const PayrollMonth saved
            = Async::waitFor(payroll.payrollSave(YearMonth(today.year(), today.monthValue()).toString(), payrollBody("6000", "5430", false)));
        QCOMPARE(saved.cost, Decimal(6960));
    } else if (write == u"replace") {
        const PayrollMonth saved = Async::waitFor(payroll.payrollSave(lastMonth, payrollBody("9200", "8630", true)));
        QCOMPARE(saved.cost, Decimal(10160));
    } else if (write == u"delete") {
        // The oldest month of this year, which the year-end and the profit and loss count.
        QString oldest;
        for (const PayrollMonth &m : months)
            if (m.month.startsWith(QString::number(year)) && (oldest.isEmpty() || m.month < oldest))
                oldest = m.month;
        QVERIFY(!oldest.isEmpty());
        Async::waitFor(payroll.payrollDelete(oldest));
    } else {
        Async::waitFor(payroll.payroll102(lastMonth, true, std::nullopt));
    }

    // Each open page comes to what the server now says, without being opened again.
    const YearEndData summaryAfter = yearEndNow(*app, year);
    const PnlReport pnlAfter = pnlNow(*app, pages.pnl()->model());
    const QStringList bankAfter = movesOf(bankNow(*app, pages.bank->model()));
    if (write != u"paid") {
        QVERIFY2(summaryAfter.expenses != summaryBefore.expenses, "the payroll's write moved no expense of the year");
        QVERIFY2(pnlAfter != pnlBefore, "the payroll's write moved no figure of the profit and loss");
    }
    QVERIFY2(until([&] { return pages.yearEnd->model().data() && pages.yearEnd->model().data()->expenses == summaryAfter.expenses; }),
             "the year-end summary open in its tab kept the expenses of before the payroll's write");
    QCOMPARE(pages.yearEnd->model().data()->profit, summaryAfter.profit);
    QVERIFY2(until([&] { return pages.pnl()->model().pnl() == std::optional<PnlReport>(pnlAfter); }),
             "the profit and loss open in its tab kept the figures of before the payroll's write");
    if (write == u"paid" || write == u"replace")
        QVERIFY2(bankAfter != bankBefore, "the payroll's write moved no movement of the bank");
    QVERIFY2(until([&] { return !pages.bank->model().loading() && movesOf(pages.bank->model().rows()) == bankAfter; }),
             qPrintable(u"the bank page open in its tab kept the movements of before the payroll's write: "
                        + movesOf(pages.bank->model().rows()).mid(0, 6).join(u"; ") + u" against "
                        + bankAfter.mid(0, 6).join(u"; ")));
}

void TestDemoWalkMoney::lockedPeriodKeepsItsExpenses_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("he") << "he";
    QTest::newRow("en") << "en";
}

// The VAT period reported and locked from its sheet: an expense dated in it is
// neither added (from the expense sheet, as a typed, received or photographed
// paper is saved), nor changed, nor deleted, each refusal in the sheet's error
// line with the day the books are locked until; the editor says the books are
// locked and issues no document dated in it; the period's VAT figures stay as
// they were reported; an expense dated after it is saved and counts in the next
// period's.
void TestDemoWalkMoney::lockedPeriodKeepsItsExpenses()
{
    QFETCH(QString, lang);
    useLang(lang);
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    MRouter router;
    MReports hub(*app, router, MScreen::reports(QStringLiteral("vat")));
    hub.resize(1200, 900);
    hub.show();
    MReportSheet *sheet = hub.sheet();
    QVERIFY(sheet);
    ReportSheetModel &vat = sheet->model();
    // The sheet opens at the period not locked yet: September and October.
    QVERIFY(until([&] { return vat.settings() && vat.vat(); }));
    QCOMPARE(vat.from(), QStringLiteral("2026-09"));
    QCOMPARE(vat.to(), QStringLiteral("2026-10"));
    const LocalDate from(2026, 9, 1);
    const LocalDate to(2026, 10, 31);
    const QList<Expense> held = expensesWithin(*app, from, to);
    QVERIFY(!held.isEmpty());
    vat.lock();
    QVERIFY(until([&] { return !vat.locking() && vat.settings() && vat.settings()->booksLockedUntil == u"2026-10-31"; }));
    const VatReport reported = vatNow(*app, vat.from(), vat.to());
    QCOMPARE(*vat.vat(), reported);
    const QString lockedText = QStringLiteral("31/10/2026");

    // A new paper dated in the period.
    SheetOnPage adding;
    MExpenseSheet *s = adding.open(*app, std::nullopt);
    QVERIFY(s);
    ExpenseFormState form = s->form();
    form.date = QStringLiteral("2026-10-20");
    form.dateAuto = false;
    form.supplier = QStringLiteral("Office Depot");
    form.reference = QStringLiteral("88120");
    form.categoryId = QStringLiteral("office");
    form.total = QStringLiteral("590");
    form.vat = QStringLiteral("90");
    s->setForm(form);
    s->save();
    QCOMPARE(adding.answer(), std::optional<bool>(false));
    QVERIFY2(s->error()->contains(lockedText), qPrintable(*s->error()));

    // One of the period's expenses, changed and then deleted from its sheet.
    const Expense kept = held.last();
    SheetOnPage editing;
    s = editing.open(*app, kept);
    QVERIFY(s);
    s->field(QStringLiteral("desc"))->setText(QStringLiteral("changed after the report"));
    s->save();
    QCOMPARE(editing.answer(), std::optional<bool>(false));
    QVERIFY2(s->error()->contains(lockedText), qPrintable(*s->error()));
    s->deleteExpense();
    QVERIFY(until([&] { return !s->busy(); }));
    QVERIFY(!editing.saved);
    QVERIFY2(s->error()->contains(lockedText), qPrintable(*s->error()));

    // Moved out of the period to a day after it: refused as well, since it leaves it.
    ExpenseFormState moved = s->form();
    moved.date = QStringLiteral("2026-11-02");
    s->setForm(moved);
    s->save();
    QCOMPARE(editing.answer(), std::optional<bool>(false));

    // The period is as it was reported, on the server and on its open sheet.
    const QList<Expense> after = expensesWithin(*app, from, to);
    QCOMPARE(after.size(), held.size());
    QVERIFY(std::find_if(after.cbegin(), after.cend(), [&](const Expense &e) { return e.id == kept.id; }) != after.cend());
    QCOMPARE(std::find_if(after.cbegin(), after.cend(), [&](const Expense &e) { return e.id == kept.id; })->description,
             kept.description);
    QCOMPARE(vatNow(*app, vat.from(), vat.to()), reported);
    QVERIFY(settle());
    QCOMPARE(*vat.vat(), reported);

    // A tax invoice opened in the editor says the books are locked, and one dated
    // in the period is not issued: its draft stays a draft, the period's sales as
    // they were reported.
    const QString draft = Async::waitFor(apiOf<DocsApi>(*app).createDocument(*JsonParser::parse(QByteArrayLiteral(
        R"({"type":"tax_invoice","clientId":"c-demo-4","currency":"ILS",
            "lines":[{"description":"Logo design","quantity":1,"unitPrice":1000,"vatKind":"standard"}]})")).asObj()));
    auto editor = std::make_shared<EditorModel>(*app, draft);
    editor->start();
    QVERIFY(until([&] { return editor->detail().has_value() || editor->loadError().has_value(); }));
    QVERIFY(editor->detail());
    QCOMPARE(editor->minIssueText(), std::optional<QString>(u"הספרים נעולים עד " + lockedText));
    editor->numberingPart().setIssueDate(LocalDate(2026, 10, 20));
    editor->mailPart().setSendEmail(false);
    const EditorModel::IssueOutcome outcome = Async::waitFor(editor->issue());
    QVERIFY2(outcome.kind != EditorModel::IssueOutcome::Kind::Issued, qPrintable(outcome.text));
    QCOMPARE(Async::waitFor(apiOf<DocsApi>(*app).document(draft)).doc.status, QStringLiteral("draft"));
    QCOMPARE(vatNow(*app, vat.from(), vat.to()), reported);
    Async::waitFor(apiOf<DocsApi>(*app).deleteDocument(draft));

    // A paper of November is saved, and counts in November and December's VAT.
    const VatReport nextBefore = vatNow(*app, QStringLiteral("2026-11-01"), QStringLiteral("2026-12-31"));
    SheetOnPage later;
    s = later.open(*app, std::nullopt);
    QVERIFY(s);
    form.date = QStringLiteral("2026-11-03");
    form.reference = QStringLiteral("88121");
    s->setForm(form);
    s->save();
    QCOMPARE(later.answer(), std::optional<bool>(true));
    const VatReport nextAfter = vatNow(*app, QStringLiteral("2026-11-01"), QStringLiteral("2026-12-31"));
    QCOMPARE(nextAfter.inputsCount, nextBefore.inputsCount + 1);
    QCOMPARE(nextAfter.otherVat, nextBefore.otherVat + Decimal(90));
}

void TestDemoWalkMoney::bankPaysEachPayrollMonthOnce_data()
{
    QTest::addColumn<QDateTime>("day");
    QTest::newRow("the first of January") << QDateTime(QDate(2026, 12, 31), QTime(23, 0), Qt::UTC);
    QTest::newRow("early February") << QDateTime(QDate(2027, 2, 3), QTime(8, 0), Qt::UTC);
    QTest::newRow("mid November") << MONEY_WALK_DAY;
}

// The bank lines waiting to be booked pay national insurance and the pension
// funds what the payroll recorded for the month before theirs: on any day of the
// year, each payroll month is paid once to each, as the bank page lists them and
// at what the payroll's month says, never twice on one day.
void TestDemoWalkMoney::bankPaysEachPayrollMonthOnce()
{
    QFETCH(QDateTime, day);
    DemoCalendar::set(day);
    const auto back = qScopeGuard([] { DemoCalendar::set(MONEY_WALK_DAY); });
    useLang(QStringLiteral("he"));
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    const QList<PayrollMonth> months = Async::waitFor(apiOf<PayrollApi>(*app).payrollList());
    QHash<QString, QString> paid; // "<payee> <month>" to the day of the line paying it
    qsizetype lines = 0;
    for (qint64 offset = 0;; offset += 10) {
        const JObj page = Async::waitFor(apiOf<BooksApi>(*app).bookBank(offset));
        for (const JObj &line : page.objs("lines")) {
            const QString name = line.text("name");
            if (name != u"ביטוח לאומי" && name != u"קופת גמל")
                continue;
            ++lines;
            const LocalDate on = LocalDate::parseOrNull(line.text("date")).value();
            const LocalDate before = on.plusMonths(-1);
            const QString month = YearMonth(before.year(), before.monthValue()).toString();
            const QString key = name + u' ' + month;
            QVERIFY2(!paid.contains(key), qPrintable(key + u" paid on " + paid.value(key) + u" and again on " + on.toString()));
            paid.insert(key, on.toString());
            const auto recorded = std::find_if(months.cbegin(), months.cend(), [&](const PayrollMonth &m) { return m.month == month; });
            QVERIFY2(recorded != months.cend(), qPrintable(key));
            QVERIFY(Records::decimal(line, "amount") < Decimal());
        }
        if (!page.boolean("more"))
            break;
    }
    QVERIFY(lines > 0);
    // The bank page lists each payment once as well.
    MRouter router;
    MBank bank(*app, router);
    bank.resize(1300, 760);
    bank.show();
    QVERIFY(until([&] { return bank.model().loaded() && !bank.model().loading(); }));
    CashFilter all = bank.model().filter();
    all.period = QStringLiteral("all");
    const QList<BankTx> moves = Async::waitFor(apiOf<BankApi>(*app).bankTxPage(all, 0, 1000)).rows;
    QHash<QString, int> seen;
    for (const BankTx &t : moves)
        if (t.name == u"ביטוח לאומי" || t.name == u"קופת גמל")
            ++seen[t.date + u' ' + t.name + u' ' + t.amount.toString()];
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(it.key()));
}

PELVO_TEST_MAIN(TestDemoWalkMoney)
#include "tst_demowalk_money.moc"
