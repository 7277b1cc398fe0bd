// The client overview's figures: chart months across the year boundary, income by
// the type signs or (exempt dealer) by receipts, money received, the open
// documents, and the client's share and rank among all clients.

#include "Core/Json.h"
#include "Core/ui/clients/ClientOverviewLogic.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

// The text must hold a JSON object, since the result of asObj() is dereferenced with no check;
// fields a row leaves out are left to what Doc::of makes of them.
Doc doc(const QByteArray &json)
{
    return Doc::of(*JsonParser::parse(json).asObj());
}

// The sign each type's total takes in income: an invoice of 100 adds 100, a credit note of 30
// takes 30 away, a receipt adds nothing. Quote and proforma have no entry, and rows below rely on
// that, so adding them here would change what those rows test.
QHash<QString, int> signs()
{
    return {{QStringLiteral("tax_invoice"), 1},
            {QStringLiteral("receipt"), 0},
            {QStringLiteral("tax_receipt"), 1},
            {QStringLiteral("credit_invoice"), -1}};
}

// Decimals are normalized before printing so that a row can give a figure in one spelling, such as
// "370" for 100 × 3.7, whatever scale the arithmetic left.
QStringList texts(const QList<Decimal> &values)
{
    QStringList out;
    for (const Decimal &d : values)
        out.append(d.normalized().toString());
    return out;
}

QStringList monthTexts(const QList<YearMonth> &months)
{
    QStringList out;
    for (const YearMonth &m : months)
        out.append(m.toString());
    return out;
}

} // namespace

// Qt Test runs each test once for every row of the slot with the same name plus _data. The current
// date is an argument throughout, so no result depends on the day the tests run.
class TstClientOverview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void months_data();
    void months();
    void monthFigures_data();
    void monthFigures();
    void openDocuments();
    void share_data();
    void share();
};

// The window ends with the month of the given date and reaches back count - 1 months: twelve from
// March 2025 start at April 2024.
void TstClientOverview::months_data()
{
    QTest::addColumn<LocalDate>("now");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("march") << LocalDate(2025, 3, 15) << 12 << "2024-04" << "2025-03";
    // Day 31 is deliberate: stepping back by months has to work from the month alone, as February
    // and other months on the way have no such day.
    QTest::newRow("january crosses the year") << LocalDate(2025, 1, 31) << 12 << "2024-02" << "2025-01";
    QTest::newRow("one month") << LocalDate(2025, 12, 1) << 1 << "2025-12" << "2025-12";
    QTest::newRow("none") << LocalDate(2025, 3, 15) << 0 << "" << "";
}

void TstClientOverview::months()
{
    QFETCH(LocalDate, now);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // With no documents the three lists must still have one entry per month, because a month's
    // income and receipts are found by its index in months.
    const auto f = ClientOverviewFigures::of({}, signs(), now, count, false);
    QCOMPARE(f.months.size(), count);
    QCOMPARE(f.income.size(), count);
    QCOMPARE(f.receipts.size(), count);
    const QStringList names = monthTexts(f.months);
    // value(0) gives an empty string on an empty list, which matches the row of no months; last()
    // needs an entry, hence the check on the next line.
    QCOMPARE(names.value(0), first);
    QCOMPARE(names.isEmpty() ? QString() : names.last(), last);
    QVERIFY(!f.hasIssued);
}

// One document in February 2025 (or around it); the figures of that month.
void TstClientOverview::monthFigures_data()
{
    QTest::addColumn<QByteArray>("json");
    // When true, income is taken from receipts and the type signs are set aside.
    QTest::addColumn<bool>("patur");
    QTest::addColumn<QString>("income");
    QTest::addColumn<QString>("receipts");

    // What an invoice was paid came in by its receipts, which count it.
    QTest::newRow("issued invoice") << QByteArray(R"({"type":"tax_invoice","status":"issued","issueDate":"2025-02-28","total":"100","paidTotal":"40"})")
                                    << false << "100" << "0";
    QTest::newRow("issued receipt received") << QByteArray(R"({"type":"receipt","status":"issued","issueDate":"2025-02-10","total":"40","paidTotal":"40"})")
                                             << false << "0" << "40";
    // Two rules meet here: proforma has no sign, so no income, and its paidTotal of 100 is not
    // money received either.
    QTest::newRow("proforma paid brings nothing received")
        << QByteArray(R"({"type":"proforma","status":"issued","issueDate":"2025-02-10","total":"100","paidTotal":"100"})")
        << false << "0" << "0";
    // 23:59 at +02:00 is already 00:59 on March 1 at +03:00, so converting the time could move the
    // 5 into March; the month must come from the date as written.
    QTest::newRow("last day still its month, time zone or not")
        << QByteArray(R"({"type":"tax_invoice","status":"issued","issueDate":"2025-02-28T23:59:00+02:00","total":"5"})")
        << false << "5" << "0";
    QTest::newRow("draft brings nothing") << QByteArray(R"({"type":"tax_invoice","status":"draft","issueDate":"2025-02-10","total":"100","paidTotal":"100"})")
                                          << false << "0" << "0";
    QTest::newRow("cancelled invoice counts with its sign")
        << QByteArray(R"({"type":"tax_invoice","status":"cancelled","issueDate":"2025-02-10","total":"100","paidTotal":"100"})")
        << false << "100" << "0";
    QTest::newRow("credit note lowers income") << QByteArray(R"({"type":"credit_invoice","status":"issued","issueDate":"2025-02-10","total":"30"})")
                                               << false << "-30" << "0";
    QTest::newRow("type missing from the signs") << QByteArray(R"({"type":"quote","status":"issued","issueDate":"2025-02-10","total":"30"})")
                                                 << false << "0" << "0";
    QTest::newRow("dollars at the rate") << QByteArray(R"({"type":"tax_invoice","status":"issued","issueDate":"2025-02-10","total":"100","currency":"USD","currencyRate":"3.7","paidTotal":"10"})")
                                         << false << "370" << "0";
    QTest::newRow("dollar receipt at the rate") << QByteArray(R"({"type":"receipt","status":"issued","issueDate":"2025-02-10","total":"10","currency":"USD","currencyRate":"3.7","paidTotal":"10"})")
                                                << false << "0" << "37";
    QTest::newRow("shekels ignore a rate") << QByteArray(R"({"type":"tax_invoice","status":"issued","issueDate":"2025-02-10","total":"100","currency":"ILS","currencyRate":"3.7"})")
                                           << false << "100" << "0";
    // The same invoice would bring 100 by its sign if the flag were false.
    QTest::newRow("exempt dealer: invoice brings nothing")
        << QByteArray(R"({"type":"tax_invoice","status":"issued","issueDate":"2025-02-10","total":"100","paidTotal":"100"})")
        << true << "0" << "0";
    QTest::newRow("exempt dealer: cancelled receipt counts")
        << QByteArray(R"({"type":"receipt","status":"cancelled","issueDate":"2025-02-10","total":"80","paidTotal":"80"})")
        << true << "80" << "80";
    QTest::newRow("issued tax receipt received") << QByteArray(R"({"type":"tax_receipt","status":"issued","issueDate":"2025-02-10","total":"50","paidTotal":"50"})")
                                                 << false << "50" << "50";
    // Cancelling affects the two figures differently: the sign still counts the 50 as income,
    // while the money is no longer received.
    QTest::newRow("cancelled tax receipt not received")
        << QByteArray(R"({"type":"tax_receipt","status":"cancelled","issueDate":"2025-02-10","total":"50","paidTotal":"50"})")
        << false << "50" << "0";
}

void TstClientOverview::monthFigures()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, patur);
    QFETCH(QString, income);
    QFETCH(QString, receipts);
    // Twelve months up to March 2025 put April 2024 at index 0, February 2025 at 10 and March at
    // 11, so index 10 is the month the rows describe.
    const auto f = ClientOverviewFigures::of({doc(json)}, signs(), LocalDate(2025, 3, 15), 12, patur);
    QCOMPARE(texts(f.income).value(10), income);
    QCOMPARE(texts(f.receipts).value(10), receipts);
    // Every other month stays empty.
    QCOMPARE(texts(f.income).count(QStringLiteral("0")), income == u"0" ? 12 : 11);
}

void TstClientOverview::openDocuments()
{
    // None of these has an issue date, so being open does not depend on the chart's months. Fully
    // paid "a" has nothing left, but in "b" the given openAmount of 120 wins over 500 - 500. "c"
    // has 400 left; "f" is overpaid, 100 - 300, and is not open.
    const QList<Doc> docs{
        doc(R"({"id":"a","type":"proforma","status":"issued","total":"500","paidTotal":"500"})"),
        doc(R"({"id":"b","type":"proforma","status":"issued","total":"500","paidTotal":"500","openAmount":"120"})"),
        doc(R"({"id":"c","type":"tax_invoice","status":"issued","total":"500","paidTotal":"100"})"),
        doc(R"({"id":"d","type":"tax_invoice","status":"draft","total":"500"})"),
        doc(R"({"id":"e","type":"receipt","status":"issued","total":"500"})"),
        doc(R"({"id":"f","type":"tax_invoice","status":"issued","total":"100","paidTotal":"300"})"),
    };
    const auto f = ClientOverviewFigures::of(docs, signs(), LocalDate(2025, 3, 15), 12, false);
    QStringList ids;
    for (const Doc &d : f.open)
        ids.append(d.id);
    QCOMPARE(ids, (QStringList{"b", "c"}));
    QVERIFY(f.hasIssued);
    // The draft "d" alone does not count as issued.
    QVERIFY(!ClientOverviewFigures::of({docs[3]}, signs(), LocalDate(2025, 3, 15), 12, false).hasIssued);
}

void TstClientOverview::share_data()
{
    QTest::addColumn<QList<QByteArray>>("docs");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("total");
    // Ranks start at 1; 0 means the client is not among those ranked, whose number is in count.
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("percent");

    const auto inv = [](const char *client, const char *date, const char *total,
                        const char *type = "tax_invoice") -> QByteArray {
        return QByteArray(R"({"type":")") + type + R"(","status":"issued","clientId":")" + client
               + R"(","issueDate":")" + date + R"(","total":")" + total + R"("})";
    };
    const QList<QByteArray> three{inv("x", "2024-04-01", "300"), inv("y", "2025-03-02", "100"),
                                  inv("z", "2024-12-10", "600")};
    QTest::newRow("second of three") << three << "x" << "300" << "1000" << 2 << 3 << 30.0;
    QTest::newRow("window starts on the first of the month eleven back")
        << QList<QByteArray>{inv("x", "2024-03-31", "300"), inv("y", "2024-04-01", "100")} << "x" << "0" << "100"
        << 0 << 1 << 0.0;
    // The quote of 0 earns nothing but makes "a" the first client met, so it ranks above "b"
    // although b's 50 comes before a's.
    QTest::newRow("equal totals: met first ranks higher")
        << QList<QByteArray>{inv("a", "2025-01-01", "0", "quote"), inv("b", "2025-01-02", "50"),
                             inv("a", "2025-01-03", "50")}
        << "a" << "50" << "100" << 1 << 2 << 50.0;
    // 100 - 150 leaves "a" at -50, shown as 0 and unranked; the total stays 80, not 30.
    QTest::newRow("negative total left out")
        << QList<QByteArray>{inv("a", "2025-01-01", "100"), inv("a", "2025-01-02", "150", "credit_invoice"),
                             inv("b", "2025-01-02", "80")}
        << "a" << "0" << "80" << 0 << 1 << 0.0;
    QTest::newRow("nobody earns: no division") << QList<QByteArray>{} << "a" << "0" << "0" << 0 << 0 << 0.0;
}

void TstClientOverview::share()
{
    QFETCH(QList<QByteArray>, docs);
    QFETCH(QString, client);
    QFETCH(QString, amount);
    QFETCH(QString, total);
    QFETCH(int, rank);
    QFETCH(int, count);
    QFETCH(double, percent);
    QList<Doc> list;
    // Order matters here, since equal totals are ranked by it.
    for (const QByteArray &json : docs)
        list.append(doc(json));
    const ClientShare s = ClientShare::of(list, client, signs(), LocalDate(2025, 3, 15), false);
    QCOMPARE(s.amount.normalized().toString(), amount);
    QCOMPARE(s.total.normalized().toString(), total);
    QCOMPARE(s.rank, rank);
    QCOMPARE(s.count, count);
    // QCOMPARE allows doubles a tiny relative error, but an expected 0.0 must be met exactly.
    QCOMPARE(s.percent(), percent);
}

PELVO_TEST_APPLESS_MAIN(TstClientOverview)
#include "tst_clientoverview.moc"
