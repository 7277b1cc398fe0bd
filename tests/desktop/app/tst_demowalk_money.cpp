// A month's money in the demo's first business, walked as its owner: pages kept
// open in tabs of their own (the year-end summary of this year, the profit and
// loss sheet of the year so far and the bank page) follow the payroll's month
// saved, saved again with a raise, deleted, or its form 102 recorded paid in
// another tab, to the figures the server then gives.

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/YearEndData.h"
#include "Core/data/api/AccountantApi.h"
#include "Core/data/api/BankApi.h"
#include "Core/data/api/BooksApi.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/api/PayrollApi.h"
#include "Core/data/api/PayrollRecords.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/data/records/Bank.h"
#include "Core/data/records/CashFilter.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/data/records/Reports.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/accountant/YearEndModel.h"
#include "Core/ui/bank/BankModel.h"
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

PELVO_TEST_MAIN(TestDemoWalkMoney)
#include "tst_demowalk_money.moc"
