/*
 * Checks how a bank suggestion is read from JSON and how a suggested document is labelled.
 * BankSuggest::of is lenient: a part of the wrong kind becomes absent, empty or zero, and the rest
 * is still read. The label rows fill a SuggestDoc by hand, so they do not depend on the JSON
 * reading.
 */
#include "Core/data/records/BankSuggest.h"
#include "core/data/records/ModelBasics.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

class TestBankSuggest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void empty();
    void full();
    void totals_data();
    void totals();
    void labels_data();
    void labels();
};

void TestBankSuggest::empty()
{
    const BankSuggest s = BankSuggest::of(jobj("{}"));
    QVERIFY(!s.client);
    QVERIFY(s.invoices.isEmpty() && s.documents.isEmpty() && s.expenses.isEmpty() && s.partInvoices.isEmpty());
    // Text in place of the client, an object in place of a list, and list elements that are not
    // objects leave the same result as no data.
    QVERIFY(BankSuggest::of(jobj(R"({"client":"c1","invoices":{},"expenses":[1,"x",null]})")) == BankSuggest());
}

void TestBankSuggest::full()
{
    // Amounts may come as numbers (1170) or as numerals in text ("170"). The bare 7 among the
    // invoices is skipped, while the last entry is kept although its total and date are
    // unreadable.
    const BankSuggest s = BankSuggest::of(jobj(R"({
        "client":{"id":"c1","name":"דנה","why":"שם זהה"},
        "invoices":[{"id":"i1","type":"tax_invoice","typeName":"חשבונית מס","numberText":"1005","date":"2024-05-01",
                     "total":1170,"open":"170","clientId":"c1","clientName":"דנה"}, 7],
        "documents":[{"id":"d2"}],
        "expenses":[{"id":"e1","date":"2024-04-30","supplierName":"ספק","total":"99.90"}],
        "partInvoices":[{"id":"p1","total":"abc","date":5}]})"));

    BankSuggest expected;
    expected.client = SuggestClient{"c1", "דנה", "שם זהה"};
    expected.invoices = {SuggestDoc{"i1", "tax_invoice", "חשבונית מס", "1005", QString("2024-05-01"), 1170, 170,
                                    QString("c1"), "דנה"}};
    // A missing date or client id stays absent, whereas missing texts are empty and missing
    // amounts are zero.
    expected.documents = {SuggestDoc{"d2", {}, {}, {}, std::nullopt, 0, 0, std::nullopt, {}}};
    // 99.90 and 99.9 must compare equal, since amounts are compared by value and not by their
    // digits.
    expected.expenses = {SuggestExpense{"e1", "2024-04-30", "ספק", dec("99.9")}};
    expected.partInvoices = {SuggestDoc{"p1", {}, {}, {}, std::nullopt, 0, 0, std::nullopt, {}}};
    QVERIFY(s == expected);
}

void TestBankSuggest::totals_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("total");
    QTest::newRow("string numeral") << QByteArray(R"({"total":"250.75"})") << "250.75";
    QTest::newRow("word") << QByteArray(R"({"total":"many"})") << "0";
    QTest::newRow("number") << QByteArray(R"({"total":1e2})") << "100";
    // A Boolean is not read as 1.
    QTest::newRow("bool") << QByteArray(R"({"total":true})") << "0";
}

void TestBankSuggest::totals()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, total);
    const BankSuggest s = BankSuggest::of(jobj(QByteArray("{\"invoices\":[" + json + "]}")));
    // Checked before the element is used, because indexing an empty list is not allowed.
    QCOMPARE(s.invoices.size(), 1);
    QCOMPARE(s.invoices[0].total, Decimal::strict(total).value());
}

void TestBankSuggest::labels_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("numberText");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("bar");

    // The no-break space forbids a line break at a space, and the word joiner forbids one on
    // either side of the bar, so the whole bar label stays on one line.
    const QString nbsp(QChar(0x00A0));
    const QString wj(QChar(0x2060));
    QTest::newRow("two words and a number")
        << QString::fromUtf8("חשבונית מס") << "1005" << QString::fromUtf8("חשבונית מס 1005")
        << QString(QString::fromUtf8("חשבונית") + nbsp + QString::fromUtf8("מס") + nbsp + wj + "|" + wj + nbsp
                   + "1005");
    QTest::newRow("no type name") << "" << "1005" << "1005" << "1005";
    // A number of white space counts as missing: neither a bar nor a trailing space is added.
    QTest::newRow("blank number") << QString::fromUtf8("קבלה") << " " << QString::fromUtf8("קבלה")
                                  << QString::fromUtf8("קבלה");
    // A bar that belongs to the name gets word joiners as well, while the plain label keeps the
    // name unchanged.
    QTest::newRow("bar inside a name") << "a|b" << "" << "a|b" << QString("a" + wj + "|" + wj + "b");
}

void TestBankSuggest::labels()
{
    QFETCH(QString, typeName);
    QFETCH(QString, numberText);
    QFETCH(QString, label);
    QFETCH(QString, bar);
    SuggestDoc d;
    d.typeName = typeName;
    d.numberText = numberText;
    QCOMPARE(d.label(), label);
    QCOMPARE(d.barLabel(), bar);
}

PELVO_TEST_GUILESS_MAIN(TestBankSuggest)
#include "tst_banksuggest.moc"
