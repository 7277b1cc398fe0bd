// The demo's law office and landlord over real sockets: each starts with two years of
// its own trade's expenses, in its own list only, dated up to today, each under a
// class with a name and a form-6111 section; its suppliers list sums its expenses
// list, and a month's VAT report and profit and loss count that month's expenses as
// the list has them. An expense made, changed and deleted there moves each of those
// figures once, and no figure of another business.
#include "tests/core/server/DemoSession.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoService.h"
#include "tests/server/TestServer.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSet>
#include <QTest>
#include <QUrl>

namespace {

// A user of the demo in one business, with its expenses list at hand.
class TradeSession : public DemoSession
{
public:
    // An empty range asks for the list with no query, so it covers all dates. A range comes
    // without its leading '?', which is added here.
    QList<QJsonObject> expenses(const QByteArray &range = {})
    {
        QList<QJsonObject> out;
        for (const QJsonValue &v : get("/api/expenses" + (range.isEmpty() ? QByteArray() : '?' + range)).value("expenses").toArray())
            out.append(v.toObject());
        return out;
    }

};

// Gives the query without '?' or '&', since callers put it after either one: December 2026 gives
// from=2026-12-01&to=2026-12-31. Both ends are ISO dates, plain ASCII, so toLatin1 loses nothing.
QByteArray tradeRange(const QDate &from, const QDate &to)
{
    return "from=" + from.toString(Qt::ISODate).toLatin1() + "&to=" + to.toString(Qt::ISODate).toLatin1();
}

// The months a reading covers: this month so far and the whole month before.
QList<std::pair<QDate, QDate>> tradeMonths()
{
    // Both ranges are built from the first of the month, so stepping a day back lands on a month's
    // last day whatever its length. On 28 December 2026 they are 1 to 31 December and 1 to 30
    // November. The current month comes first, and tradeFigures relies on that order; its end may
    // lie after today.
    const QDate first(demoToday().year(), demoToday().month(), 1);
    return {{first, first.addMonths(1).addDays(-1)}, {first.addMonths(-1), first.addDays(-1)}};
}

// Each figure that counts a business's expenses, read from its own answer.
struct TradeFigures
{
    // Money is held in whole agorot (1180.00 is 118000), so sums compare exactly with no rounding.
    qint64 listCount = 0, listNet = 0, listVat = 0; // the expenses list's totals, all dates
    qint64 suppliersCount = 0, suppliersNet = 0; // the suppliers list's sums
    qint64 monthCount = 0, monthNet = 0; // this month's list
    qint64 vatCount = 0, vatNet = 0, vatClaimed = 0, vatDue = 0; // this month's VAT report
    qint64 pnlSpent = 0; // this month's profit and loss, in full

    // Gathers every mismatch instead of stopping at the first, so one failure shows all the
    // figures that moved. An empty list means the two are equal. This object's value is printed
    // before the other's, so calling it on the fresh reading gives "read ≠ expected".
    QStringList differences(const TradeFigures &o) const
    {
        QStringList out;
        const auto pair = [&](const char *what, qint64 a, qint64 b) {
            if (a != b)
                out.append(QStringLiteral("%1: %2 ≠ %3").arg(QLatin1String(what)).arg(a).arg(b));
        };
        // A field added to the struct needs a line here too, or writesMoveEachFigureOnce will not
        // notice when it moves.
        pair("list count", listCount, o.listCount);
        pair("list net", listNet, o.listNet);
        pair("list VAT", listVat, o.listVat);
        pair("suppliers count", suppliersCount, o.suppliersCount);
        pair("suppliers net", suppliersNet, o.suppliersNet);
        pair("month count", monthCount, o.monthCount);
        pair("month net", monthNet, o.monthNet);
        pair("VAT inputs count", vatCount, o.vatCount);
        pair("VAT inputs net", vatNet, o.vatNet);
        pair("VAT claimed", vatClaimed, o.vatClaimed);
        pair("VAT due", vatDue, o.vatDue);
        pair("profit and loss expenses", pnlSpent, o.pnlSpent);
        return out;
    }
};

// Adds up the "full" amount of each line of a profit and loss answer. Both callers ask for the
// report with share=full and compare the sum with the expenses' net, VAT left out.
qint64 tradeSpent(const QJsonObject &pnl)
{
    qint64 spent = 0;
    for (const QJsonValue &v : pnl.value("lines").toArray())
        spent += demoAgorot(v.toObject().value("full"));
    return spent;
}

// Reads the business the session is in at that moment, so a caller must enter the right one first.
// Nothing is kept between calls: each makes its five requests again and so sees the latest write.
TradeFigures tradeFigures(TradeSession &s)
{
    TradeFigures f;
    const QJsonObject totals = s.get("/api/expenses").value("totals").toObject();
    // An absent count reads as 0, so a failed answer looks like an empty business. The tests that
    // use these figures therefore check somewhere that there is something to count.
    f.listCount = totals.value("count").toInteger();
    f.listNet = demoAgorot(totals.value("net"));
    f.listVat = demoAgorot(totals.value("vat"));
    for (const QJsonValue &v : s.get("/api/suppliers").value("suppliers").toArray()) {
        f.suppliersCount += v.toObject().value("count").toInteger();
        f.suppliersNet += demoAgorot(v.toObject().value("net"));
    }
    // The whole current month is asked for, so an expense dated today falls inside the range and
    // moves the monthly figures as well as the all-dates ones.
    const auto [from, to] = tradeMonths().first();
    const QByteArray range = tradeRange(from, to);
    const QJsonObject month = s.get("/api/expenses?" + range).value("totals").toObject();
    f.monthCount = month.value("count").toInteger();
    f.monthNet = demoAgorot(month.value("net"));
    const QJsonObject vat = s.get("/api/reports/vat?" + range);
    const QJsonObject inputs = vat.value("inputs").toObject();
    f.vatCount = inputs.value("count").toInteger();
    f.vatNet = demoAgorot(inputs.value("net"));
    // The report splits the claimed VAT between assets and the rest; the sum does not depend on
    // which side an expense's class falls.
    f.vatClaimed = demoAgorot(inputs.value("assetsVat")) + demoAgorot(inputs.value("otherVat"));
    f.vatDue = demoAgorot(vat.value("due"));
    f.pnlSpent = tradeSpent(s.get("/api/reports/pnl?share=full&" + range));
    return f;
}

// Rows shared by all four tests: two businesses on three days, six in all. Each test fetches just
// the columns it needs; the prefix, which the ids of the business's own expenses start with, is
// read by ownExpensesOverTwoYears alone.
void tradeRows()
{
    QTest::addColumn<QString>("business");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QDateTime>("instant");
    const struct
    {
        const char *name;
        const char *id;
        const char *prefix;
    } businesses[] = {
        {"law office", DemoService::LAW_BUSINESS, "law-x-"},
        {"landlord", DemoService::LANDLORD_BUSINESS, "gefen-x-"},
    };
    const struct
    {
        const char *name;
        QDateTime at;
    } days[] = {
        {"28 December", QDateTime(QDate(2026, 12, 28), QTime(8, 0), Qt::UTC)},
        {"mid-February", QDateTime(QDate(2027, 2, 14), QTime(8, 0), Qt::UTC)},
        {"1 March in Israel, late the day before in UTC", QDateTime(QDate(2031, 2, 28), QTime(22, 30), Qt::UTC)},
    };
    // Israel is two hours ahead of UTC in winter, so 22:30 on 28 February is 00:30 on 1 March
    // there. A date taken from UTC would pick the wrong day and also the wrong month, and that row
    // shows it.
    for (const auto &b : businesses)
        for (const auto &day : days)
            QTest::addRow("%s, %s", b.name, day.name) << QString::fromLatin1(b.id) << QString::fromLatin1(b.prefix) << day.at;
}

} // namespace

class DemoTradeExpensesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each data row, even when a failed check returned early, so the day set by one row
    // does not reach the next.
    void cleanup() { DemoCalendar::clear(); }
    void ownExpensesOverTwoYears_data() { tradeRows(); }
    void ownExpensesOverTwoYears();
    void suppliersSumTheList_data() { tradeRows(); }
    void suppliersSumTheList();
    void monthsReportsCountTheList_data() { tradeRows(); }
    void monthsReportsCountTheList();
    void writesMoveEachFigureOnce_data() { tradeRows(); }
    void writesMoveEachFigureOnce();
};

void DemoTradeExpensesTest::ownExpensesOverTwoYears()
{
    QFETCH(QString, business);
    QFETCH(QString, prefix);
    QFETCH(QDateTime, instant);
    // The day is set before the session starts, so that the business's expenses and the dates
    // checked below rest on the same today.
    DemoCalendar::set(instant);
    TradeSession s;
    QVERIFY(s.start(business));
    const QList<QJsonObject> own = s.expenses();
    QVERIFY(!own.isEmpty());
    const QDate today = demoToday();
    QSet<QString> ids;
    QSet<QString> months;
    for (const QJsonObject &e : own) {
        const QString id = e.value("id").toString();
        const QDate date = QDate::fromString(e.value("date").toString(), Qt::ISODate);
        QVERIFY2(id.startsWith(prefix), qPrintable(id));
        QVERIFY2(!ids.contains(id), qPrintable(id));
        ids.insert(id);
        // The extra month leaves room for the start of the oldest month. On 28 December 2026 the
        // limit is after 28 November 2024, so an expense of 1 December 2024 passes, and December
        // 2024 is the month the loop below reaches at 24 back.
        QVERIFY2(date.isValid() && date <= today && date > today.addYears(-2).addMonths(-1), qPrintable(id));
        months.insert(date.toString(QStringLiteral("yyyy-MM")));
        QVERIFY2(!e.value("supplierName").toString().isEmpty(), qPrintable(id));
        // Its class has a name, not the id it is filed under.
        QVERIFY2(!e.value("categoryName").toString().isEmpty()
                     && e.value("categoryName").toString() != e.value("categoryId").toString(),
                 qPrintable(id));
        QCOMPARE(demoAgorot(e.value("net")) + demoAgorot(e.value("vat")), demoAgorot(e.value("total")));
    }
    // Every month of the two years has its costs (this one's once its first bills are in).
    for (int back = 1; back <= 24; ++back)
        QVERIFY2(months.contains(today.addMonths(-back).toString(QStringLiteral("yyyy-MM"))), qPrintable(QString::number(back)));
    // Last year's expenses all have a form-6111 section.
    const QJsonObject year = s.get("/api/year-end?year=" + QByteArray::number(today.year() - 1));
    // The default of -1 makes a missing key fail instead of reading as no expense without a
    // section. Last year lies wholly inside the two years on each of the days used, so the
    // year-end answer has a full year to count.
    QCOMPARE(year.value("missing").toObject().value("noSection").toInt(-1), 0);
    QVERIFY(demoAgorot(year.value("expenses")) > 0);
    // Form 6111 has one row per section, however many classes count under it.
    QSet<int> codes;
    for (const QJsonValue &v : year.value("sections").toArray()) {
        const int code = v.toObject().value("code").toInt();
        QVERIFY2(!codes.contains(code), qPrintable(QString::number(code)));
        codes.insert(code);
    }
    // Also fails when the answer has no sections, a case the loop above would pass without
    // checking anything.
    QVERIFY(codes.contains(3600));
    // None of them is in another business's list, nor another's in this one's.
    for (const char *other : {DemoService::FIRST_BUSINESS, DemoService::LAW_BUSINESS, DemoService::LANDLORD_BUSINESS}) {
        if (business == QLatin1String(other))
            continue;
        QVERIFY(s.enter(QString::fromLatin1(other)));
        // One pass settles both directions: an id shared by the two lists is found here whichever
        // business it belongs to.
        for (const QJsonObject &e : s.expenses())
            QVERIFY2(!ids.contains(e.value("id").toString()), qPrintable(e.value("id").toString()));
    }
}

// Groups the expenses list by supplier name and holds the suppliers list to it row by row, then
// compares the sums of both lists as the server totals them.
void DemoTradeExpensesTest::suppliersSumTheList()
{
    QFETCH(QString, business);
    QFETCH(QDateTime, instant);
    DemoCalendar::set(instant);
    TradeSession s;
    QVERIFY(s.start(business));
    QHash<QString, std::pair<qint64, qint64>> bySupplier; // count, net
    for (const QJsonObject &e : s.expenses()) {
        // The first expense of a supplier inserts a pair of zeros, and the names bind to that pair
        // by reference, so the additions below land in the hash.
        auto &[count, net] = bySupplier[e.value("supplierName").toString()];
        ++count;
        net += demoAgorot(e.value("net"));
    }
    const QJsonArray suppliers = s.get("/api/suppliers").value("suppliers").toArray();
    QVERIFY(!suppliers.isEmpty());
    // The sizes must match because the loop below looks up just the suppliers the server lists;
    // one it left out would otherwise go unnoticed.
    QCOMPARE(suppliers.size(), bySupplier.size());
    for (const QJsonValue &v : suppliers) {
        const QJsonObject row = v.toObject();
        const QString name = row.value("name").toString();
        QVERIFY2(bySupplier.contains(name), qPrintable(name));
        QCOMPARE(row.value("count").toInteger(), bySupplier.value(name).first);
        QCOMPARE(demoAgorot(row.value("net")), bySupplier.value(name).second);
        QVERIFY2(!row.value("mainCategory").toString().isEmpty()
                     && row.value("mainCategory").toString() != row.value("categoryId").toString(),
                 qPrintable(name));
    }
    // The list side here is the server's own totals, not the rows added up above, so the totals
    // are checked too.
    const TradeFigures f = tradeFigures(s);
    QCOMPARE(f.suppliersCount, f.listCount);
    QCOMPARE(f.suppliersNet, f.listNet);
}

void DemoTradeExpensesTest::monthsReportsCountTheList()
{
    QFETCH(QString, business);
    QFETCH(QDateTime, instant);
    DemoCalendar::set(instant);
    TradeSession s;
    QVERIFY(s.start(business));
    for (const auto &[from, to] : tradeMonths()) {
        const QByteArray range = tradeRange(from, to);
        const QList<QJsonObject> listed = s.expenses(range);
        qint64 net = 0, vat = 0, claimed = 0;
        int lacking = 0;
        for (const QJsonObject &e : listed) {
            net += demoAgorot(e.value("net"));
            vat += demoAgorot(e.value("vat"));
            // An expense that needs an allocation number and has none is counted as lacking, and
            // none of its VAT is claimed, however much of it is deductible.
            const bool lacks = e.value("needsAllocation").toBool() && e.value("allocationNumber").toString().isEmpty();
            lacking += lacks ? 1 : 0;
            claimed += lacks ? 0 : demoAgorot(e.value("vatDeductible"));
        }
        const QJsonObject vatReport = s.get("/api/reports/vat?" + range);
        const QJsonObject inputs = vatReport.value("inputs").toObject();
        const QJsonObject sales = vatReport.value("sales").toObject();
        QCOMPARE(inputs.value("count").toInteger(), qint64(listed.size()));
        QCOMPARE(demoAgorot(inputs.value("net")), net);
        QCOMPARE(demoAgorot(inputs.value("assetsVat")) + demoAgorot(inputs.value("otherVat")), claimed);
        // What is not claimed is the rest of the VAT, from two sources. Of an expense with VAT of
        // 180.00 and 120.00 deductible, 60.00 is unclaimed; if it lacks a needed allocation
        // number, all 180.00 is.
        QCOMPARE(demoAgorot(inputs.value("unclaimedVat")), vat - claimed);
        QCOMPARE(inputs.value("unallocated").toInt(), lacking);
        // The result goes below zero when the inputs' VAT is more than the sales' VAT.
        QCOMPARE(demoAgorot(vatReport.value("due")), demoAgorot(sales.value("vat")) - claimed);
        QCOMPARE(tradeSpent(s.get("/api/reports/pnl?share=full&" + range)), net);
        // The last whole month has its bills.
        if (to < demoToday())
            QVERIFY(net > 0);
    }
}

void DemoTradeExpensesTest::writesMoveEachFigureOnce()
{
    QFETCH(QString, business);
    QFETCH(QDateTime, instant);
    DemoCalendar::set(instant);
    TradeSession s;
    QVERIFY(s.start(business));
    // The first business is read before any write, as the baseline that each step is later
    // compared with. The session must then go back to the business under test, since the writes go
    // to the one it is in.
    QVERIFY(s.enter(QString::fromLatin1(DemoService::FIRST_BUSINESS)));
    const TradeFigures firstBefore = tradeFigures(s);
    QVERIFY(s.enter(business));
    const TradeFigures before = tradeFigures(s);
    // Without this, answers with no figures could pass for a starting point of zeros.
    QVERIFY(before.listCount > 0 && before.suppliersCount > 0);
    const QString today = demoToday().toString(Qt::ISODate);
    const auto body = [&](const char *total, const char *vat) {
        return QJsonObject{{"supplierName", QStringLiteral("דפוס המרכז")}, {"date", today}, {"total", total},
                           {"vat", vat}, {"categoryId", "office"}, {"reference", "5120"}};
    };
    // A step, the expense's net and VAT after it (in agorot) and whether it is still there.
    const struct
    {
        // Each row gives the difference from the figures before the first step, not from the
        // previous row. After the change the net is up by 200000, not 300000: a change that added
        // the new amount without taking off the old would fail. The rows must stay in this order,
        // as each acts on what the one before left.
        const char *what;
        const char *total;
        const char *vat;
        qint64 net;
        qint64 vatAfter;
        int count;
    } steps[] = {
        {"made", "1180.00", "180.00", 100000, 18000, 1},
        {"changed", "2360.00", "360.00", 200000, 36000, 1},
        {"deleted", "", "", 0, 0, 0},
    };
    QString id;
    for (const auto &step : steps) {
        DemoAnswer answer;
        // The first step has no id yet and so creates the expense; its id is kept for the later
        // steps. After that a count of 0 selects the deletion, and anything else a change that
        // sends the whole body again.
        if (id.isEmpty())
            answer = s.call("POST", "/api/expenses", body(step.total, step.vat));
        else if (step.count == 0)
            answer = s.call("DELETE", "/api/expenses/" + QUrl::toPercentEncoding(id));
        else
            answer = s.call("PUT", "/api/expenses/" + QUrl::toPercentEncoding(id), body(step.total, step.vat));
        QVERIFY2(answer.status == 200, step.what);
        if (id.isEmpty())
            id = answer.json.value("expense").toObject().value("id").toString();
        QVERIFY(!id.isEmpty());
        TradeFigures expected = before;
        for (qint64 *count : {&expected.listCount, &expected.suppliersCount, &expected.monthCount, &expected.vatCount})
            *count += step.count;
        for (qint64 *net : {&expected.listNet, &expected.suppliersNet, &expected.monthNet, &expected.vatNet, &expected.pnlSpent})
            *net += step.net;
        expected.listVat += step.vatAfter;
        // The whole VAT is expected to be claimed, so what is due falls by as much: making the
        // expense with VAT of 180.00 raises the claimed VAT by 18000 and lowers the due by 18000.
        expected.vatClaimed += step.vatAfter;
        expected.vatDue -= step.vatAfter;
        const QStringList wrong = tradeFigures(s).differences(expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(QString(QLatin1String(step.what) + u": " + wrong.join(QStringLiteral("; ")))));
        // The first business's figures stay as they were.
        QVERIFY(s.enter(QString::fromLatin1(DemoService::FIRST_BUSINESS)));
        const QStringList moved = tradeFigures(s).differences(firstBefore);
        QVERIFY2(moved.isEmpty(), qPrintable(QString(QLatin1String(step.what) + u" moved the first business's: " + moved.join(QStringLiteral("; ")))));
        // The next step writes to the business the session is in, so it has to leave the first one
        // before the loop goes round.
        QVERIFY(s.enter(business));
    }
}

PELVO_TEST_GUILESS_MAIN(DemoTradeExpensesTest)
#include "tst_demotradeexpenses.moc"
