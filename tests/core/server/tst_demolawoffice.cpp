// The demo's law office over real sockets: a case's fee paid less the tax the
// client withheld at source keeps that tax on its receipt, pays the fee in full and
// counts in the period's advances report, as the office's seeded receipts do; the
// first business's report counts only what its own receipts record. A receipt
// issued for named tax invoices, the office's or the studio's, is covered by them:
// only the rest of its money waits for a tax invoice. The office cancels a receipt
// by a minus receipt, and what the receipt paid is owed again. A percent case's bill
// takes its percent of the compensation received (or the agreement's minimum), with VAT.
// A receipt's money that no tax invoice took waits for one, alike on the receipt, its
// payment rows and its client's money on account, until a tax invoice made from it takes it.
#include "tests/core/server/DemoSession.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoLinks.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoService.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using LawAnswer = DemoAnswer;

// 28 December 2026 in the morning: December is the month under way, November the last.
const QDateTime LAW_DAY(QDate(2026, 12, 28), QTime(8, 0), Qt::UTC);

// The demo signed in on the business given; its cookie stays in the manager's jar.
class LawSession : public DemoSession
{
public:
    bool start(const char *business = DemoService::LAW_BUSINESS) { return DemoSession::start(QString::fromLatin1(business)); }

    QJsonObject advance(const QString &from, const QString &to)
    {
        return call("GET", "/api/reports/advance?from=" + from.toUtf8() + "&to=" + to.toUtf8()).json;
    }

    QJsonObject document(const QString &id)
    {
        return call("GET", "/api/documents/" + id.toUtf8()).json;
    }
};

// The agorot of a document's payment rows of a method.
qint64 paidBy(const QJsonObject &detail, const char *method)
{
    qint64 sum = 0;
    for (const QJsonValue &p : detail.value("payments").toArray()) {
        if (p.toObject().value("methodKey").toString() == QLatin1String(method))
            sum += demoAgorot(p.toObject().value("amount"));
    }
    return sum;
}

// The advance a report asks for at its rate: its share of the turnover less what was withheld.
qint64 dueOf(const QJsonObject &report)
{
    const qint64 advance = qint64(std::llround(double(demoAgorot(report.value("turnover")))
                                               * report.value("rate").toString().toDouble() / 100));
    return std::max<qint64>(0, advance - demoAgorot(report.value("withheld")));
}

// A client's money on account (its receipts' money no document took), as the clients
// list shows it: its open total less its general balance.
qint64 clientOnAccount(LawSession &s, const QString &client)
{
    for (const QJsonValue &v : s.call("GET", "/api/clients").json.value("clients").toArray()) {
        const QJsonObject c = v.toObject();
        if (c.value("id").toString() == client && c.contains("generalTotal"))
            return demoAgorot(c.value("openTotal")) - demoAgorot(c.value("generalTotal"));
    }
    return -1;
}

// Per payment row, the numbers of the tax invoices that cover it joined by "+", or "" when none does.
QStringList coverOf(const QJsonObject &detail)
{
    QStringList out;
    for (const QJsonValue &v : detail.value("payments").toArray()) {
        const QJsonObject p = v.toObject();
        QStringList numbers;
        for (const QJsonValue &by : p.value("invoicedBy").toArray())
            numbers.append(by.toObject().value("number").toString());
        out.append(p.value("covered").toBool() ? numbers.join(u'+') : QString());
    }
    return out;
}

} // namespace

class TestDemoLawOffice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { DemoCalendar::set(LAW_DAY); }
    void cleanupTestCase() { DemoCalendar::clear(); }
    void withheldTaxCountsOnItsPeriod_data();
    void withheldTaxCountsOnItsPeriod();
    void withholdingTheSheetCannotTakeIsRefused_data();
    void withholdingTheSheetCannotTakeIsRefused();
    void seededReceiptsRecordWhatWasWithheld_data();
    void seededReceiptsRecordWhatWasWithheld();
    void receiptForNamedInvoicesIsCoveredByThem_data();
    void receiptForNamedInvoicesIsCoveredByThem();
    void minusReceiptGivesBackWhatTheReceiptPaid_data();
    void minusReceiptGivesBackWhatTheReceiptPaid();
    void percentCaseBillsItsShareOfTheCompensation_data();
    void percentCaseBillsItsShareOfTheCompensation();
    void receiptMoneyWaitsForATaxInvoiceAlike_data();
    void receiptMoneyWaitsForATaxInvoiceAlike();
    void compensationFeeIsTakenOnce_data();
    void compensationFeeIsTakenOnce();
    void taxInvoiceReceiptHasNoMoneyToLink();
    void hourlyFeesToBillAreTheOpenHours();
    void clockStopsAtTheTimeTyped_data();
    void clockStopsAtTheTimeTyped();
};

void TestDemoLawOffice::withheldTaxCountsOnItsPeriod_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("withholding"); // as the sheet sends it; empty: left out
    QTest::addColumn<QString>("issueDate");
    QTest::addColumn<QString>("undo"); // then done to the receipt: "cancel"; empty: kept
    QTest::addColumn<qint64>("recorded"); // agorot on the receipt's withholding row
    QTest::addColumn<qint64>("december"); // agorot December's report adds to what it withheld
    QTest::addColumn<qint64>("november");
    // Case 1's fee comes to 3,858.60 with VAT: 3,270 before it, of which 5% is 163.50.
    QTest::newRow("withheld, this month") << "paid" << "163.50" << "2026-12-28" << QString() << qint64(16350)
                                          << qint64(16350) << qint64(0);
    QTest::newRow("nothing withheld") << "paid" << QString() << "2026-12-28" << QString() << qint64(0) << qint64(0)
                                      << qint64(0);
    QTest::newRow("withheld, issued in the month before") << "paid" << "163.50" << "2026-11-30" << QString()
                                                          << qint64(16350) << qint64(0) << qint64(16350);
    QTest::newRow("withheld, the receipt cancelled") << "paid" << "163.50" << "2026-12-28" << "cancel" << qint64(16350)
                                                     << qint64(0) << qint64(0);
    // The sheet sends the amount whatever the mode; a demand takes no payment.
    QTest::newRow("a demand") << "demand" << "163.50" << "2026-12-28" << QString() << qint64(0) << qint64(0) << qint64(0);
}

void TestDemoLawOffice::withheldTaxCountsOnItsPeriod()
{
    QFETCH(QString, mode);
    QFETCH(QString, withholding);
    QFETCH(QString, issueDate);
    QFETCH(QString, undo);
    QFETCH(qint64, recorded);
    QFETCH(qint64, december);
    QFETCH(qint64, november);
    LawSession s;
    QVERIFY(s.start());
    const QJsonObject decBefore = s.advance("2026-12-01", "2026-12-31");
    const QJsonObject novBefore = s.advance("2026-11-01", "2026-11-30");

    QJsonObject body{{"mode", mode}, {"methodKey", "transfer"}, {"paidDate", "2026-12-27"}, {"hoursReport", false}};
    if (!withholding.isEmpty())
        body.insert("withholding", withholding);
    const LawAnswer billed = s.call("POST", "/api/cases/case-1/bill", body);
    QCOMPARE(billed.status, 200);
    const QString fee = billed.json.value("documents").toArray().at(0).toObject().value("id").toString();
    const QJsonObject draft = s.document(fee);
    const qint64 total = demoAgorot(draft.value("document").toObject().value("total"));
    QCOMPARE(total, qint64(385860));
    // The receipt records the tax beside the money; together they pay the fee in full.
    QCOMPARE(paidBy(draft, DEMO_WITHHOLDING_METHOD), recorded);
    if (mode == u"paid") {
        QCOMPARE(paidBy(draft, "transfer"), total - recorded);
        QCOMPARE(demoAgorot(draft.value("document").toObject().value("paidTotal")), total);
    }
    for (const QJsonValue &p : draft.value("payments").toArray()) {
        if (p.toObject().value("methodKey").toString() == QLatin1String(DEMO_WITHHOLDING_METHOD))
            QCOMPARE(p.toObject().value("methodName").toString(), demoWithholdingName());
    }

    // The draft counts nowhere until it is issued.
    QCOMPARE(s.advance("2026-12-01", "2026-12-31").value("withheld"), decBefore.value("withheld"));
    const LawAnswer issued = s.call("POST", "/api/documents/" + fee.toUtf8() + "/issue",
                                    QJsonObject{{"issueDate", issueDate}, {"sendEmail", false}});
    QCOMPARE(issued.status, 200);
    QCOMPARE(paidBy(s.document(fee), DEMO_WITHHOLDING_METHOD), recorded);
    if (undo == u"cancel")
        QCOMPARE(s.call("POST", "/api/documents/" + fee.toUtf8() + "/cancel", QJsonObject{{"creditDocumentId", ""}}).status,
                 200);

    for (const auto &[from, to, before, added] :
         {std::tuple{"2026-12-01", "2026-12-31", decBefore, december}, std::tuple{"2026-11-01", "2026-11-30", novBefore, november}}) {
        const QJsonObject report = s.advance(QString::fromLatin1(from), QString::fromLatin1(to));
        QCOMPARE(demoAgorot(report.value("withheld")), demoAgorot(before.value("withheld")) + added);
        QCOMPARE(demoAgorot(report.value("due")), dueOf(report));
    }
}

void TestDemoLawOffice::withholdingTheSheetCannotTakeIsRefused_data()
{
    QTest::addColumn<QByteArray>("lcase");
    QTest::addColumn<QString>("withholding");
    QTest::newRow("above the fee") << QByteArray("case-1") << "3858.61";
    QTest::newRow("below zero") << QByteArray("case-1") << "-10";
    QTest::newRow("not a number") << QByteArray("case-1") << "עשרה";
    // Case 11 waits only for its client's court fee: nothing to withhold from.
    QTest::newRow("no fee paid") << QByteArray("case-11") << "10";
}

void TestDemoLawOffice::withholdingTheSheetCannotTakeIsRefused()
{
    QFETCH(QByteArray, lcase);
    QFETCH(QString, withholding);
    LawSession s;
    QVERIFY(s.start());
    const QJsonObject before = s.call("GET", "/api/cases/" + lcase).json.value("case").toObject();
    QVERIFY(!before.isEmpty());
    const LawAnswer refused =
        s.call("POST", "/api/cases/" + lcase + "/bill",
               QJsonObject{{"mode", "paid"}, {"methodKey", "transfer"}, {"paidDate", "2026-12-27"}, {"withholding", withholding}});
    QCOMPARE(refused.status, 422);
    QCOMPARE(refused.json.value("error").toObject().value("message").toString(), QStringLiteral("הניכוי במקור צריך להיות סכום שאינו עולה על שכר הטרחה."));
    // Nothing was billed: the case waits for what it did.
    const QJsonObject after = s.call("GET", "/api/cases/" + lcase).json.value("case").toObject();
    QCOMPARE(after.value("unbilled"), before.value("unbilled"));
    QCOMPARE(after.value("costs"), before.value("costs"));
    QCOMPARE(after.value("documents").toArray().size(), before.value("documents").toArray().size());
}

void TestDemoLawOffice::seededReceiptsRecordWhatWasWithheld_data()
{
    QTest::addColumn<QByteArray>("business");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<qint64>("withheld");
    // The office's companies withheld 5% of the fee before VAT: 210 on the retainer
    // of 23 December, 325 on that of 23 November, 300 on the milestone of 29 October.
    QTest::newRow("office, December") << QByteArray(DemoService::LAW_BUSINESS) << "2026-12-01" << "2026-12-31" << qint64(21000);
    QTest::newRow("office, November") << QByteArray(DemoService::LAW_BUSINESS) << "2026-11-01" << "2026-11-30" << qint64(32500);
    QTest::newRow("office, the year") << QByteArray(DemoService::LAW_BUSINESS) << "2026-01-01" << "2026-12-31" << qint64(83500);
    // The studio's and the landlord's receipts record none.
    QTest::newRow("first business, the year") << QByteArray(DemoService::FIRST_BUSINESS) << "2026-01-01" << "2026-12-31"
                                              << qint64(0);
    QTest::newRow("landlord, the year") << QByteArray(DemoService::LANDLORD_BUSINESS) << "2026-01-01" << "2026-12-31"
                                        << qint64(0);
}

void TestDemoLawOffice::seededReceiptsRecordWhatWasWithheld()
{
    QFETCH(QByteArray, business);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(qint64, withheld);
    LawSession s;
    QVERIFY(s.start(business.constData()));
    const QJsonObject report = s.advance(from, to);
    QVERIFY(demoAgorot(report.value("turnover")) > 0);
    QCOMPARE(demoAgorot(report.value("withheld")), withheld);
    QCOMPARE(demoAgorot(report.value("due")), dueOf(report));
    // At a rate of its own, a business still owes an advance beside what was withheld.
    QCOMPARE(demoAgorot(report.value("due")) > 0, report.value("rate").toString().toDouble() > 0);
}

void TestDemoLawOffice::receiptForNamedInvoicesIsCoveredByThem_data()
{
    QTest::addColumn<QByteArray>("business");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QStringList>("named"); // the documents the receipt is issued for, in order
    QTest::addColumn<QStringList>("rows");  // its payment rows' amounts
    QTest::addColumn<qint64>("uninvoiced"); // agorot still waiting for a tax invoice
    QTest::addColumn<QString>("covered");   // per row: y covered by the invoices, n not
    QTest::addColumn<QStringList>("invoicedBy"); // the numbers the covered rows name
    const QByteArray law(DemoService::LAW_BUSINESS);
    const QByteArray first(DemoService::FIRST_BUSINESS);
    // Case 1's late tax invoice 20041 owes 4,680; case 7's demand 3005 (no tax document) 5,900.
    QTest::newRow("office, an invoice in part") << law << "c-law-case-1" << QStringList{"d-c1"} << QStringList{"1000"}
                                                << qint64(0) << "y" << QStringList{"20041"};
    QTest::newRow("office, an invoice and more") << law << "c-law-case-1" << QStringList{"d-c1"}
                                                 << QStringList{"4000", "1000"} << qint64(32000) << "yn"
                                                 << QStringList{"20041"};
    QTest::newRow("office, a demand") << law << "c-law-case-7" << QStringList{"d-c7"} << QStringList{"1000"}
                                      << qint64(100000) << "n" << QStringList();
    // The studio's two open invoices of גלבוע הנדסה: 2,360 and 1,180.
    QTest::newRow("studio, two invoices in full") << first << "c-demo-5" << QStringList{"d-link-inv1", "d-link-inv2"}
                                                  << QStringList{"2360", "1180"} << qint64(0) << "yy"
                                                  << QStringList{"%1", "%2"};
    QTest::newRow("studio, the first and part of the second")
        << first << "c-demo-5" << QStringList{"d-link-inv1", "d-link-inv2"} << QStringList{"3000"} << qint64(0) << "y"
        << QStringList{"%1", "%2"};
}

void TestDemoLawOffice::receiptForNamedInvoicesIsCoveredByThem()
{
    QFETCH(QByteArray, business);
    QFETCH(QString, client);
    QFETCH(QStringList, named);
    QFETCH(QStringList, rows);
    QFETCH(qint64, uninvoiced);
    QFETCH(QString, covered);
    QFETCH(QStringList, invoicedBy);
    LawSession s;
    QVERIFY(s.start(business.constData()));
    // The invoices' own numbers, where the studio's series gave them.
    for (QString &number : invoicedBy) {
        if (number.startsWith(u'%')) {
            const QString id = named.at(number.mid(1).toInt() - 1);
            number = QString::number(s.document(id).value("document").toObject().value("number").toInteger());
        }
    }
    QJsonArray payments;
    qint64 paid = 0;
    for (const QString &amount : rows) {
        payments.append(QJsonObject{{"methodKey", "transfer"}, {"amount", amount.toDouble()}, {"paidDate", "2026-12-28"}});
        paid += qint64(amount.toDouble() * 100);
    }
    const LawAnswer made = s.call("POST", "/api/documents",
                                  QJsonObject{{"type", "receipt"}, {"clientId", client}, {"currency", "ILS"},
                                              {"receiptOf", QJsonArray::fromStringList(named)}, {"payments", payments}});
    QCOMPARE(made.status, 201);
    const QByteArray id = made.json.value("id").toString().toUtf8();
    QCOMPARE(s.call("POST", "/api/documents/" + id + "/issue", QJsonObject{{"issueDate", "2026-12-28"}}).status, 200);

    const QJsonObject read = s.document(QString::fromUtf8(id));
    const QJsonObject doc = read.value("document").toObject();
    QCOMPARE(demoAgorot(doc.value("paidTotal")), paid);
    QCOMPARE(demoAgorot(doc.value("uninvoiced")), uninvoiced);
    const QJsonArray shown = read.value("payments").toArray();
    QCOMPARE(shown.size(), rows.size());
    for (qsizetype k = 0; k < shown.size(); ++k) {
        const QJsonObject p = shown.at(k).toObject();
        const bool yes = covered.at(k) == u'y';
        QCOMPARE(p.value("covered").toBool(), yes);
        QStringList numbers;
        for (const QJsonValue &v : p.value("invoicedBy").toArray())
            numbers.append(v.toObject().value("number").toString());
        QCOMPARE(numbers, yes ? invoicedBy : QStringList());
    }
    // The documents list says the same of it.
    QJsonObject listed;
    for (const QJsonValue &v : s.call("GET", "/api/documents").json.value("documents").toArray()) {
        if (v.toObject().value("id").toString() == QString::fromUtf8(id))
            listed = v.toObject();
    }
    QCOMPARE(demoAgorot(listed.value("uninvoiced")), uninvoiced);
}

void TestDemoLawOffice::minusReceiptGivesBackWhatTheReceiptPaid_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QByteArray>("lcase");
    QTest::addColumn<QStringList>("openAfter"); // the preview's invoices as they would owe, "id=amount"
    // Case 1's late invoice owes 4,680.
    QTest::newRow("an invoice in part") << "c-law-case-1" << QStringList{"d-c1"} << "1000" << QByteArray("case-1")
                                        << QStringList{"d-c1=4680.00"};
    QTest::newRow("an invoice in full") << "c-law-case-1" << QStringList{"d-c1"} << "4680" << QByteArray("case-1")
                                        << QStringList{"d-c1=4680.00"};
    QTest::newRow("money on account") << "c-law-case-1" << QStringList() << "500" << QByteArray("case-1") << QStringList();
}

void TestDemoLawOffice::minusReceiptGivesBackWhatTheReceiptPaid()
{
    QFETCH(QString, client);
    QFETCH(QStringList, named);
    QFETCH(QString, amount);
    QFETCH(QByteArray, lcase);
    QFETCH(QStringList, openAfter);
    LawSession s;
    QVERIFY(s.start());
    const QJsonObject caseBefore = s.call("GET", "/api/cases/" + lcase).json.value("case").toObject();
    QJsonObject body{{"type", "receipt"}, {"clientId", client}, {"currency", "ILS"},
                     {"payments", QJsonArray{QJsonObject{{"methodKey", "transfer"}, {"amount", amount.toDouble()},
                                                         {"paidDate", "2026-12-28"}}}}};
    if (!named.isEmpty())
        body.insert("receiptOf", QJsonArray::fromStringList(named));
    const LawAnswer made = s.call("POST", "/api/documents", body);
    QCOMPARE(made.status, 201);
    const QByteArray id = made.json.value("id").toString().toUtf8();
    QCOMPARE(s.call("POST", "/api/documents/" + id + "/issue", QJsonObject{{"issueDate", "2026-12-28"}}).status, 200);
    const qint64 number = s.document(QString::fromUtf8(id)).value("document").toObject().value("number").toInteger();

    // What it would do: the invoices it paid, as each would owe once it is cancelled.
    const LawAnswer preview = s.call("GET", "/api/documents/" + id + "/minus-receipt");
    QCOMPARE(preview.status, 200);
    QVERIFY(!preview.json.contains("refused"));
    QStringList owes;
    for (const QJsonValue &v : preview.json.value("invoices").toArray())
        owes.append(v.toObject().value("id").toString() + u'=' + v.toObject().value("openAfter").toString());
    QCOMPARE(owes, openAfter);
    QCOMPARE(s.call("POST", "/api/documents/" + id + "/minus-receipt", QJsonObject{{"reason", " "}}).status, 422);

    const LawAnswer issued = s.call("POST", "/api/documents/" + id + "/minus-receipt",
                                    QJsonObject{{"reason", QStringLiteral("הכסף הוחזר ללקוח")}, {"send", false}});
    QCOMPARE(issued.status, 200);
    const QString minusId = issued.json.value("document").toObject().value("id").toString();
    QVERIFY(!minusId.isEmpty());
    // The minus receipt is read, listed and numbered after the receipt, giving its money back.
    const QJsonObject minus = s.document(minusId).value("document").toObject();
    QCOMPARE(minus.value("type").toString(), QStringLiteral("receipt"));
    QCOMPARE(minus.value("status").toString(), QStringLiteral("issued"));
    QCOMPARE(demoAgorot(minus.value("paidTotal")), -demoAgorot(QJsonValue(amount)));
    QCOMPARE(minus.value("number").toInteger(), number + 1);
    QCOMPARE(minus.value("cancels").toObject().value("id").toString(), QString::fromUtf8(id));
    bool listed = false;
    for (const QJsonValue &v : s.call("GET", "/api/documents").json.value("documents").toArray())
        listed = listed || v.toObject().value("id").toString() == minusId;
    QVERIFY(listed);
    const QJsonObject receipt = s.document(QString::fromUtf8(id)).value("document").toObject();
    QCOMPARE(receipt.value("status").toString(), QStringLiteral("cancelled"));
    QCOMPARE(receipt.value("cancelledBy").toObject().value("id").toString(), minusId);
    // Cancelled once: a second is refused.
    QCOMPARE(s.call("GET", "/api/documents/" + id + "/minus-receipt").json.value("refused").toObject().value("message").toString(),
             QStringLiteral("הקבלה כבר בוטלה."));
    QCOMPARE(s.call("POST", "/api/documents/" + id + "/minus-receipt", QJsonObject{{"reason", QStringLiteral("שוב")}}).status, 422);

    // What it paid is owed again: the invoices and the case wait for it as before.
    for (const QString &owed : openAfter) {
        const QStringList parts = owed.split(u'=');
        const QJsonObject inv = s.document(parts[0]).value("document").toObject();
        QCOMPARE(demoAmount(demoAgorot(inv.value("total")) - demoAgorot(inv.value("paidTotal"))), parts[1]);
    }
    const QJsonObject caseAfter = s.call("GET", "/api/cases/" + lcase).json.value("case").toObject();
    QCOMPARE(caseAfter.value("waiting"), caseBefore.value("waiting"));
    QCOMPARE(caseAfter.value("late"), caseBefore.value("late"));
}

void TestDemoLawOffice::percentCaseBillsItsShareOfTheCompensation_data()
{
    QTest::addColumn<QByteArray>("lcase");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("compensation"); // as the sheet sends it; null: left out
    QTest::addColumn<QString>("withholding");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("fee");      // agorot of the fee's document, VAT included; 0: none made
    QTest::addColumn<qint64>("withheld"); // agorot on its withholding row
    QTest::addColumn<int>("documents");   // drafts the bill opened
    QTest::addColumn<QString>("message"); // the refusal's text
    const QString noMessage;
    const QString badAmount = QStringLiteral("סכום הפיצוי צריך להיות מספר, אפס או יותר.");
    // Case 4 takes 25% with a 15,000 minimum and refunds its client's 1,200 appraisal;
    // case 11 takes 20% with the same minimum and refunds a court fee of 480.
    QTest::newRow("a quarter of the compensation") << QByteArray("case-4") << "paid" << "100000" << QString() << 200
                                                   << qint64(2950000) << qint64(0) << 2 << noMessage;
    QTest::newRow("the agreement's minimum") << QByteArray("case-4") << "paid" << "40000" << QString() << 200
                                             << qint64(1770000) << qint64(0) << 2 << noMessage;
    QTest::newRow("above the minimum, with agorot") << QByteArray("case-11") << "paid" << "80000.50" << QString() << 200
                                                    << qint64(1888012) << qint64(0) << 2 << noMessage;
    QTest::newRow("a demand for it") << QByteArray("case-4") << "demand" << "100000" << QString() << 200
                                     << qint64(2950000) << qint64(0) << 1 << noMessage;
    // Without compensation the case bills what it waits for: here only the refund.
    QTest::newRow("none sent") << QByteArray("case-4") << "paid" << QString() << QString() << 200 << qint64(0)
                               << qint64(0) << 1 << noMessage;
    QTest::newRow("nothing received") << QByteArray("case-4") << "paid" << "0" << QString() << 200 << qint64(0)
                                      << qint64(0) << 1 << noMessage;
    QTest::newRow("costs only, a bad amount unread") << QByteArray("case-4") << "costs" << "-5" << QString() << 200
                                                     << qint64(0) << qint64(0) << 1 << noMessage;
    QTest::newRow("not a number") << QByteArray("case-4") << "paid" << QStringLiteral("מאה אלף") << QString() << 422
                                  << qint64(0) << qint64(0) << 0 << badAmount;
    QTest::newRow("below zero") << QByteArray("case-4") << "paid" << "-100" << QString() << 422 << qint64(0) << qint64(0)
                                << 0 << badAmount;
    // Tax withheld at source is kept on the fee's receipt, up to the fee with its VAT.
    QTest::newRow("withheld") << QByteArray("case-4") << "paid" << "100000" << "1250" << 200 << qint64(2950000)
                              << qint64(125000) << 2 << noMessage;
    QTest::newRow("the whole fee withheld") << QByteArray("case-4") << "paid" << "100000" << "29500" << 200
                                            << qint64(2950000) << qint64(2950000) << 2 << noMessage;
    QTest::newRow("withheld above the fee") << QByteArray("case-4") << "paid" << "100000" << "29500.01" << 422
                                            << qint64(0) << qint64(0) << 0
                                            << QStringLiteral("הניכוי במקור צריך להיות סכום שאינו עולה על שכר הטרחה.");
}

void TestDemoLawOffice::percentCaseBillsItsShareOfTheCompensation()
{
    QFETCH(QByteArray, lcase);
    QFETCH(QString, mode);
    QFETCH(QString, compensation);
    QFETCH(QString, withholding);
    QFETCH(int, status);
    QFETCH(qint64, fee);
    QFETCH(qint64, withheld);
    QFETCH(int, documents);
    QFETCH(QString, message);
    LawSession s;
    QVERIFY(s.start());
    const QJsonObject before = s.call("GET", "/api/cases/" + lcase).json.value("case").toObject();
    QCOMPARE(before.value("feeKind").toString(), QStringLiteral("percent"));
    QJsonObject body{{"mode", mode}, {"methodKey", "transfer"}, {"paidDate", "2026-12-27"}, {"hoursReport", false}};
    if (!compensation.isNull())
        body.insert("compensation", compensation);
    if (!withholding.isEmpty())
        body.insert("withholding", withholding);
    const LawAnswer billed = s.call("POST", "/api/cases/" + lcase + "/bill", body);
    QCOMPARE(billed.status, status);
    const QJsonObject after = s.call("GET", "/api/cases/" + lcase).json.value("case").toObject();
    if (status != 200) {
        QCOMPARE(billed.json.value("error").toObject().value("message").toString(), message);
        QCOMPARE(after.value("documents").toArray().size(), before.value("documents").toArray().size());
        QCOMPARE(after.value("costs"), before.value("costs"));
        return;
    }
    const QJsonArray made = billed.json.value("documents").toArray();
    QCOMPARE(made.size(), documents);
    QCOMPARE(after.value("documents").toArray().size(), before.value("documents").toArray().size() + documents);
    // The fee's document comes first; the refund of the client's costs is a receipt of its own.
    const QJsonObject first = s.document(made.at(0).toObject().value("id").toString());
    const QJsonObject doc = first.value("document").toObject();
    if (fee == 0) {
        QCOMPARE(doc.value("type").toString(), QStringLiteral("receipt"));
        QCOMPARE(demoAgorot(doc.value("vatTotal")), 0);
        return;
    }
    QCOMPARE(doc.value("type").toString(), mode == u"demand" ? QStringLiteral("proforma") : QStringLiteral("tax_receipt"));
    QCOMPARE(demoAgorot(doc.value("total")), fee);
    // VAT at 18% on the fee before it.
    const qint64 net = demoAgorot(doc.value("total")) - demoAgorot(doc.value("vatTotal"));
    QCOMPARE(demoAgorot(doc.value("vatTotal")), qint64(std::llround(double(net) * 0.18)));
    QCOMPARE(paidBy(first, DEMO_WITHHOLDING_METHOD), withheld);
    if (mode == u"paid") {
        QCOMPARE(paidBy(first, "transfer"), fee - withheld);
        QCOMPARE(demoAgorot(doc.value("paidTotal")), fee);
    }
}

void TestDemoLawOffice::compensationFeeIsTakenOnce_data()
{
    QTest::addColumn<QString>("first");   // the compensation the first bill is for
    QTest::addColumn<bool>("dropFirst");  // its fee's draft deleted before the second
    QTest::addColumn<QString>("second");  // the second bill's compensation; empty: the settlement's preview
    QTest::addColumn<int>("status");      // of the second bill
    QTest::addColumn<qint64>("fee");      // agorot: the second fee's document with VAT, or the preview's fee before it
    // Case 4 takes 25% (at least 15,000) and holds 185,000 of compensation to settle.
    QTest::newRow("the same compensation again") << "100000" << false << "100000" << 422 << qint64(0);
    QTest::newRow("more of it came in") << "100000" << false << "140000" << 200 << qint64(1180000);
    QTest::newRow("the first bill's draft deleted") << "100000" << true << "100000" << 200 << qint64(2950000);
    QTest::newRow("then the settlement") << "100000" << false << QString() << 200 << qint64(2125000);
    QTest::newRow("the settlement, the bill's draft deleted") << "100000" << true << QString() << 200 << qint64(4625000);
}

void TestDemoLawOffice::compensationFeeIsTakenOnce()
{
    QFETCH(QString, first);
    QFETCH(bool, dropFirst);
    QFETCH(QString, second);
    QFETCH(int, status);
    QFETCH(qint64, fee);
    LawSession s;
    QVERIFY(s.start());
    const auto bill = [&s](const QString &compensation) {
        return s.call("POST", "/api/cases/case-4/bill",
                      QJsonObject{{"mode", "paid"}, {"methodKey", "transfer"}, {"paidDate", "2026-12-27"},
                                  {"compensation", compensation}, {"hoursReport", false}});
    };
    const LawAnswer billed = bill(first);
    QCOMPARE(billed.status, 200);
    const QString feeDoc = billed.json.value("documents").toArray().at(0).toObject().value("id").toString();
    QCOMPARE(demoAgorot(s.document(feeDoc).value("document").toObject().value("total")), qint64(2950000));
    if (dropFirst)
        QCOMPARE(s.call("DELETE", "/api/documents/" + feeDoc.toUtf8()).status, 200);
    if (second.isEmpty()) {
        const QJsonObject settle =
            s.call("GET", "/api/cases/case-4").json.value("case").toObject().value("settle").toObject();
        QCOMPARE(demoAgorot(settle.value("fee")), fee);
        QCOMPARE(demoAgorot(settle.value("vat")), qint64(std::llround(double(fee) * 0.18)));
        QCOMPARE(demoAgorot(settle.value("toClient")), demoAgorot(settle.value("compensation")) - fee
                                                           - demoAgorot(settle.value("vat"))
                                                           - demoAgorot(settle.value("costs")));
        return;
    }
    const LawAnswer again = bill(second);
    QCOMPARE(again.status, status);
    if (status != 200)
        return;
    const QString againDoc = again.json.value("documents").toArray().at(0).toObject().value("id").toString();
    QCOMPARE(demoAgorot(s.document(againDoc).value("document").toObject().value("total")), fee);
}

// A tax invoice-receipt is its own tax invoice: none of its money waits for one, so
// the link sheet offers none of it to another open invoice of its client.
void TestDemoLawOffice::taxInvoiceReceiptHasNoMoneyToLink()
{
    LawSession s;
    QVERIFY(s.start(DemoService::FIRST_BUSINESS));
    const QJsonObject line{{"description", QStringLiteral("ייעוץ עיצובי")}, {"quantity", 1}, {"unitPrice", 1000},
                           {"vatKind", "standard"}};
    const QJsonObject payment{{"methodKey", "transfer"}, {"amount", 1180}, {"paidDate", "2026-12-28"}};
    const LawAnswer made = s.call("POST", "/api/documents",
                                  QJsonObject{{"type", "tax_receipt"}, {"clientId", DemoLinks::LINK_CLIENT},
                                              {"currency", "ILS"}, {"lines", QJsonArray{line}},
                                              {"payments", QJsonArray{payment}}});
    QCOMPARE(made.status, 201);
    const QString id = made.json.value("id").toString();
    QCOMPARE(s.call("POST", "/api/documents/" + id.toUtf8() + "/issue", QJsonObject{{"issueDate", "2026-12-28"}}).status, 200);
    const LawAnswer plan = s.call("POST", "/api/documents/link",
                                  QJsonObject{{"ids", QJsonArray{id, QString::fromLatin1(DemoLinks::OPEN_INVOICE)}},
                                              {"dryRun", true}});
    QVERIFY2(plan.status != 200, qPrintable(QJsonDocument(plan.json).toJson()));
    QCOMPARE(plan.json.value("error").toObject().value("code").toString(), QStringLiteral("nothing_to_link"));
}

void TestDemoLawOffice::receiptMoneyWaitsForATaxInvoiceAlike_data()
{
    QTest::addColumn<QByteArray>("business");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QStringList>("named"); // the documents the receipt is issued for
    QTest::addColumn<QStringList>("rows");  // its payment rows' amounts
    QTest::addColumn<qint64>("waiting");    // agorot waiting for a tax invoice once it is issued
    QTest::addColumn<QStringList>("cover"); // its rows' tax invoices then ("%n": named document n)
    QTest::addColumn<QString>("invoice");   // a tax invoice made from it afterwards; empty: none
    QTest::addColumn<qint64>("waitingAfter");
    QTest::addColumn<QStringList>("coverAfter"); // "new": the tax invoice made from it
    const QByteArray law(DemoService::LAW_BUSINESS);
    const QByteArray first(DemoService::FIRST_BUSINESS);
    // Case 1's late tax invoice 20041 owes 4,680; the studio's second open invoice 1,180.
    QTest::newRow("office, naming none") << law << "c-law-case-1" << QStringList() << QStringList{"500"} << qint64(50000)
                                         << QStringList{""} << QString() << qint64(50000) << QStringList{""};
    QTest::newRow("office, naming none, then a tax invoice of it")
        << law << "c-law-case-1" << QStringList() << QStringList{"300", "200"} << qint64(50000) << QStringList{"", ""}
        << "500" << qint64(0) << QStringList{"new", "new"};
    QTest::newRow("office, an invoice in part, then a tax invoice of the rest")
        << law << "c-law-case-1" << QStringList{"d-c1"} << QStringList{"4000", "1000"} << qint64(32000)
        << QStringList{"20041", ""} << "320" << qint64(0) << QStringList{"20041+new", "20041+new"};
    QTest::newRow("studio, naming none") << first << "c-demo-5" << QStringList() << QStringList{"700"} << qint64(70000)
                                         << QStringList{""} << QString() << qint64(70000) << QStringList{""};
    QTest::newRow("studio, naming none, then a tax invoice of a part")
        << first << "c-demo-5" << QStringList() << QStringList{"400", "300"} << qint64(70000) << QStringList{"", ""}
        << "400" << qint64(30000) << QStringList{"new", ""};
    QTest::newRow("studio, an invoice in part, then a tax invoice of the rest")
        << first << "c-demo-5" << QStringList{"d-link-inv2"} << QStringList{"1500"} << qint64(32000) << QStringList{""}
        << "320" << qint64(0) << QStringList{"%1+new"};
}

void TestDemoLawOffice::receiptMoneyWaitsForATaxInvoiceAlike()
{
    QFETCH(QByteArray, business);
    QFETCH(QString, client);
    QFETCH(QStringList, named);
    QFETCH(QStringList, rows);
    QFETCH(qint64, waiting);
    QFETCH(QStringList, cover);
    QFETCH(QString, invoice);
    QFETCH(qint64, waitingAfter);
    QFETCH(QStringList, coverAfter);
    LawSession s;
    QVERIFY(s.start(business.constData()));
    // Either clients list tells what each client's receipts took on account: with no
    // demand paid, the money that waits.
    const qint64 clientBefore = clientOnAccount(s, client);
    QVERIFY(clientBefore >= 0);
    QJsonArray payments;
    for (const QString &amount : rows)
        payments.append(QJsonObject{{"methodKey", "transfer"}, {"amount", amount.toDouble()}, {"paidDate", "2026-12-28"}});
    QJsonObject body{{"type", "receipt"}, {"clientId", client}, {"currency", "ILS"}, {"payments", payments}};
    if (!named.isEmpty())
        body.insert("receiptOf", QJsonArray::fromStringList(named));
    const LawAnswer made = s.call("POST", "/api/documents", body);
    QCOMPARE(made.status, 201);
    const QString id = made.json.value("id").toString();
    QCOMPARE(s.call("POST", "/api/documents/" + id.toUtf8() + "/issue", QJsonObject{{"issueDate", "2026-12-28"}}).status, 200);

    QString madeNumber;
    const auto numbered = [&](QStringList list) {
        for (QString &row : list) {
            for (qsizetype n = 0; n < named.size(); ++n)
                row.replace(QStringLiteral("%%1").arg(n + 1),
                            QString::number(s.document(named.at(n)).value("document").toObject().value("number").toInteger()));
            row.replace(QStringLiteral("new"), madeNumber);
        }
        return list;
    };
    // The receipt read and listed, its rows and its client all tell the same money.
    const auto agree = [&](qint64 expected, const QStringList &rowsCover) {
        const QJsonObject read = s.document(id);
        QCOMPARE(demoAgorot(read.value("document").toObject().value("uninvoiced")), expected);
        QCOMPARE(coverOf(read), numbered(rowsCover));
        QJsonObject listed;
        for (const QJsonValue &v : s.call("GET", "/api/documents").json.value("documents").toArray()) {
            if (v.toObject().value("id").toString() == id)
                listed = v.toObject();
        }
        QCOMPARE(demoAgorot(listed.value("uninvoiced")), expected);
        QCOMPARE(clientOnAccount(s, client) - clientBefore, expected);
    };
    agree(waiting, cover);
    if (QTest::currentTestFailed() || invoice.isEmpty())
        return;

    // The tax invoice made from it takes what the receipt shows as waiting, up to its amount.
    const QJsonObject line{{"description", QStringLiteral("עבור קבלה")}, {"quantity", 1}, {"unitPrice", invoice.toDouble()},
                           {"priceIncludesVat", true}, {"vatKind", "standard"}};
    const LawAnswer taxInvoice = s.call("POST", "/api/documents",
                                        QJsonObject{{"type", "tax_invoice"}, {"clientId", client}, {"basedOnId", id},
                                                    {"currency", "ILS"}, {"lines", QJsonArray{line}}});
    QCOMPARE(taxInvoice.status, 201);
    const QString invoiceId = taxInvoice.json.value("id").toString();
    QCOMPARE(s.call("POST", "/api/documents/" + invoiceId.toUtf8() + "/issue", QJsonObject{{"issueDate", "2026-12-28"}}).status,
             200);
    const QJsonObject issued = s.document(invoiceId).value("document").toObject();
    madeNumber = QString::number(issued.value("number").toInteger());
    QCOMPARE(demoAgorot(issued.value("paidTotal")), waiting - waitingAfter);
    agree(waitingAfter, coverAfter);
}

// An hourly case's fees to bill are its hours and office costs that no document holds,
// with VAT: the figure its row and its page show is what its page lists to bill.
void TestDemoLawOffice::hourlyFeesToBillAreTheOpenHours()
{
    LawSession s;
    QVERIFY(s.start());
    const QJsonArray cases = s.call("GET", "/api/cases").json.value("cases").toArray();
    QVERIFY(!cases.isEmpty());
    int hourly = 0;
    for (const QJsonValue &row : cases) {
        const QByteArray id = row.toObject().value("id").toString().toUtf8();
        const QJsonObject c = s.call("GET", "/api/cases/" + id).json.value("case").toObject();
        if (c.value("feeKind").toString() != u"hourly")
            continue;
        ++hourly;
        qint64 open = 0;
        for (const QJsonValue &v : c.value("time").toArray()) {
            const QJsonObject t = v.toObject();
            if (t.value("state").toString() == u"open" && t.value("docId").toString().isEmpty())
                open += demoAgorot(t.value("amount"));
        }
        // The office's own costs not billed yet are part of the fee.
        for (const QJsonValue &v : c.value("expenses").toArray()) {
            const QJsonObject x = v.toObject();
            if (!x.value("clientName").toBool() && x.value("state").toString() == u"open")
                open += demoAgorot(x.value("amount"));
        }
        const qint64 withVat = (open * 118 + 50) / 100;
        QVERIFY2(demoAgorot(c.value("unbilled")) == withVat,
                 qPrintable(QStringLiteral("%1: %2 to bill, %3 of open hours with VAT")
                                .arg(QString::fromUtf8(id), c.value("unbilled").toString())
                                .arg(withVat)));
    }
    QVERIFY(hourly > 3);
}

void TestDemoLawOffice::clockStopsAtTheTimeTyped_data()
{
    QTest::addColumn<QString>("stoppedAt");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("hours"); // the entry the clock leaves; empty when refused
    // The clock has run on case 6 since 07:02:30 in Israel; it is 10:00 there now.
    QTest::newRow("now") << "" << 200 << "3.0";
    QTest::newRow("at eight") << "08:00" << 200 << "1.0";
    QTest::newRow("one digit hour") << "9:30" << 200 << "2.5";
    QTest::newRow("before the start") << "07:00" << 422 << "";
    QTest::newRow("later than now: yesterday, before the start") << "10:30" << 422 << "";
    QTest::newRow("no time") << "עשר" << 422 << "";
}

// The check-in's stop time is the one the user typed, in Israel's hours as the sheet
// shows the start: the entry counts up to it, and a time the clock cannot have
// stopped at is refused, the clock running on.
void TestDemoLawOffice::clockStopsAtTheTimeTyped()
{
    QFETCH(QString, stoppedAt);
    QFETCH(int, status);
    QFETCH(QString, hours);
    LawSession s;
    QVERIFY(s.start());
    const LawAnswer stopped = s.call("POST", "/api/case-timer/stop", QJsonObject{{"stoppedAt", stoppedAt}});
    QCOMPARE(stopped.status, status);
    const QJsonObject six = s.call("GET", "/api/cases/case-6").json.value("case").toObject();
    QStringList clocked;
    for (const QJsonValue &v : six.value("time").toArray())
        if (v.toObject().value("description").toString() == u"עבודה לפי השעון")
            clocked.append(v.toObject().value("hours").toString());
    QCOMPARE(clocked, hours.isEmpty() ? QStringList() : QStringList{hours});
    QCOMPARE(s.call("GET", "/api/cases").json.value("timer").toObject().isEmpty(), status == 200);
}

PELVO_TEST_GUILESS_MAIN(TestDemoLawOffice)
#include "tst_demolawoffice.moc"
