/*
 * Checks how bank JSON becomes transactions, cash accounts and pages of transactions, and how
 * their labels and subtitles are put together. The of() readers get JSON literals, and the outcome
 * is compared with records filled by hand. Slots with a _data partner run once per row of it. Each
 * slot builds its own records, so the order in which they run does not matter.
 */
#include "Core/data/records/Bank.h"
#include "core/data/records/ModelBasics.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

Q_DECLARE_METATYPE(CashAccount)

class TestBank : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyObjects();
    void fullTransaction();
    void fullAccount();
    void txRules_data();
    void txRules();
    void accountRules_data();
    void accountRules();
    void page();
    void labels_data();
    void labels();
    void subtitle_data();
    void subtitle();
    void poalim();
};

void TestBank::emptyObjects()
{
    const BankTx t = BankTx::of(jobj("{}"));
    // Currency and classification have defaults of their own and are not left empty.
    QCOMPARE(t.currency, QStringLiteral("ILS"));
    QCOMPARE(t.classification, QStringLiteral("business"));
    QCOMPARE(t.amount, Decimal());
    QCOMPARE(t.linked, Decimal());
    QVERIFY(t.id.isEmpty() && t.date.isEmpty() && t.name.isEmpty() && t.description.isEmpty());
    // Parts that may be missing are optional, so a missing balance can be told from a balance of
    // zero.
    QVERIFY(!t.valueDate && !t.balance && !t.document && !t.expense && !t.draftId && !t.contra);
    QVERIFY(t.cheques.isEmpty() && t.links.isEmpty());
    QVERIFY(!t.credit && !t.handled && !t.sealed && !t.matched && !t.fee);
    // What of() makes of an empty object and what the constructor gives must agree. txRules_data()
    // relies on it when it expects BankTx() for input that is ignored.
    QVERIFY(t == BankTx());

    const CashAccount a = CashAccount::of(jobj("{}"));
    QCOMPARE(a.currency, QStringLiteral("ILS"));
    QCOMPARE(a.transactions, 0);
    QCOMPARE(a.undocumented, 0);
    QVERIFY(!a.balance && !a.balanceDate && !a.lastImport && !a.sealed && !a.businessOnly);
    QVERIFY(a == CashAccount());
}

void TestBank::fullTransaction()
{
    // One object with each nested part filled. The 5 among the cheques and the "x" among the links
    // are not objects and must be dropped without disturbing their neighbours.
    const BankTx t = BankTx::of(jobj(R"({
        "id":"t1","date":"2024-05-17","name":"העברה","description":"מאת דנה","type":"credit",
        "amount":"1250.50","currency":"USD","accountId":"a1","valueDate":"2024-05-18","reference":"0042",
        "balance":-300,"classification":"private",
        "document":{"id":"d1","type":"receipt","typeName":"קבלה","numberText":"1005","clientName":"דנה"},
        "handled":true,
        "expense":{"id":"e1","supplierName":"ספק","total":"99.9","date":"2024-05-01"},
        "draftId":"dr1","details":"פרטים","contra":{"bank":"12","branch":"345","account":"678"},
        "cheques":[5,{"id":"c1","number":"1001","bank":"10","branch":"800","account":"1234","amount":60,
                      "picture":true,"sealed":""}],
        "sealed":"AAAA",
        "links":[{"id":"l1","kind":"document","documentId":"d1","amount":100,"typeName":"קבלה",
                  "numberText":"1005","name":"דנה","date":"2024-05-17"},"x"],
        "linked":"100","matched":true,"fee":true,"linksVersion":"v3","authority":"bank","handledReason":"manual"})"));

    BankTx expected;
    expected.id = "t1";
    expected.date = "2024-05-17";
    expected.name = "העברה";
    expected.description = "מאת דנה";
    // The text type "credit" ends up as a flag.
    expected.credit = true;
    expected.amount = dec("1250.5");
    expected.currency = "USD";
    expected.accountId = "a1";
    expected.valueDate = "2024-05-18";
    expected.reference = "0042";
    expected.balance = -300;
    expected.classification = "private";
    expected.document = BankTxDoc{"d1", "receipt", "קבלה", "1005", "דנה"};
    expected.handled = true;
    expected.expense = BankTxExpense{"e1", "ספק", dec("99.9"), "2024-05-01"};
    expected.draftId = "dr1";
    expected.details = "פרטים";
    expected.contra = BankContra{"12", "345", "678"};
    // The cheque's sealed text is empty, yet the last flag is true: presence counts, not content.
    expected.cheques = {BankCheque{"c1", "1001", "10", "800", "1234", 60, true, true}};
    expected.sealed = true;
    // The nullopt stands for a field this link does not have in the JSON, next to the documentId
    // it does have.
    expected.links = {BankLink{"l1", "document", QString("d1"), std::nullopt, 100, "קבלה", "1005", "דנה", "2024-05-17"}};
    expected.linked = 100;
    expected.matched = true;
    expected.fee = true;
    expected.linksVersion = "v3";
    expected.authority = "bank";
    expected.handledReason = "manual";
    QVERIFY(t == expected);
}

void TestBank::fullAccount()
{
    const CashAccount a = CashAccount::of(jobj(R"({"id":"a1","bankCode":"012","branch":"600",
        "accountNumber":"345678","kind":"checking","currency":"EUR","balance":"1500.25","balanceDate":"2024-05-01",
        "transactions":7.9,"undocumented":"3","lastImport":"2024-05-02T10:00:00Z","businessOnly":true,
        "sealed":"QUJD"})"));
    // The values follow the declaration order of the members. Swapping two members of one type in
    // CashAccount would still compile here but compare the wrong ones. The bank code stays text
    // and keeps its leading zero, and the count 7.9 is cut to 7.
    const CashAccount expected{"a1", "012", "600", "345678", "checking", "EUR", dec("1500.25"), QString("2024-05-01"),
                               7, 3, QString("2024-05-02T10:00:00Z"), true, true};
    QVERIFY(a == expected);
}

void TestBank::txRules_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<BankTx>("expected");

    // Starts from a default transaction and changes just what the row is about, so each row also
    // checks that nothing else moved.
    const auto with = [](auto change) {
        BankTx t;
        change(t);
        return t;
    };
    // The match on "credit" is exact: a capital letter is enough to leave the flag false.
    QTest::newRow("type Credit") << QByteArray(R"({"type":"Credit"})") << BankTx();
    QTest::newRow("type debit") << QByteArray(R"({"type":"debit"})") << BankTx();
    QTest::newRow("amount as string") << QByteArray(R"({"amount":"120.5"})")
                                      << with([](BankTx &t) { t.amount = dec("120.5"); });
    // A decimal comma makes an amount unreadable. The transaction's own amount then falls back to
    // zero, while the cheque in the next row is kept with no amount at all.
    QTest::newRow("amount with comma") << QByteArray(R"({"amount":"120,5"})") << BankTx();
    QTest::newRow("cheque amount with comma")
        << QByteArray(R"({"cheques":[{"id":"c","amount":"60,5"}]})")
        << with([](BankTx &t) { t.cheques = {BankCheque{"c", {}, {}, {}, {}, std::nullopt, false, false}}; });
    // An empty text falls back to the default just as a missing one does.
    QTest::newRow("empty currency and classification") << QByteArray(R"({"currency":"","classification":""})")
                                                       << BankTx();
    // A draft id of spaces counts as none, so code that tests draftId for presence does not take
    // it for a draft.
    QTest::newRow("blank draft id") << QByteArray(R"({"draftId":"   "})") << BankTx();
    // Without an account the counter account is dropped as a whole, even though bank and branch
    // are given.
    QTest::newRow("blank contra account")
        << QByteArray(R"({"contra":{"bank":"12","branch":"3","account":"  "}})") << BankTx();
    QTest::newRow("null contra") << QByteArray(R"({"contra":null})") << BankTx();
    // The flag asks for a text, whatever it holds: true does not set it, but "" in the next row
    // does.
    QTest::newRow("sealed true is not a string") << QByteArray(R"({"sealed":true})") << BankTx();
    QTest::newRow("sealed empty string") << QByteArray(R"({"sealed":""})")
                                         << with([](BankTx &t) { t.sealed = true; });
    // A nested part of the wrong JSON kind reads as absent, not as an empty record.
    QTest::newRow("document as string") << QByteArray(R"({"document":"d1","expense":[]})") << BankTx();
    // Numbers and booleans are not turned into text.
    QTest::newRow("number texts are not texts") << QByteArray(R"({"name":5,"id":true,"linksVersion":3})")
                                                << BankTx();
    QTest::newRow("handled as string") << QByteArray(R"({"handled":"true"})") << BankTx();
}

void TestBank::txRules()
{
    QFETCH(QByteArray, json);
    QFETCH(BankTx, expected);
    QVERIFY(BankTx::of(jobj(json)) == expected);
}

void TestBank::accountRules_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("transactions");
    // The expected balance is given as text so that nullopt can stand for "no balance".
    QTest::addColumn<std::optional<QString>>("balance");
    QTest::addColumn<QString>("currency");

    QTest::newRow("truncated count") << QByteArray(R"({"transactions":7.9})") << qint64(7) << std::optional<QString>()
                                     << "ILS";
    // Cutting goes toward zero, so -2.5 gives -2 and not -3.
    QTest::newRow("negative count truncates toward zero")
        << QByteArray(R"({"transactions":-2.5})") << qint64(-2) << std::optional<QString>() << "ILS";
    QTest::newRow("word count") << QByteArray(R"({"transactions":"many"})") << qint64(0)
                                << std::optional<QString>() << "ILS";
    // A balance of 0 is present; the unreadable one in the next row is absent. Callers can tell an
    // empty account from an unknown one.
    QTest::newRow("balance zero") << QByteArray(R"({"balance":0})") << qint64(0) << std::optional<QString>("0")
                                  << "ILS";
    QTest::newRow("balance word") << QByteArray(R"({"balance":"n/a"})") << qint64(0) << std::optional<QString>()
                                  << "ILS";
    // Just the empty text falls back to ILS. A space is kept as it came, since the value is not
    // trimmed.
    QTest::newRow("currency spaces kept") << QByteArray(R"({"currency":" "})") << qint64(0)
                                          << std::optional<QString>() << " ";
}

void TestBank::accountRules()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, transactions);
    QFETCH(std::optional<QString>, balance);
    QFETCH(QString, currency);
    const CashAccount a = CashAccount::of(jobj(json));
    QCOMPARE(a.transactions, transactions);
    // Presence is compared first. QCOMPARE leaves the slot on a mismatch, so *a.balance below is
    // reached only when both sides hold a value.
    QCOMPARE(a.balance.has_value(), balance.has_value());
    if (balance)
        QCOMPARE(*a.balance, Decimal::strict(*balance).value());
    QCOMPARE(a.currency, currency);
}

void TestBank::page()
{
    // The rows are handed in ready-made as the second argument, while the totals and the day
    // counts come from the JSON.
    const BankTxPage p = BankTxPage::of(
        jobj(R"({"total":"41","credit":1000.5,"debit":"x",
                 "days":{"2024-05-01":3,"2024-05-02":"2","2024-05-03":"two","2024-05-04":null,"2024-05-05":1.9}})"),
        {BankTx()});
    QCOMPARE(p.rows.size(), 1);
    QCOMPARE(p.total, 41);
    QCOMPARE(p.credit, dec("1000.5"));
    QCOMPARE(p.debit, Decimal());
    // A day whose count cannot be read stays in the map with 0: "two" and null keep their dates.
    // 1.9 is cut to 1.
    const QMap<QString, qint64> days{
        {"2024-05-01", 3}, {"2024-05-02", 2}, {"2024-05-03", 0}, {"2024-05-04", 0}, {"2024-05-05", 1}};
    QCOMPARE(p.days, days);
    QVERIFY(BankTxPage::of(jobj("{}"), {}) == BankTxPage());
}

void TestBank::labels_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");

    const auto account = [](QString bank, QString branch, QString number) {
        CashAccount a;
        a.bankCode = bank;
        a.branch = branch;
        a.number = number;
        return a;
    };
    // An empty part is left out together with its hyphen, which gives 12-345678 and not
    // 12--345678.
    QTest::newRow("account without branch") << account("12", "", "345678").label() << "12-345678";
    // For an account a single space is a part like any other, so it is printed between two
    // hyphens.
    QTest::newRow("account spaces count") << account("12", " ", "9").label() << "12- -9";
    QTest::newRow("account empty") << account("", "", "").label() << "";

    QTest::newRow("doc label") << BankTxDoc{{}, {}, "קבלה", "1005", {}}.label() << "קבלה 1005";
    // Here, unlike in the account label, a part of spaces is skipped.
    QTest::newRow("doc label blank type") << BankTxDoc{{}, {}, "  ", "1005", {}}.label() << "1005";
    // Skipping blank parts does not mean trimming: parts with text in them keep their outer
    // spaces.
    QTest::newRow("doc label untrimmed") << BankTxDoc{{}, {}, " קבלה", "7 ", {}}.label() << " קבלה 7 ";

    // The counter account also skips a blank branch, so the same input gives different labels here
    // and for a CashAccount.
    QTest::newRow("contra") << BankContra{"12", " ", "678"}.label() << "12-678";
    QTest::newRow("cheque") << BankCheque{{}, {}, "10", "800", "", std::nullopt, false, false}.accountLabel()
                            << "10-800";
}

// The labels were already computed while labels_data() built its rows; this slot just compares the
// texts.
void TestBank::labels()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

void TestBank::subtitle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("expected");

    // With an empty or blank name the description "A" is left out, and the details stand alone.
    QTest::newRow("empty name: details only") << "" << "A" << "B" << "B";
    QTest::newRow("blank name: details only") << "  " << "A" << "B" << "B";
    QTest::newRow("name: both") << "N" << "A" << "B" << QString::fromUtf8("A · B");
    // Blank details add neither text nor the separating dot.
    QTest::newRow("blank details") << "N" << "A" << " \n" << "A";
    QTest::newRow("nothing") << "N" << "" << "" << "";
    QTest::newRow("closed description") << "N" << QString::fromUtf8("—") << "" << QString::fromUtf8("—");
}

void TestBank::subtitle()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, details);
    QFETCH(QString, expected);
    BankTx t;
    t.name = name;
    t.description = description;
    t.details = details;
    QCOMPARE(t.subtitle(), expected);
}

void TestBank::poalim()
{
    const auto from = [](const char *code) {
        CashAccount a;
        a.bankCode = code;
        return a.fromPoalim();
    };
    // Leading zeros do not matter, however many there are.
    QVERIFY(from("12"));
    QVERIFY(from("012"));
    QVERIFY(from("0012"));
    // Zeros elsewhere do matter, and a space in front is not trimmed away.
    QVERIFY(!from("120"));
    QVERIFY(!from("10"));
    QVERIFY(!from(" 12"));
    QVERIFY(!from(""));
}

PELVO_TEST_GUILESS_MAIN(TestBank)
#include "tst_bank.moc"
