#pragma once

// What the demo businesses' walks share about their payroll: one business's
// salaries as every screen that counts them shows them, read as the demo
// accountant does it, from the client file into the business: the payroll page
// and its months, last month's profit and loss against the client file, last
// year's profit and loss and year-end summary, and (where the business keeps
// double-entry books) the salaries account in the ledger, the books' profit and
// loss and trial balance of each year.

#include "desktop/AppTestSupport.h"
#include "Core/ui/AppStores.h"

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/TaskScope.h"
#include "Core/data/YearEndData.h"
#include "Core/data/api/AccountantApi.h"
#include "Core/data/api/BooksApi.h"
#include "Core/data/api/PayrollApi.h"
#include "Core/data/api/PayrollRecords.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/data/records/Accountant.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/data/records/Reports.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/accountant/YearEndModel.h"
#include "Core/ui/payroll/PayrollStore.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Payroll/MPayroll.h"
#include "Desktop/Screens/MRouter.h"
#include "tests/server/DemoAccountant.h"
#include "Core/ui/business/BusinessStore.h"

#include <QTest>

#include <algorithm>
#include <optional>

namespace WalkPayroll {

using namespace AppTest;

// The demo accountant signed in, working in the business.
inline AppModel *accountantIn(Fixture &f, const QString &business)
{
    if (!f.startDemo())
        return nullptr;
    AppModel &app = f.make();
    if (!outcomeOf(app.login(QString::fromLatin1(DemoAccountant::ACCOUNTANT_EMAIL), QStringLiteral("x"))).isEmpty())
        return nullptr;
    if (!until([&] { return app.phase() == Phase::ready && BusinessStore::of(app).business() && !app.businesses().isEmpty(); }))
        return nullptr;
    if (BusinessStore::of(app).business()->id != business)
        BusinessStore::of(app).switchBusiness(business);
    if (!until([&] { return app.phase() == Phase::ready && BusinessStore::of(app).business() && BusinessStore::of(app).business()->id == business; }))
        return nullptr;
    return settle() ? &app : nullptr;
}

// What the payroll's months that begin in a span cost, and how many there are.
struct Span
{
    Decimal cost;
    qsizetype months = 0;
};

inline Span spanOf(const QList<PayrollMonth> &months, const QString &prefix)
{
    Span s;
    for (const PayrollMonth &m : months)
        if (m.month.startsWith(prefix)) {
            s.cost += m.cost;
            ++s.months;
        }
    return s;
}

// The salaries line of a profit and loss in full; none when it has none.
inline std::optional<Decimal> wagesOf(const PnlReport &pnl)
{
    for (const PnlLine &l : pnl.lines)
        if (l.label == u"שכר")
            return l.amount;
    return std::nullopt;
}

inline std::optional<Decimal> expected(const Decimal &cost)
{
    return cost == Decimal() ? std::nullopt : std::optional<Decimal>(cost);
}

inline PnlReport pnlOf(AppModel &app, const LocalDate &from, const LocalDate &to)
{
    return Async::waitFor(apiOf<ReportsApi>(app).pnlReport(from.toString(), to.toString(), QStringLiteral("full"), QString()));
}

// The payroll page as the business's owner opens it: a row for each month the
// payroll lists, or its empty payroll's text. Hands back the months it shows.
inline QList<PayrollMonth> payrollPage(AppModel &app)
{
    const QList<PayrollMonth> months = Async::waitFor(apiOf<PayrollApi>(app).payrollList());
    MRouter router;
    MPayroll page(app, router);
    page.resize(1000, 800);
    page.show();
    PayrollStore &store = AppStores::of(app).feature<PayrollStore>();
    const bool shown = until([&] {
        return store.list() == std::optional<QList<PayrollMonth>>(months)
               && page.findChild<QWidget *>(QStringLiteral("monthsCard")) != nullptr;
    });
    if (!shown) {
        QTest::qFail("the payroll page did not show the payroll's months", __FILE__, __LINE__);
        return {};
    }
    for (const PayrollMonth &m : months)
        if (!page.row(m.id)) {
            QTest::qFail(qPrintable(u"no row for " + m.month), __FILE__, __LINE__);
            return {};
        }
    const QList<MText *> texts = page.findChildren<MText *>();
    const bool empty = std::any_of(texts.cbegin(), texts.cend(), [&](const MText *t) {
        return t->isVisibleTo(&page) && t->text().startsWith(QStringLiteral("עוד לא נרשם שכר"));
    });
    if (empty != months.isEmpty())
        QTest::qFail(empty ? "the empty payroll's text beside months" : "an empty payroll without its text", __FILE__, __LINE__);
    return months;
}

// The business's salaries agree on every screen that counts them; `staffed` says
// whether it has a payroll, `clientName` names its client file, `books` whether it
// keeps double-entry books. Fails the running test where they do not.
inline void agree(AppModel &app, const QString &clientName, bool staffed, bool books)
{
    const LocalDate today = israelToday();
    const LocalDate lastMonth = today.plusMonths(-1);
    const YearMonth month(lastMonth.year(), lastMonth.monthValue());
    const qint64 year = today.year() - 1;

    const QList<PayrollMonth> months = payrollPage(app);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(!months.isEmpty(), staffed);

    // Last month: its profit and loss counts the payroll's month, and the client
    // file's expenses are that profit and loss's.
    const Span last = spanOf(months, month.toString());
    const LocalDate monthFrom(month.year(), month.monthValue(), 1);
    const LocalDate monthTo(month.year(), month.monthValue(), LocalDate::daysIn(month.year(), month.monthValue()));
    const PnlReport monthPnl = pnlOf(app, monthFrom, monthTo);
    QCOMPARE(wagesOf(monthPnl), expected(last.cost));
    Decimal monthSpent;
    for (const PnlLine &l : monthPnl.lines)
        monthSpent += l.amount;
    const QList<AccountantFile> files = Async::waitFor(apiOf<AccountantApi>(app).accountantFiles(month));
    const auto file = std::find_if(files.cbegin(), files.cend(), [&](const AccountantFile &c) { return c.name == clientName; });
    QVERIFY2(file != files.cend(), qPrintable(clientName));
    QCOMPARE(file->expenses, monthSpent);
    QCOMPARE(file->income, monthPnl.sales + monthPnl.credits);

    // Last year: the profit and loss and the year-end summary count the year's
    // months, and the business's income carries its salaries.
    const Span lastYear = spanOf(months, QString::number(year));
    const PnlReport yearPnl = pnlOf(app, LocalDate(int(year), 1, 1), LocalDate(int(year), 12, 31));
    QCOMPARE(wagesOf(yearPnl), expected(lastYear.cost));
    QVERIFY2(!staffed || yearPnl.profit > Decimal(), qPrintable(yearPnl.profit.toString()));
    ModelPtr<YearEndModel> ye(new YearEndModel(app));
    ye->load();
    QVERIFY(until([&] { return ye->data().has_value(); }));
    QCOMPARE(ye->data()->year, year);
    QCOMPARE(ye->data()->profit, yearPnl.profit);
    const auto section = std::find_if(ye->data()->sections.cbegin(), ye->data()->sections.cend(),
                                      [](const YearEndData::Section &s) { return s.code == 3000; });
    QCOMPARE(section == ye->data()->sections.cend() ? std::nullopt : std::optional<Decimal>(section->amount),
             expected(lastYear.cost));

    const JObj started = Async::waitFor(apiOf<BooksApi>(app).books(0));
    QCOMPARE(!started.text("started").isEmpty(), books);
    if (!books)
        return;
    // The books of each year: the salaries account holds the payroll's months,
    // gross and the employer's share, one payroll entry a month, as the reports'
    // profit and loss has them; the trial balance stays balanced.
    for (const qint64 y : {year, qint64(today.year())}) {
        const Span span = spanOf(months, QString::number(y));
        const JObj ledger = Async::waitFor(apiOf<BooksApi>(app).bookLedger(QStringLiteral("x-salary"), y));
        QCOMPARE(Records::decimal(ledger, "closing"), span.cost);
        const JObj entries = Async::waitFor(apiOf<BooksApi>(app).bookEntries(y, QStringLiteral("payroll"), 0));
        QCOMPARE(qsizetype(entries.objs("entries").size()), span.months);
        const JObj pnl = Async::waitFor(apiOf<BooksApi>(app).bookReport(BooksApi::BookReport::Pnl, y));
        std::optional<Decimal> booked;
        for (const JObj &g : pnl.objs("groups"))
            for (const JObj &row : g.objs("rows"))
                if (row.text("id") == u"x-salary")
                    booked = Records::decimal(row, "amount");
        QCOMPARE(booked, expected(span.cost));
        const PnlReport reported = pnlOf(app, LocalDate(int(y), 1, 1), LocalDate(int(y), 12, 31));
        QCOMPARE(wagesOf(reported), booked);
        const JObj trial = Async::waitFor(apiOf<BooksApi>(app).bookReport(BooksApi::BookReport::Trial, y));
        QVERIFY(trial.obj("totals").value_or(JObj()).boolean("balanced"));
        for (const JObj &row : trial.objs("rows"))
            if (row.text("id") == u"x-salary")
                QCOMPARE(Records::decimal(row, "closing"), span.cost);
    }
}

} // namespace WalkPayroll
