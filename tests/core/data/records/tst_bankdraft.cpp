/*
 * Checks how BankTxDraft works out a document draft from a bank transaction. The first slots cover
 * the single steps: payment method, cheque number and payer account found in the transaction's
 * texts, and the split into one payment per cheque. The body slots then check the JSON that brings
 * these together. tx() and cheque() supply base records which the tests alter. Where a test
 * compares the output of wire(), it compares bytes, so the order of keys and the way amounts are
 * written count too.
 */
#include "Core/data/records/BankTxDraft.h"
#include "core/data/records/ModelBasics.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

// payer_data() and payer() pass this type through a Qt Test column, which needs it to be known as
// a meta type.
Q_DECLARE_METATYPE(std::optional<BankContra>)

static BankTx tx(const QString &name, const QString &description = {}, const QString &details = {})
{
    // A credit of 100 on a fixed date. The expected JSON further down contains this id, date and
    // amount, so a change here must be followed there.
    BankTx t;
    t.id = "t1";
    t.date = "2024-05-17";
    t.name = name;
    t.description = description;
    t.details = details;
    t.credit = true;
    t.amount = 100;
    return t;
}

static BankCheque cheque(const char *number, std::optional<Decimal> amount, const char *bank = "10",
                         const char *branch = "800", const char *account = "12345")
{
    // The cheques share the id "c"; the tests tell them apart by number and amount.
    return BankCheque{"c", number, bank, branch, account, amount, false, false};
}

class TestBankDraft : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void method_data();
    void method();
    void chequeNo_data();
    void chequeNo();
    void payer_data();
    void payer();
    void chequePays();
    void bodyTransfer();
    void bodyTaxReceiptCheque();
    void bodyCheques();
    void bodyLinked();
};

void TestBankDraft::method_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");

    // The rows put the telling word now in the name, now in the description, since both are
    // searched.
    QTest::newRow("cheque word") << QString::fromUtf8("הפקדת שיק") << "" << "cheque";
    // The Hebrew mark and the plain keyboard character must both match, here for the geresh and
    // below for the gershayim.
    QTest::newRow("tsek with geresh") << "" << QString::fromUtf8("צ׳ק דחוי") << "cheque";
    QTest::newRow("tsek with apostrophe") << "" << QString::fromUtf8("צ'ק") << "cheque";
    QTest::newRow("standing order gershayim") << QString::fromUtf8("הו״ק חשמל") << "" << "standing_order";
    QTest::newRow("standing order quote") << QString::fromUtf8("הו\"ק") << "" << "standing_order";
    QTest::newRow("standing order words") << QString::fromUtf8("הוראת-קבע") << "" << "standing_order";
    QTest::newRow("VISA in capitals") << "VISA 1234" << "" << "card";
    // "max" counts as a whole word; inside "maxim" it must not turn a transfer into a card
    // payment.
    QTest::newRow("max as a word") << "" << "max it" << "card";
    QTest::newRow("max inside a word") << "maxim" << "" << "transfer";
    // Hebrew letters directly before "visa" do not prevent the match.
    QTest::newRow("visa beside Hebrew") << QString::fromUtf8("ויזהvisa") << "" << "card";
    QTest::newRow("cash") << QString::fromUtf8("הפקדת מזומן") << "" << "cash";
    // The name speaks of credit and the description of a cheque. The cheque wins, so the order of
    // the checks matters.
    QTest::newRow("cheque beats card") << QString::fromUtf8("אשראי") << QString::fromUtf8("המחאה") << "cheque";
    // Transfer is what remains when no other method is recognised.
    QTest::newRow("plain transfer") << QString::fromUtf8("העברה מדנה") << "" << "transfer";
}

void TestBankDraft::method()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, expected);
    QCOMPARE(BankTxDraft::method(tx(name, description)), expected);
}

void TestBankDraft::chequeNo_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<std::optional<QString>>("expected");
    // Outer spaces and line breaks are trimmed, but leading zeros belong to the number and stay.
    QTest::newRow("seven digits with spaces") << " 0012345 \n" << std::optional<QString>("0012345");
    QTest::newRow("four digits") << "1234" << std::optional<QString>("1234");
    // Three digits are too few where four were enough, and eleven are too many.
    QTest::newRow("three digits") << "123" << std::optional<QString>();
    QTest::newRow("eleven digits") << "12345678901" << std::optional<QString>();
    QTest::newRow("letter inside") << "12a45" << std::optional<QString>();
    // Unicode counts these characters as digits, so a test by character class alone would let them
    // through.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("١٢٣٤٥") << std::optional<QString>();
}

void TestBankDraft::chequeNo()
{
    QFETCH(QString, reference);
    QFETCH(std::optional<QString>, expected);
    QCOMPARE(BankTxDraft::chequeNo(reference), expected);
}

void TestBankDraft::payer_data()
{
    QTest::addColumn<BankTx>("transaction");
    QTest::addColumn<std::optional<BankContra>>("expected");

    // The name mentions another bank and account, which shows that the counter account goes first
    // and the texts are not consulted.
    BankTx contra = tx(QString::fromUtf8("בנק 10 סניף 800 111111"));
    contra.contra = BankContra{"12", "345", "678"};
    QTest::newRow("counter account wins") << contra << std::optional<BankContra>(BankContra{"12", "345", "678"});
    QTest::newRow("words with account")
        << tx("", "", QString::fromUtf8("העברה מבנק 12 סניף 345 חשבון 123456"))
        << std::optional<BankContra>(BankContra{"12", "345", "123456"});
    QTest::newRow("hyphens") << tx("", QString::fromUtf8("מאת 12-345-123456"))
                             << std::optional<BankContra>(BankContra{"12", "345", "123456"});
    // Bank and branch in words are enough; the account is then empty.
    QTest::newRow("words without account") << tx(QString::fromUtf8("בנק 12 סניף 345"))
                                           << std::optional<BankContra>(BankContra{"12", "345", ""});
    // The hyphen form stands in the name and even has an account, but the words in the description
    // still win.
    QTest::newRow("words beat hyphens")
        << tx("10-800-55555", QString::fromUtf8("בנק 12 סניף 345"))
        << std::optional<BankContra>(BankContra{"12", "345", ""});
    QTest::newRow("nothing") << tx(QString::fromUtf8("העברה")) << std::optional<BankContra>();
    // The match must not start in the middle of a number, or 112-345-1234 would be read as bank
    // 12.
    QTest::newRow("hyphens inside a longer number") << tx("112-345-1234") << std::optional<BankContra>();
}

void TestBankDraft::payer()
{
    QFETCH(BankTx, transaction);
    QFETCH(std::optional<BankContra>, expected);
    QCOMPARE(BankTxDraft::payer(transaction), expected);
}

void TestBankDraft::chequePays()
{
    BankTx t = tx("x");
    QVERIFY(!BankTxDraft::chequePays(t)); // no cheques

    // The third cheque has no amount and is left out. The other two give 60 + 40.005 = 100.005,
    // which equals the transaction amount, so the split is accepted.
    t.cheques = {cheque("1001", 60), cheque("10a2", dec("40.005"), " ", "", "77"), cheque("9", std::nullopt)};
    t.amount = dec("100.005");
    const auto pays = BankTxDraft::chequePays(t);
    QVERIFY(pays);
    QCOMPARE(pays->size(), 2);
    // Amounts are rounded to two places as they are written, 40.005 to "40.01", after the sum was
    // compared. "10a2" is no cheque number, and the second cheque's bank and branch are blank, so
    // those keys are left out of its payment.
    QCOMPARE(wire(JValue(*pays).toJson()),
             QByteArray(R"([{"accountNumber":"12345","amount":"60.00","bankCode":"10","branchCode":"800",)"
                        R"("chequeDue":"2024-05-17","chequeNumber":"1001","methodKey":"cheque","paidDate":"2024-05-17"},)"
                        R"({"accountNumber":"77","amount":"40.01","chequeDue":"2024-05-17","methodKey":"cheque",)"
                        R"("paidDate":"2024-05-17"}])"));

    // A split that misses the amount is refused as a whole; body() then falls back to a single
    // payment, as bodyCheques() shows.
    t.amount = 100;
    t.cheques = {cheque("1", 60), cheque("2", 30)};
    QVERIFY(!BankTxDraft::chequePays(t)); // 90 is not 100
    t.cheques = {cheque("1", 0), cheque("2", -5)};
    QVERIFY(!BankTxDraft::chequePays(t)); // nothing positive
}

void TestBankDraft::bodyTransfer()
{
    BankTx t = tx(QString::fromUtf8("העברה"), "", QString::fromUtf8("בנק 12 סניף 345"));
    t.amount = dec("120.50");
    t.currency = "USD";
    // A receipt has payments but no lines. The account was not found in the text, yet its key is
    // written with an empty value. A single payment's amount is not padded: 120.50 becomes
    // "120.5", whereas cheque amounts get two places.
    QCOMPARE(wire(BankTxDraft::body(t, "receipt", "c1", QString("inv-9"))),
             QString::fromUtf8(R"({"type":"receipt","clientId":"c1","currency":"USD","lang":"he","bankTxId":"t1",)"
                               R"("basedOnId":"inv-9","lines":[],"payments":[{"accountNumber":"","amount":"120.5",)"
                               R"("bankCode":"12","branchCode":"345","methodKey":"transfer","paidDate":"2024-05-17"}]})")
                 .toUtf8());
}

void TestBankDraft::bodyTaxReceiptCheque()
{
    // The name is blank, so the text of the document line comes from the description.
    BankTx t = tx(" ", QString::fromUtf8("הפקדת שיק"));
    t.reference = "0012345";
    // A tax receipt also gets one line for the amount, marked as including VAT. No payer account
    // is found in these texts, so the payment carries no bank keys, and without a fourth argument
    // there is no basedOnId.
    QCOMPARE(wire(BankTxDraft::body(t, "tax_receipt", "")),
             QString::fromUtf8(R"({"type":"tax_receipt","clientId":"","currency":"ILS","lang":"he","bankTxId":"t1",)"
                               R"("lines":[{"description":"תקבול: הפקדת שיק","quantity":"1","unitPrice":"100",)"
                               R"("priceIncludesVat":true}],"payments":[{"amount":"100","chequeDue":"2024-05-17",)"
                               R"("chequeNumber":"0012345","methodKey":"cheque","paidDate":"2024-05-17"}]})")
                 .toUtf8());

    // A reference that is no cheque number still gives the due date.
    t.reference = "12";
    const JObj pay = *BankTxDraft::body(t, "receipt", "").arr("payments").first().asObj();
    QVERIFY(!pay.contains("chequeNumber"));
    QCOMPARE(pay.text("chequeDue"), QStringLiteral("2024-05-17"));
}

void TestBankDraft::bodyCheques()
{
    BankTx t = tx(QString::fromUtf8("הפקדת שיקים"));
    // 60 + 40 matches the 100 that tx() sets, so each cheque becomes a payment of its own.
    t.cheques = {cheque("1001", 60), cheque("1002", 40)};
    const QList<JObj> pays = BankTxDraft::body(t, "receipt", "c").objs("payments");
    QCOMPARE(pays.size(), 2);
    QCOMPARE(pays[0].text("amount"), QStringLiteral("60.00"));
    QCOMPARE(pays[1].text("amount"), QStringLiteral("40.00"));
    QCOMPARE(pays[1].text("chequeNumber"), QStringLiteral("1002"));

    // 60 + 30 falls short of 100. One payment for the full transaction amount takes the place of
    // both.
    t.cheques = {cheque("1001", 60), cheque("1002", 30)};
    const QList<JObj> single = BankTxDraft::body(t, "receipt", "c").objs("payments");
    QCOMPARE(single.size(), 1);
    QCOMPARE(single[0].text("amount"), QStringLiteral("100"));
}

void TestBankDraft::bodyLinked()
{
    BankTx t = tx("x");
    t.cheques = {cheque("1001", 60), cheque("1002", 40)};
    // 30 of the 100 is already linked, so 70 remains for the payment and the line alike. The
    // cheques still add up to 100, but they are not split out.
    t.linked = 30;
    JObj b = BankTxDraft::body(t, "tax_receipt", "c");
    QCOMPARE(b.objs("payments").size(), 1);
    QCOMPARE(b.objs("payments")[0].text("amount"), QStringLiteral("70"));
    QCOMPARE(b.objs("lines")[0].text("unitPrice"), QStringLiteral("70"));

    // More is linked than the transaction holds. 100 - 120 would be -20, and the draft must stop
    // at zero.
    t.linked = 120;
    b = BankTxDraft::body(t, "receipt", "c");
    QCOMPARE(b.objs("payments")[0].text("amount"), QStringLiteral("0"));
    QVERIFY(!b.contains("basedOnId"));
}

PELVO_TEST_GUILESS_MAIN(TestBankDraft)
#include "tst_bankdraft.moc"
