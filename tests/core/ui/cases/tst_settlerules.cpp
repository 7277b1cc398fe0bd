// The settlement sheet's rules: which figures it shows (the current preview, the
// last settlement, or zeros), the lines with their labels and signs, the stamp,
// the shortfall, the agreement block, the buttons, the transfer's plain amount,
// the agreement check and the toast of the answer.

#include "Core/Json.h"
#include "Core/data/records/CasesPage.h"
#include "Core/ui/cases/SettleRules.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

// Builds a case from JSON through the same LegalCase::of reader for every row. A fixture that is
// not an object aborts the run, so a typing slip cannot pass for a case without a preview.
LegalCase settleCase(const QByteArray &json)
{
    const auto o = JsonParser::parse(json).asObj();
    if (!o)
        qFatal("settle fixture is not a JSON object: %s", json.constData());
    return LegalCase::of(*o);
}

// The lines as one text: "key label = amount", the bold one marked with "*".
QString settleShown(const QList<SettleLine> &lines)
{
    // Joining the lines into one string lets a single comparison cover their number, order,
    // labels, amounts and bold. The left-to-right marks are removed at the end, so the expected
    // texts are written without them.
    QStringList out;
    for (const SettleLine &l : lines)
        out.append(l.key + u' ' + l.label + u" = " + l.amount + (l.bold ? u"*" : u""));
    return out.join(u" | ").remove(QChar(u'\u200E'));
}

// The figures agree with each other: 25% of 185000 is 46250, 18% of that is 8325, and 185000 -
// 46250 - 8325 - 1200 = 129225.
const QByteArray SETTLE_CURRENT = R"({"settle":{"compensation":"185000","percent":"25","fee":"46250","minUsed":false,
    "vatRate":"18","vat":"8325","costs":"1200","toClient":"129225","transfer":"0"}})";
// A fragment, not a whole document: rows splice it in as the final member of a settle object,
// after a comma. Its toClient is half a shekel above the preview's, which shows which of the two
// was read.
const QByteArray SETTLE_LAST = R"("last":{"id":"st-1","date":"2026-03-09","compensation":"185000","percent":"25",
    "fee":"46250","vat":"8325","costs":"1200","toClient":"129225.5","feeDocId":"d1","reportFileId":"f-r"})";

} // namespace

class TstSettleRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data();
    void lines();
    void view_data();
    void view();
    void agreementAndToast();
};

void TstSettleRules::lines_data()
{
    QTest::addColumn<QByteArray>("lcase");
    QTest::addColumn<QString>("shown");
    // Deductions arrive as positive numbers and are shown with a minus. The client's line is the
    // bold one.
    QTest::newRow("current preview") << SETTLE_CURRENT
                                     << "compensation פיצויים שהתקבלו לנאמנות = ₪185,000 | fee שכר טרחה (25%) = -₪46,250 | "
                                        "vat מע״מ (18%) = -₪8,325 | costs החזר אגרות והוצאות = -₪1,200 | "
                                        "toClient להעברה ללקוח = ₪129,225*";
    // 20% of 12000 would be 2400, so the minimum of 15000 applies and its words replace the
    // percent. The client's line keeps its own sign: 12000 - 15000 - 2700 - 480.5 = -6180.5.
    QTest::newRow("minimum fee, shortfall, fractions")
        << QByteArray(R"({"settle":{"compensation":"12000","percent":"20","fee":"15000","minUsed":true,"vatRate":"18",
                       "vat":"2700","costs":"480.5","toClient":"-6180.5"}})")
        << "compensation פיצויים שהתקבלו לנאמנות = ₪12,000 | fee שכר טרחה (המינימום לפי ההסכם) = -₪15,000 | "
           "vat מע״מ (18%) = -₪2,700 | costs החזר אגרות והוצאות = -₪480.50 | toClient להעברה ללקוח = -₪6,180.50*";
    // The figures of the last settlement, with its own percent (never the minimum's
    // words) and the preview's VAT rate of today.
    QTest::newRow("recorded: from last")
        << QByteArray(R"({"settle":{"compensation":"0","percent":"30","fee":"99","minUsed":true,"vatRate":"17",
                       "vat":"1","costs":"5","toClient":"1",)" + SETTLE_LAST + "}}")
        << "compensation פיצויים שהתקבלו לנאמנות = ₪185,000 | fee שכר טרחה (25%) = -₪46,250 | "
           "vat מע״מ (17%) = -₪8,325 | costs החזר אגרות והוצאות = -₪1,200 | "
           "toClient להעברה ללקוח = ₪129,225.50*";
    // The patur flag removes the VAT line, and costs of zero remove theirs, which leaves 1000 -
    // 100 = 900.
    QTest::newRow("exempt dealer: no VAT line")
        << QByteArray(R"({"patur":true,"settle":{"compensation":"1000","percent":"10","fee":"100","vatRate":"18",
                       "vat":"0","costs":"0","toClient":"900"}})")
        << "compensation פיצויים שהתקבלו לנאמנות = ₪1,000 | fee שכר טרחה (10%) = -₪100 | "
           "toClient להעברה ללקוח = ₪900*";
    // With no compensation and no last settlement, the preview's fee, VAT, costs and client
    // figures are all ignored and its percent reads 0. The VAT rate of 18 is still shown.
    QTest::newRow("nothing to settle: zeros")
        << QByteArray(R"({"settle":{"compensation":"0","percent":"25","fee":"5","vatRate":"18","vat":"1",
                       "costs":"3","toClient":"1","transfer":"1500"}})")
        << "compensation פיצויים שהתקבלו לנאמנות = ₪0 | fee שכר טרחה (0%) = -₪0 | vat מע״מ (18%) = -₪0 | "
           "toClient להעברה ללקוח = ₪0*";
    // Without a preview the rate falls to 0 as well, but the VAT line stays, because the case is
    // not marked patur.
    QTest::newRow("no preview at all") << QByteArray("{}")
                                       << "compensation פיצויים שהתקבלו לנאמנות = ₪0 | fee שכר טרחה (0%) = -₪0 | "
                                          "vat מע״מ (0%) = -₪0 | toClient להעברה ללקוח = ₪0*";
    // Both spellings of zero must print as a plain 0. Costs of -1 give no line, just as zero costs
    // do.
    QTest::newRow("a percent written 0E and -0")
        << QByteArray(R"({"settle":{"compensation":"10","percent":"0E+3","fee":"0","vatRate":"-0","vat":"0",
                       "costs":"-1","toClient":"10"}})")
        << "compensation פיצויים שהתקבלו לנאמנות = ₪10 | fee שכר טרחה (0%) = -₪0 | vat מע״מ (0%) = -₪0 | "
           "toClient להעברה ללקוח = ₪10*";
}

void TstSettleRules::lines()
{
    QFETCH(QByteArray, lcase);
    QFETCH(QString, shown);
    QCOMPARE(settleShown(settleLines(settleCase(lcase))), shown);
}

void TstSettleRules::view_data()
{
    QTest::addColumn<QByteArray>("lcase");
    QTest::addColumn<int>("phase");
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<bool>("shortfall");
    QTest::addColumn<bool>("agreementBlock");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("transfer"); // empty: no transfer button
    QTest::addColumn<QString>("close");
    // Enum values travel through the table as int, and view() casts the actual ones the same way.
    const int cur = int(SettlePhase::current);
    const int rec = int(SettlePhase::recorded);
    const int none = int(SettlePhase::none);
    // A transfer of "0" gives no button, so the expected cell is empty.
    QTest::newRow("current, no transfer")
        << SETTLE_CURRENT << cur << "" << false << true << int(SettleFirst::settle) << "" << "" << "ביטול";
    // Compensation above zero keeps the sheet current even though a last settlement exists, so
    // neither its stamp nor its report is offered. The transfer is written plainly: 1234.50
    // becomes 1234.5, without grouping.
    QTest::newRow("current with a shortfall and a transfer from before")
        << QByteArray(R"({"settle":{"compensation":"12000","toClient":"-6180","transfer":"1234.50",)" + SETTLE_LAST
                      + "}}")
        << cur << "" << true << true << int(SettleFirst::settle) << "" << "1234.5" << "ביטול";
    // Zero compensation together with a last settlement makes the sheet recorded. The report then
    // becomes the first button, and closing is no longer worded as cancelling.
    QTest::newRow("recorded: stamp, report, transfer")
        << QByteArray(R"({"settle":{"compensation":"0","transfer":"129225.00",)" + SETTLE_LAST + "}}") << rec
        << "הטיוטות נפתחו ב-09/03/2026" << false << false << int(SettleFirst::report) << "f-r" << "129225" << "סגירה";
    // Compensation of -5 counts as nothing current, like zero. The client's -9 raises no shortfall
    // in this phase, an unreadable date is stamped as a dash, and with no report file there is no
    // first button.
    QTest::newRow("recorded below zero: no warning, no report file")
        << QByteArray(R"({"settle":{"compensation":"-5","toClient":"-9","last":{"date":"bad","toClient":"-9"}}})")
        << rec << "הטיוטות נפתחו ב-—" << false << false << int(SettleFirst::none) << "" << "" << "סגירה";
    // The transfer does not depend on the phase: 1500 is offered even with nothing to settle.
    QTest::newRow("nothing, yet money to pay over")
        << QByteArray(R"({"settle":{"compensation":"0","transfer":"1500"}})") << none << "" << false << false
        << int(SettleFirst::none) << "" << "1500" << "סגירה";
    QTest::newRow("no preview") << QByteArray("{}") << none << "" << false << false << int(SettleFirst::none) << ""
                                << "" << "סגירה";
}

void TstSettleRules::view()
{
    QFETCH(QByteArray, lcase);
    QFETCH(int, phase);
    QFETCH(QString, stamp);
    QFETCH(bool, shortfall);
    QFETCH(bool, agreementBlock);
    QFETCH(int, first);
    QFETCH(QString, report);
    QFETCH(QString, transfer);
    QFETCH(QString, close);
    const SettleView v = settleView(settleCase(lcase));
    QCOMPARE(int(v.phase), phase);
    // An absent stamp is written in the table as an empty cell, hence value_or. The transfer below
    // is compared the same way.
    QCOMPARE(v.stamp.value_or(QString()), stamp);
    QCOMPARE(v.shortfall, shortfall);
    QCOMPARE(v.agreementBlock, agreementBlock);
    QCOMPARE(int(v.first), first);
    QCOMPARE(v.reportFileId, report);
    QCOMPARE(v.transfer.value_or(QString()), transfer);
    QCOMPARE(v.closeTitle, close);
}

void TstSettleRules::agreementAndToast()
{
    const QString needed = QStringLiteral("לקיזוז מהפיקדון צריך לצרף את הסכם שכר הטרחה החתום");
    // One case has no agreement on file and the other has one, so the checks cover neither source,
    // a fresh upload alone and a kept file alone. An empty result means the settlement may go
    // ahead.
    const LegalCase bare = settleCase(SETTLE_CURRENT);
    const LegalCase kept = settleCase(R"({"agreementFile":{"id":"f1","name":"הסכם.pdf"}})");
    CaseFile uploaded; // even a file the server described with nothing counts
    QCOMPARE(settleCheck(bare, std::nullopt), std::optional<QString>(needed));
    QCOMPARE(settleCheck(bare, uploaded), std::nullopt);
    QCOMPARE(settleCheck(kept, std::nullopt), std::nullopt);

    CaseReply reply;
    QCOMPARE(settleToast(reply), QStringLiteral("הטיוטות ודו״ח ההתחשבנות מוכנים"));
    // A report error takes the place of the ready message and is shown word for word, not added to
    // it.
    reply.reportError = QStringLiteral("הדו״ח לא נוצר: חסר תאריך קבלת הפיצויים.");
    QCOMPARE(settleToast(reply), reply.reportError);
}

PELVO_TEST_GUILESS_MAIN(TstSettleRules)
#include "tst_settlerules.moc"
