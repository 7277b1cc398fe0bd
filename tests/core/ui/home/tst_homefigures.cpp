/*
 * Checks the sums behind the home screen on small hand-written documents and expenses: income by
 * month, VAT, open charges, ageing, client shares, due totals, orders and the sample. Where a
 * figure depends on today, the date is passed in, and only the sample test pins the clock itself.
 * The earlier tables fix the rules with worked numbers; the two board tests then compare HomeBoard
 * and HomeBoardFor with freshly computed figures instead of numbers. A changed rule therefore
 * shows in the tables, and a board that strays from the figures shows in the last two tests.
 */
#include "Core/LocalDate.h"
#include "Core/ui/home/DocMoney.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/Sample.h"
#include "Core/ui/bank/PaymentsModel.h"
#include "Core/data/records/Business.h"
#include "tests/core/ui/home/HomeTestSupport.h"
#include "tests/TestMain.h"

#include <QDateTime>
#include <QObject>
#include <QTest>
#include <QTimeZone>

using namespace HomeTest;

namespace {

// The sign multiplies a document's amount in both income and VAT: an invoice of 118 adds 118, a
// credit note of 59 takes 59 off, and a type with 0 or with no entry adds nothing. The receipts of
// an exempt dealer count as income in spite of their 0 here.
const QHash<QString, qint64> SIGNS = {{"tax_invoice", 1}, {"tax_receipt", 1}, {"receipt", 0}, {"credit_note", -1},
                                      {"proforma", 0}, {"quote", 0}};
// Makes March 2024 the current month, so a period of 3 covers January to March.
const LocalDate MARCH_15(2024, 3, 15);

} // namespace

// The home screen's figures, ageing and main clients, the charges-due totals and
// orders, and the sample documents: tables of cases with today pinned.
class TestHomeFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt runs this after each test function and each data row, also when a check has failed and
    // returned early, so the instant pinned by sampleDocs can't leak into another test.
    void cleanup() { pinCurrentInstant(std::nullopt); }
    void months_data();
    void months();
    void income_data();
    void income();
    void openCharges();
    void expenseFigures_data();
    void expenseFigures();
    void ageing_data();
    void ageing();
    void shares();
    void dueTotals_data();
    void dueTotals();
    void orders();
    void sampleOn();
    void sampleDocs();
    void boardAsTheFigures_data();
    void boardAsTheFigures();
    void boardOfOtherChoices_data();
    void boardOfOtherChoices();
};

// The current month is the last one of the period, so 12 months ending in 2024-03 begin in
// 2023-04. A period of zero or less gives empty lists, not an error.
void TestHomeFigures::months_data()
{
    QTest::addColumn<qint64>("period");
    QTest::addColumn<QString>("first");
    QTest::addColumn<qsizetype>("count");
    // QTest checks every cell against the type of its column, so the numbers need their casts: a
    // plain 1 is an int and would abort the run in a qint64 column.
    QTest::newRow("one month") << qint64(1) << "2024-03" << qsizetype(1);
    QTest::newRow("a year, over new year") << qint64(12) << "2023-04" << qsizetype(12);
    QTest::newRow("two years") << qint64(24) << "2022-04" << qsizetype(24);
    QTest::newRow("none") << qint64(0) << "" << qsizetype(0);
    QTest::newRow("negative") << qint64(-3) << "" << qsizetype(0);
}

void TestHomeFigures::months()
{
    QFETCH(qint64, period);
    QFETCH(QString, first);
    QFETCH(qsizetype, count);
    // The two dates lie on either side of the turn of the month, and 2024 is a leap year, so 02-29
    // is the last day before March. The second date carries a time, which must not keep the
    // document from counting by its day.
    const QList<Doc> docs = {doc(R"("id":"early","status":"issued","type":"tax_invoice","issueDate":"2024-02-29")"),
                             doc(R"("id":"now","status":"issued","type":"tax_invoice","issueDate":"2024-03-01T10:00")")};
    const HomeFigures f = HomeFigures::of(docs, std::nullopt, period, true, SIGNS, MARCH_15, false, false);
    QCOMPARE(f.months.size(), count);
    QCOMPARE(f.monthly.size(), count);
    // first() and last() may not be called on an empty list, which the zero and negative periods
    // produce.
    if (count > 0) {
        QCOMPARE(f.months.first().toString(), first);
        QCOMPARE(f.months.last().toString(), QString("2024-03"));
    }
    // Without months the period starts with the current month.
    if (period <= 1)
        QCOMPARE(ids(f.inPeriod), QStringList({"now"}));
    else
        QCOMPARE(ids(f.inPeriod), QStringList({"early", "now"}));
}

void TestHomeFigures::income_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<bool>("withVat");
    QTest::addColumn<bool>("patur");
    QTest::addColumn<bool>("sample");
    QTest::addColumn<QString>("march");
    QTest::addColumn<QString>("vat");

    // Subtotal, VAT and total all differ, so the expected number tells which of them was read. The
    // text is a bare list of members, which is why the rows below that extend it start their
    // addition with a comma.
    const QByteArray invoice = R"("status":"issued","type":"tax_invoice","issueDate":"2024-03-05","subtotal":"100","vatTotal":"18","total":"118","paidTotal":"118")";
    QTest::newRow("with VAT: total") << invoice << true << false << false << "118" << "18";
    QTest::newRow("without VAT: subtotal") << invoice << false << false << false << "100" << "18";
    // QByteArray::replace edits in place, so each row changes a copy and the shared invoice stays
    // as it is. Cancelled documents keep their income and VAT; only the draft in the next row
    // loses both.
    QTest::newRow("cancelled counts") << QByteArray(invoice).replace("issued", "cancelled") << true << false << false
                                      << "118" << "18";
    QTest::newRow("draft does not") << QByteArray(invoice).replace("issued", "draft") << true << false << false << "0"
                                    << "0";
    // Leaving the reports takes away the VAT but not the income.
    QTest::newRow("not in reports: income, no VAT") << invoice + R"(,"inReports":false)" << true << false << false
                                                    << "118" << "0";
    QTest::newRow("credit note lowers")
        << QByteArray(R"("status":"issued","type":"credit_note","issueDate":"2024-03-05","subtotal":"50","vatTotal":"9","total":"59")")
        << true << false << false << "-59" << "-9";
    QTest::newRow("type without sign") << QByteArray(invoice).replace("tax_invoice", "unknown") << true << false << false
                                       << "0" << "0";
    // Both amounts are converted: 118 × 3.7 = 436.6 and 18 × 3.7 = 66.6. In the next row no
    // foreign currency is named, so the same rate has no effect.
    QTest::newRow("dollars times rate")
        << invoice + R"(,"currency":"USD","currencyRate":"3.7")" << true << false << false << "436.6" << "66.6";
    QTest::newRow("ILS ignores its rate") << invoice + R"(,"currencyRate":"3.7")" << true << false << false << "118"
                                          << "18";
    // An exempt dealer's income is the money received on receipts, so an invoice adds 0 even
    // though its paidTotal is 118. Its VAT of 18 is still summed.
    QTest::newRow("exempt: invoice adds nothing") << invoice << true << true << false << "0" << "18";
    QTest::newRow("exempt: receipt by paid total")
        << QByteArray(R"("status":"issued","type":"receipt","issueDate":"2024-03-05","total":"0","paidTotal":"500")")
        << true << true << false << "500" << "0";
    // The sample flag brings the exempt dealer back to the signs rule, and the invoice then counts
    // by its subtotal of 100 although withVat is true.
    QTest::newRow("exempt sample: signs, no VAT") << invoice << true << true << true << "100" << "18";
    // An April document has no month to fall into, as the months end with March, but the VAT sum
    // does not stop there and still takes its 18.
    QTest::newRow("after the current month: VAT only")
        << QByteArray(invoice).replace("2024-03-05", "2024-04-02") << true << false << false << "0" << "18";
    QTest::newRow("no issue date: nowhere") << QByteArray(invoice).replace(R"("issueDate":"2024-03-05",)", "") << true
                                            << false << false << "0" << "0";
}

void TestHomeFigures::income()
{
    QFETCH(QByteArray, members);
    QFETCH(bool, withVat);
    QFETCH(bool, patur);
    QFETCH(bool, sample);
    QFETCH(QString, march);
    QFETCH(QString, vat);
    const HomeFigures f = HomeFigures::of({doc(members)}, std::nullopt, 3, withVat, SIGNS, MARCH_15, patur, sample);
    QCOMPARE(f.monthly.last().normalized().toString(), march);
    // Revenue is just the sum of the three months, so whatever misses every month is missing from
    // it too.
    QCOMPARE(f.revenue, f.monthly[0] + f.monthly[1] + f.monthly[2]);
    QCOMPARE(f.vat.normalized().toString(), vat);
    const HomeFigures empty = HomeFigures::of({doc(members)}, std::nullopt, 3, withVat, {}, MARCH_15, patur, sample);
    // Without the sample, an exempt dealer's income comes from paid totals and not from the signs,
    // so emptying the table need not bring it to zero.
    if (!patur || sample)
        QCOMPARE(empty.revenue, Decimal(0)); // no signs, no income by the signs rule
}

// A charge is open when it is issued, of a type that asks for payment, and has something left to
// pay. What is left is openAmount when given, otherwise total less paidTotal: "a" leaves 600,
// "over" would leave -200 and drops out, and "zero" is closed by its openAmount although nothing
// is marked as paid. The cancelled invoice and the receipt never qualify.
void TestHomeFigures::openCharges()
{
    const QList<Doc> docs = {
        doc(R"("id":"a","status":"issued","type":"tax_invoice","total":"1000","paidTotal":"400","dueDate":"2024-02-01")"),
        doc(R"("id":"over","status":"issued","type":"tax_invoice","total":"1000","paidTotal":"1200")"),
        doc(R"("id":"zero","status":"issued","type":"tax_invoice","total":"1000","openAmount":"0")"),
        doc(R"("id":"usd","status":"issued","type":"proforma","total":"10","openAmount":"100","currency":"USD","currencyRate":"3.7","issueDate":"2024-01-10")"),
        doc(R"("id":"cancelled","status":"cancelled","type":"tax_invoice","total":"1000")"),
        doc(R"("id":"receipt","status":"issued","type":"receipt","total":"1000")"),
        doc(R"("id":"dateless","status":"issued","type":"tax_invoice","total":"5")"),
    };
    const HomeFigures f = HomeFigures::of(docs, std::nullopt, 12, true, SIGNS, MARCH_15, false, false);
    QCOMPARE(ids(f.open), QStringList({"a", "usd", "dateless"}));
    // 600 for "a", 100 × 3.7 = 370 for "usd" and 5 for "dateless" make 975; the dollar charge goes
    // by its openAmount, not by its total of 10.
    QCOMPARE(f.openSum, dec("975"));
    // A charge without any date comes first. The dollar proforma has no due date and goes by its
    // issue date of 2024-01-10, ahead of "a", due on 2024-02-01.
    QCOMPARE(ids(f.openByDue()), QStringList({"dateless", "usd", "a"}));
}

void TestHomeFigures::expenseFigures_data()
{
    QTest::addColumn<QByteArrayList>("expenses");
    QTest::addColumn<qint64>("period");
    QTest::addColumn<bool>("sample");
    QTest::addColumn<QString>("monthly"); // "-" when absent
    QTest::addColumn<QString>("claimed");

    const QByteArray march = R"("date":"2024-03-02","total":"118","net":"100","vatClaimed":"18")";
    const QByteArray february = R"("date":"2024-02-10","total":"59","net":"50","vatClaimed":"9")";
    // January has no expense and still gets its 0, so the list has one entry for each month of the
    // period. The claimed VAT is 18 + 9 = 27.
    QTest::newRow("two months") << QByteArrayList{march, february} << qint64(3) << false << "0 50 100" << "27";
    QTest::newRow("sample: none") << QByteArrayList{march} << qint64(3) << true << "-" << "-";
    // A period of 24 months starts in 2022-04 and would cover this date, yet the figures are
    // absent rather than partial: expenses don't reach back as far as documents do.
    QTest::newRow("all thirteen months back: none")
        << QByteArrayList{R"("date":"2023-02-28","total":"1","net":"1","vatClaimed":"1")"} << qint64(24) << false << "-"
        << "-";
    // The claimed VAT goes by the report month, here before the period's first month of 2024-01,
    // while the expense itself still counts in March by its date.
    QTest::newRow("reported before the period: not claimed")
        << QByteArrayList{march + R"(,"reportMonth":"2023-12")"} << qint64(3) << false << "0 0 100" << "0";
    QTest::newRow("blank report month: by its date")
        << QByteArrayList{march + R"(,"reportMonth":"  ")"} << qint64(3) << false << "0 0 100" << "18";
    QTest::newRow("not in reports: not claimed")
        << QByteArrayList{march + R"(,"inReports":false)"} << qint64(3) << false << "0 0 100" << "0";
    QTest::newRow("after the current month: not counted")
        << QByteArrayList{march, R"("date":"2024-04-01","total":"9","net":"9","vatClaimed":"0")"} << qint64(3) << false
        << "0 0 100" << "18";
    // The list of months is present but empty, which differs from the absent "-". The VAT is still
    // claimed, since a period without months starts with the current one.
    QTest::newRow("no months") << QByteArrayList{march} << qint64(0) << false << "" << "18";
}

void TestHomeFigures::expenseFigures()
{
    QFETCH(QByteArrayList, expenses);
    QFETCH(qint64, period);
    QFETCH(bool, sample);
    QFETCH(QString, monthly);
    QFETCH(QString, claimed);
    QList<Expense> list;
    for (const QByteArray &e : expenses)
        list.append(expense(e));
    const HomeFigures f = HomeFigures::of({}, list, period, false, SIGNS, MARCH_15, false, sample);
    // The three figures are present or absent together. Returning here also keeps the code below
    // from dereferencing empty optionals.
    if (monthly == "-") {
        QVERIFY(!f.expMonthly && !f.expTotal && !f.vatClaimed);
        return;
    }
    QVERIFY(f.expMonthly && f.expTotal && f.vatClaimed);
    QCOMPARE(texts(*f.expMonthly), monthly);
    Decimal total;
    for (const Decimal &d : *f.expMonthly)
        total += d;
    QCOMPARE(*f.expTotal, total);
    QCOMPARE(f.vatClaimed->normalized().toString(), claimed);
    // With VAT (or an exempt dealer) the totals count instead of the nets.
    const HomeFigures gross = HomeFigures::of({}, list, period, true, SIGNS, MARCH_15, false, false);
    // Only this row has numbers worked out for the totals: 59 and 118 take the place of the nets
    // 50 and 100.
    if (QByteArray(QTest::currentDataTag()) == "two months")
        QCOMPARE(texts(*gross.expMonthly), QString("0 59 118"));
}

// Days are counted up to 2024-05-31, and the rows sit on both sides of each limit: 05-01 is 30
// days back and still in bucket 1, 04-30 is 31 days and in bucket 2, 04-01 is 60 days and the last
// of bucket 2, 03-31 is 61 days and in bucket 3.
void TestHomeFigures::ageing_data()
{
    QTest::addColumn<QByteArray>("dates");
    QTest::addColumn<int>("bucket");
    QTest::newRow("due today") << QByteArray(R"("dueDate":"2024-05-31")") << 0;
    QTest::newRow("due later") << QByteArray(R"("dueDate":"2024-06-30")") << 0;
    QTest::newRow("30 days") << QByteArray(R"("dueDate":"2024-05-01")") << 1;
    QTest::newRow("31 days") << QByteArray(R"("dueDate":"2024-04-30")") << 2;
    QTest::newRow("60 days") << QByteArray(R"("dueDate":"2024-04-01")") << 2;
    QTest::newRow("61 days") << QByteArray(R"("dueDate":"2024-03-31")") << 3;
    // An empty or unreadable due date hands over to the issue date: 2024-03-01 is 91 days back,
    // and 05-20 in the next row is 11. With neither date usable, the charge counts as not yet due.
    QTest::newRow("empty due: by issue") << QByteArray(R"("dueDate":"","issueDate":"2024-03-01")") << 3;
    QTest::newRow("bad due: by issue") << QByteArray(R"("dueDate":"31/03/2024","issueDate":"2024-05-20T08:00")") << 1;
    QTest::newRow("no date at all") << QByteArray(R"("dueDate":"soon")") << 0;
}

void TestHomeFigures::ageing()
{
    QFETCH(QByteArray, dates);
    QFETCH(int, bucket);
    // The open amount is 100 × 3.5 = 350. The receipt carries the same dates and must add nothing
    // to any bucket, since it is no charge. Both texts end in a comma, so the dates of a row may
    // not be empty.
    const QList<Doc> docs = {
        doc(R"("status":"issued","type":"tax_invoice","openAmount":"100","currency":"USD","currencyRate":"3.5",)" + dates),
        doc(R"("status":"issued","type":"receipt","total":"999",)" + dates),
    };
    const auto buckets = homeAgeing(docs, LocalDate(2024, 5, 31));
    QCOMPARE(buckets.size(), 4);
    QCOMPARE(buckets[0].first, QString("שוטף"));
    QCOMPARE(buckets[1].first, QString("1–30 ימים"));
    QCOMPARE(buckets[2].first, QString("31–60 ימים"));
    QCOMPARE(buckets[3].first, QString("60+ ימים"));
    // Checking all four buckets also shows that the amount is counted once and in no second place.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(buckets[i].second, i == bucket ? Decimal(350) : Decimal(0));
}

void TestHomeFigures::shares()
{
    // Subtotal and total are the same here, so the choice of VAT can't change a result. A null id
    // leaves the clientId member out altogether. The conditional needs its parentheses because +
    // binds tighter than ?:.
    const auto inv = [](const char *id, const char *name, const char *total) {
        return doc(QByteArray(R"("status":"issued","type":"tax_invoice","subtotal":")") + total + R"(","total":")"
                   + total + R"(",)" + (id ? QByteArray(R"("clientId":")") + id + R"(",)" : QByteArray())
                   + R"("clientName":")" + name + R"(")");
    };
    // Seven clients with income, one outweighed by its credit note, two names of one id.
    // Without a client id, one name is one row (the rest row here).
    QList<Doc> docs = {inv("c1", "אחד", "100"), inv("c2", "שתיים", "300"), inv("c3", "שלוש", "300"),
                       inv("c4", "ארבע", "50"),  inv("c5", "חמש", "70"),    inv("c6", "שש", "20"),
                       inv(nullptr, "בלי", "10"), inv(nullptr, "בלי", "5"),  inv("c1", "אחד בע״מ", "40")};
    // The amount stays positive and the sign table turns it negative: c4 ends at 50 - 80 = -30.
    Doc credit = inv("c4", "ארבע", "80");
    credit.type = "credit_note";
    docs.append(credit);
    const HomeShares s = HomeShares::of(docs, SIGNS, true, false);
    // Six clients and one row for the rest. Clients are told apart by id and name together, so c1
    // appears twice, with 100 and with 40.
    QCOMPARE(s.rows.size(), 7);
    QCOMPARE(s.rows[0], (HomeShare{QString("c2"), "שתיים", Decimal(300)}));
    QCOMPARE(s.rows[1].id, std::optional<QString>("c3")); // equal values keep their first appearance
    QCOMPARE(s.rows[2].id, std::optional<QString>("c1"));
    QCOMPARE(s.rows[4], (HomeShare{QString("c1"), "אחד בע״מ", Decimal(40)})); // another name, another row
    QCOMPARE(s.rows[5], (HomeShare{QString("c6"), "שש", Decimal(20)}));
    // The number in the label is how many clients were folded in: one, the name without an id,
    // with 10 + 5 = 15. The row itself carries no id.
    QCOMPARE(s.rows[6], (HomeShare{std::nullopt, "שאר הלקוחות (1)", Decimal(15)}));
    // 300 + 300 + 100 + 70 + 40 + 20 + 15 = 845. The -30 of c4 is left out of the total as well as
    // the rows, so the rows add up to the total.
    QCOMPARE(s.total, Decimal(845));
    QCOMPARE(s.max, Decimal(300));
    QVERIFY(!s.isEmpty);

    const HomeShares received = HomeShares::of(docs, SIGNS, true, true);
    QVERIFY(received.isEmpty); // invoices add nothing to an exempt dealer
    // With no rows the maximum is 1 and not 0, so that dividing a value by it stays defined.
    QCOMPARE(received.max, Decimal(1));
    QCOMPARE(received.total, Decimal(0));
    // The same flags as above, now with a receipt: its paidTotal counts, although the sign of a
    // receipt is 0.
    Doc receipt = doc(R"("status":"issued","type":"receipt","paidTotal":"40","clientId":"c9","clientName":"ט")");
    const HomeShares paid = HomeShares::of({receipt}, SIGNS, true, true);
    QCOMPARE(paid.rows, QList<HomeShare>({HomeShare{QString("c9"), "ט", Decimal(40)}}));

    // Equal values across the sixth row keep their first appearance, whatever
    // the types between them; the rest row sums those left out.
    QList<Doc> even;
    // Nine clients, each with an invoice followed at once by a credit note of 20: e2 ends at 90 -
    // 20 = 70 and the others at 60 - 20 = 40. Eight equal values compete for the five places left
    // after e2.
    for (int i = 0; i < 9; ++i) {
        const QByteArray id = "e" + QByteArray::number(i);
        even.append(inv(id.constData(), id.constData(), i == 2 ? "90" : "60"));
        Doc credit = inv(id.constData(), id.constData(), "20");
        credit.type = "credit_note";
        even.append(credit);
    }
    const HomeShares cut = HomeShares::of(even, SIGNS, true, false);
    QStringList ranked;
    for (const HomeShare &h : cut.rows)
        ranked.append(h.id.value_or(QStringLiteral("-")));
    QCOMPARE(ranked, (QStringList{"e2", "e0", "e1", "e3", "e4", "e5", "-"}));
    QCOMPARE(cut.rows[0].value, Decimal(70));
    // e6, e7 and e8 are left over, 3 × 40 = 120; with 70 and five times 40 above them the total is
    // 390.
    QCOMPARE(cut.rows[6], (HomeShare{std::nullopt, "שאר הלקוחות (3)", Decimal(120)}));
    QCOMPARE(cut.total, Decimal(390));
}

void TestHomeFigures::dueTotals_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("late");
    QTest::newRow("part paid, due yesterday")
        << QByteArray(R"("status":"issued","type":"tax_invoice","total":"1000","paidTotal":"400","dueDate":"2024-05-09")")
        << "600" << "600";
    // An overpaid invoice counts as 0; the surplus of 200 is not taken off the sum.
    QTest::newRow("over paid") << QByteArray(R"("status":"issued","type":"tax_invoice","total":"1000","paidTotal":"1200")")
                               << "0" << "0";
    // A charge turns late on the day after its due date, so one due on the pinned day of
    // 2024-05-10 is in the sum only.
    QTest::newRow("due today: not late")
        << QByteArray(R"("status":"issued","type":"proforma","total":"10","dueDate":"2024-05-10")") << "10" << "0";
    QTest::newRow("no due date, issued before: late")
        << QByteArray(R"("status":"issued","type":"tax_invoice","total":"10","issueDate":"2024-05-01")") << "10" << "10";
    QTest::newRow("unreadable due date: by issue date")
        << QByteArray(R"("status":"issued","type":"tax_invoice","total":"10","dueDate":"x","issueDate":"2024-05-01")")
        << "10" << "10";
    // Without a date nothing can be late, but the amount is still owed and stays in the sum. The
    // dollar row below is dateless too, so its 370 isn't late either.
    QTest::newRow("no date: sum only") << QByteArray(R"("status":"issued","type":"tax_invoice","total":"10")") << "10"
                                       << "0";
    QTest::newRow("dollars") << QByteArray(R"("status":"issued","type":"tax_invoice","openAmount":"100","currency":"USD","currencyRate":"3.7")")
                             << "370" << "0";
    QTest::newRow("receipt") << QByteArray(R"("status":"issued","type":"receipt","total":"10","dueDate":"2024-01-01")")
                             << "0" << "0";
    QTest::newRow("draft") << QByteArray(R"("status":"draft","type":"tax_invoice","total":"10","dueDate":"2024-01-01")")
                           << "0" << "0";
}

void TestHomeFigures::dueTotals()
{
    QFETCH(QByteArray, members);
    QFETCH(QString, sum);
    QFETCH(QString, late);
    // The leading :: is needed: inside the class the plain name finds this test method, which
    // hides the free function.
    const DueTotals t = ::dueTotals({doc(members)}, LocalDate(2024, 5, 10));
    QCOMPARE(t.sum.normalized().toString(), sum);
    QCOMPARE(t.late.normalized().toString(), late);
    QCOMPARE(::dueTotals({}, LocalDate(2024, 5, 10)), (DueTotals{0, 0}));
}

void TestHomeFigures::orders()
{
    const QList<Doc> docs = {doc(R"("id":"A","dueDate":"2024-06-01")"), doc(R"("id":"B")"),
                             doc(R"("id":"C","issueDate":"2024-05-20")"), doc(R"("id":"D","dueDate":"2024-06-01")"),
                             doc(R"("id":"E","dueDate":"not a date","issueDate":"2000-01-01")")};
    // B has no date and leads, C goes by its issue date, and A and D share a due date and keep
    // their order in the list. E shows that an unreadable due date isn't replaced here as it is in
    // dueTotals: its issue date in 2000 would have put it ahead of C, but it comes last.
    QCOMPARE(ids(dueOrder(docs)), QStringList({"B", "C", "A", "D", "E"}));

    const auto supplier = [](const char *name, qint64 net) {
        Supplier s;
        s.name = name;
        s.net = net;
        return s;
    };
    // Largest net first; a and c are equal and keep their given order, and a negative net goes to
    // the end.
    const QList<Supplier> sorted =
        supplierOrder({supplier("a", 100), supplier("b", 250), supplier("c", 100), supplier("d", -20)});
    QStringList names;
    for (const Supplier &s : sorted)
        names.append(s.name);
    QCOMPARE(names, QStringList({"b", "a", "c", "d"}));
}

void TestHomeFigures::sampleOn()
{
    Business off;
    off.sampleOff = true;
    const QList<Doc> drafts = {doc(R"("status":"draft")")};
    // A list not yet loaded is not an empty one: the sample waits until the documents are known.
    QVERIFY(!Sample::on(std::nullopt, std::nullopt));
    QVERIFY(!Sample::on(std::nullopt, Business()));
    QVERIFY(Sample::on(QList<Doc>(), Business()));
    QVERIFY(!Sample::on(QList<Doc>(), off));
    // Drafts alone don't end the sample, and a missing business doesn't prevent it. In the next
    // check a cancelled document does end it, as it was issued once.
    QVERIFY(Sample::on(drafts, std::nullopt));
    QVERIFY(!Sample::on(QList<Doc>({doc(R"("status":"draft")"), doc(R"("status":"cancelled")")}), std::nullopt));
}

void TestHomeFigures::sampleDocs()
{
    // Pinned to the evening of 2024-03-09 UTC: already the 10th in Israel.
    pinCurrentInstant(QDateTime(QDate(2024, 3, 9), QTime(23, 0), QTimeZone::utc()));
    // Called without a date, so the sample counts from the pinned instant. 23:00 UTC is 01:00 of
    // the next day in Israel, and the dates below are counted from 2024-03-10; taking the UTC day
    // would move them all by one.
    const QList<Doc> docs = Sample::docs();
    QCOMPARE(docs.size(), 18);
    QCOMPARE(docs[0].id, QString("sample-d1"));
    // Two days before the 10th, and the due date is 30 days after it.
    QCOMPARE(docs[0].issueDate, std::optional<QString>("2024-03-08"));
    QCOMPARE(docs[0].dueDate, std::optional<QString>("2024-04-09"));
    // Numbers fall as the list goes on, from 10018 here to 10001 for the last of the 18, so the
    // newest comes first.
    QCOMPARE(docs[0].number, std::optional<qint64>(10018));
    // This one is already late: issued 28 days before the 10th and due 12 days before it. VAT is
    // 18% of 2900, which is 522, and the whole 3422 is still open.
    QCOMPARE(docs[5].issueDate, std::optional<QString>("2024-02-11"));
    QCOMPARE(docs[5].dueDate, std::optional<QString>("2024-02-27"));
    QCOMPARE(docs[5].subtotal, Decimal(2900));
    QCOMPARE(docs[5].vatTotal, Decimal(522));
    QCOMPARE(docs[5].openAmount, std::optional<Decimal>(3422));
    QCOMPARE(docs[9].issueDate, std::optional<QString>("2023-12-06"));
    QCOMPARE(docs[9].dueDate, std::optional<QString>("2024-03-10"));
    QCOMPARE(docs[9].total, Decimal(4838));
    QCOMPARE(docs[17].number, std::optional<qint64>(10001));
    QCOMPARE(docs[17].total, Decimal(4956));
    // The two parts are rounded so that they still add up to the total: 1813.56 + 326.44 = 2140.
    QCOMPARE(docs[1].subtotal, dec("1813.56"));
    QCOMPARE(docs[1].vatTotal, dec("326.44"));
    QCOMPARE(docs[2].type, QString("receipt"));
    QCOMPARE(docs[2].total, Decimal(0));
    QCOMPARE(docs[2].paidTotal, Decimal(1180));
    QCOMPARE(docs[2].dueDate, std::nullopt);
    // Nothing is marked as paid here, so the explicit openAmount of 0 is what keeps this document
    // out of the open charges.
    QCOMPARE(docs[3].paidTotal, Decimal(0));
    QCOMPARE(docs[3].openAmount, std::optional<Decimal>(0));
    QCOMPARE(docs[6].typeName, QString("חשבונית מס - קבלה"));
    QSet<QString> names;
    for (const Doc &d : docs) {
        QCOMPARE(d.status, QString("issued"));
        QVERIFY(!d.clientName.isEmpty());
        names.insert(d.clientName);
    }
    QCOMPARE(names.size(), 5);
    // The sample feeds the figures: four unpaid invoices are open.
    const HomeFigures f = HomeFigures::of(docs, std::nullopt, 12, true, SIGNS, LocalDate(2024, 3, 10), false, true);
    QCOMPARE(f.openSum, Decimal(708 + 2140 + 4956 + 3422));
    // Also read from the pinned clock: the first day of the earliest month in a year that ends
    // with March 2024.
    QCOMPARE(homeExpensesFrom(), QString("2023-04-01"));
}


void TestHomeFigures::boardAsTheFigures_data()
{
    QTest::addColumn<qint64>("period");
    QTest::addColumn<bool>("withVat");
    QTest::addColumn<bool>("patur");
    QTest::addColumn<bool>("sample");
    QTest::addColumn<qsizetype>("dueRows");
    QTest::newRow("a year before VAT") << qint64(12) << false << false << false << qsizetype(6);
    QTest::newRow("three months with VAT") << qint64(3) << true << false << false << qsizetype(6);
    QTest::newRow("exempt dealer") << qint64(12) << true << true << false << qsizetype(6);
    QTest::newRow("the sample") << qint64(6) << false << false << true << qsizetype(6);
    // Asks for more rows than there are open charges; the board has to return what it has, just as
    // mid() cuts its length to the end of the list. The next row covers the other end, with none
    // at all.
    QTest::newRow("more due rows than open") << qint64(1) << false << false << false << qsizetype(100);
    QTest::newRow("no due rows") << qint64(12) << false << false << false << qsizetype(0);
}

// The home screen draws the board: its figures are those of HomeFigures, homeAgeing,
// openByDue and HomeShares over the same documents.
void TestHomeFigures::boardAsTheFigures()
{
    QFETCH(qint64, period);
    QFETCH(bool, withVat);
    QFETCH(bool, patur);
    QFETCH(bool, sample);
    QFETCH(qsizetype, dueRows);
    QList<Doc> docs = Sample::docs(MARCH_15);
    // Ties of due dates, dateless and foreign ones, receipts and a credit note.
    docs.append(doc(R"("id":"x1","status":"issued","type":"tax_invoice","total":"50","subtotal":"42","issueDate":"2024-03-01","dueDate":"2024-03-20","clientId":"c1","clientName":"א")"));
    // Same due date as x1, so the board has to break the tie as openByDue does. Together with the
    // credit note x6, client c1 comes to 50 + 70 - 30 = 90 by totals and 42 + 60 - 25 = 77 by
    // subtotals.
    docs.append(doc(R"("id":"x2","status":"issued","type":"tax_invoice","total":"70","subtotal":"60","issueDate":"2024-03-02","dueDate":"2024-03-20","clientId":"c1","clientName":"א")"));
    docs.append(doc(R"("id":"x3","status":"issued","type":"tax_invoice","total":"5")"));
    // The total of 10 differs from the openAmount on purpose: reading the wrong one would give 37
    // instead of 370.
    docs.append(doc(R"("id":"x4","status":"issued","type":"proforma","total":"10","openAmount":"100","currency":"USD","currencyRate":"3.7","issueDate":"2024-01-10")"));
    docs.append(doc(R"("id":"x5","status":"issued","type":"receipt","paidTotal":"40","issueDate":"2024-02-10","clientId":"c2","clientName":"ב")"));
    docs.append(doc(R"("id":"x6","status":"issued","type":"credit_note","total":"30","subtotal":"25","issueDate":"2024-03-05","clientId":"c1","clientName":"א")"));
    const QList<Expense> expenses = {expense(R"("date":"2024-03-02","total":"118","net":"100","vatClaimed":"18")")};

    // An exempt dealer's shares are asked for without VAT whatever the user chose, and by money
    // received, which is the last argument below.
    const bool sharesVat = withVat && !patur;
    const HomeBoard b = HomeBoard::of(docs, period, withVat, SIGNS, MARCH_15, patur, sample, dueRows, sharesVat, patur);
    const std::optional<HomeExpenses> x = HomeExpenses::of(expenses, period, withVat, MARCH_15, patur, sample);
    const HomeFigures f = HomeFigures::of(docs, expenses, period, withVat, SIGNS, MARCH_15, patur, sample);
    QCOMPARE(b.months, f.months);
    QCOMPARE(b.monthly, f.monthly);
    QCOMPARE(b.revenue, f.revenue);
    QCOMPARE(b.vat, f.vat);
    QCOMPARE(b.openCount, f.open.size());
    QCOMPARE(b.openSum, f.openSum);
    // The expenses are absent for the sample, and then both ways of computing them must agree on
    // that before anything is dereferenced.
    QCOMPARE(x.has_value(), f.expTotal.has_value());
    if (x) {
        QCOMPARE(x->monthly, *f.expMonthly);
        QCOMPARE(x->total, *f.expTotal);
        QCOMPARE(x->claimed, *f.vatClaimed);
    }
    QCOMPARE(b.ageing, homeAgeing(f.open, MARCH_15));
    // The board keeps only the first dueRows charges, yet its count, sum and ageing above must
    // cover all the open ones.
    QCOMPARE(ids(b.due), ids(f.openByDue().mid(0, dueRows)));
    // The shares cover only the documents of the chosen period, unlike the open charges, which are
    // not cut by it.
    QCOMPARE(b.shares, HomeShares::of(f.inPeriod, SIGNS, sharesVat, patur));
}

void TestHomeFigures::boardOfOtherChoices_data()
{
    QTest::addColumn<qint64>("period");
    QTest::addColumn<bool>("withVat");
    QTest::addColumn<bool>("patur");
    QTest::addColumn<int>("days");
    QTest::newRow("three months with VAT") << qint64(3) << true << false << 0;
    QTest::newRow("an exempt dealer's year") << qint64(12) << false << true << 0;
    QTest::newRow("the same choices a month later") << qint64(12) << false << false << 31;
    QTest::newRow("one month, two months later") << qint64(1) << true << false << 62;
}

// Other choices of the overview over the list a board was worked out for (the
// page redrawn as the user picks months or VAT): the board is the one worked
// out afresh, its open charges aged on the new day, and what depends on no
// choice is the board's kept one, not read from the list again.
void TestHomeFigures::boardOfOtherChoices()
{
    QFETCH(qint64, period);
    QFETCH(bool, withVat);
    QFETCH(bool, patur);
    QFETCH(int, days);
    QList<Doc> docs = Sample::docs(MARCH_15);
    docs.append(doc(R"("id":"x1","status":"issued","type":"tax_invoice","total":"50","subtotal":"42","issueDate":"2024-01-01","dueDate":"2024-03-20","clientId":"c1","clientName":"א")"));
    docs.append(doc(R"("id":"x2","status":"issued","type":"proforma","total":"10","openAmount":"100","currency":"USD","currencyRate":"3.7","issueDate":"2023-11-10")"));
    docs.append(doc(R"("id":"x3","status":"issued","type":"receipt","paidTotal":"40","issueDate":"2024-02-10","clientId":"c2","clientName":"ב")"));
    // The starting board: a year, without VAT, on 2024-03-15. Each data row differs from it in at
    // least one choice or in the day.
    const HomeBoardFor first = HomeBoardFor::of(docs, 12, false, SIGNS, MARCH_15, false, false);
    const LocalDate day = MARCH_15.plusDays(days);
    // Built on top of the first board, while fresh is computed from nothing. The documents must be
    // the same list in all three calls, because the parts taken over from first hold only for the
    // list they were read from.
    const HomeBoardFor other = HomeBoardFor::of(docs, period, withVat, SIGNS, day, patur, false, &first);
    const HomeBoardFor fresh = HomeBoardFor::of(docs, period, withVat, SIGNS, day, patur, false);
    QCOMPARE(other.board, fresh.board);
    // The board has to answer for the new choices and the new day, not for those of the board it
    // was built from.
    QVERIFY(other.serves(docs, period, withVat, SIGNS, day, patur, false));
    QCOMPARE(other.newest, fresh.newest);
    QCOMPARE(other.open.sum, fresh.open.sum);
    QCOMPARE(ids(other.open.due), ids(fresh.open.due));
    // isSharedWith is true only when both lists use the same block of memory, so equal contents
    // aren't enough. A rebuilt list, or a write that detaches the copy, would fail here even with
    // the right values.
    QVERIFY(other.open.each.isSharedWith(first.open.each));
    QVERIFY(other.newest.isSharedWith(first.newest));
    // x1 is due on 2024-03-20, so it isn't late on the first day, but it is 26 days late on 04-15
    // and 57 days late on 05-16. As time passes charges only leave the first bucket, so the ageing
    // must differ.
    if (days > 0)
        QVERIFY(other.board.ageing != first.board.ageing);
}

PELVO_TEST_GUILESS_MAIN(TestHomeFigures)
#include "tst_homefigures.moc"
