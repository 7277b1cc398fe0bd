/*
 * Checks the payroll field tables and the functions that decode, clean, judge and sum payroll
 * amounts. An amount is a text under a field key: amountsOf takes it from JSON, clean turns typed
 * text into a plain decimal, valid judges it by its key, and a group's sum adds the fields that
 * count for that group. Qt Test runs a slot once for every row its _data partner adds, while
 * tables() and amountsOf() hold their cases inline. The slots share no state, so one can run
 * without the others.
 */
#include "Core/data/records/PayrollFields.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

using PayrollFields::Amounts;
// Lets the type travel inside a QVariant, which the column and QFETCH in groupTotals rely on.
Q_DECLARE_METATYPE(Amounts)

class TestPayroll : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tables();
    void clean_data();
    void clean();
    void valid_data();
    void valid();
    void amountsOf();
    void groupTotals_data();
    void groupTotals();
};

void TestPayroll::tables()
{
    using namespace PayrollFields;
    QCOMPARE(KEYS().size(), 11);
    QCOMPARE(KEYS().first(), QStringLiteral("employees"));
    QCOMPARE(KEYS().last(), QStringLiteral("printed102"));
    QCOMPARE(LABEL().size(), 11);
    // With both sizes at 11 and no key repeated, this also proves that no label belongs to an
    // unknown key.
    for (const auto &key : KEYS())
        QVERIFY(LABEL().contains(key));
    QCOMPARE(LABEL().value("printed102"), QString::fromUtf8("סכום ה-102 שבדוח (אם כתוב)"));
    QCOMPARE(GROUPS().size(), 4);
    QCOMPARE(GROUPS()[0].fields, (QStringList{"gross", "employees"}));
    QVERIFY(GROUPS()[0].selfRow && !GROUPS()[1].selfRow && !GROUPS()[2].selfRow && GROUPS()[3].selfRow);
    QVERIFY(GROUPS()[2].note && !GROUPS()[0].note);
    QCOMPARE(GROUPS()[3].title, QString::fromUtf8("נטו לעובדים"));
}

void TestPayroll::clean_data()
{
    QTest::addColumn<std::optional<QString>>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("sign, space, grouping") << std::optional<QString>(QString::fromUtf8("₪ 1,234.50")) << "1234.50";
    // The later of the two marks is the decimal one: the comma follows the point here, so the
    // point is grouping and goes.
    QTest::newRow("European") << std::optional<QString>("1.234,5") << "1234.5";
    QTest::newRow("decimal comma") << std::optional<QString>("12,34") << "12.34";
    // Three digits after a lone comma make it a thousands mark; the two digits in the row above
    // make it a decimal one.
    QTest::newRow("thousands comma") << std::optional<QString>("1,234") << "1234";
    QTest::newRow("two commas, decimal last") << std::optional<QString>("1,23,45") << "123.45";
    QTest::newRow("absent") << std::optional<QString>() << "";
    QTest::newRow("direction marks and no-break space")
        << std::optional<QString>(QString::fromUtf8("\u200F1\u00A0000\u200E")) << "1000";
    QTest::newRow("line breaks") << std::optional<QString>("12\n3,5\r\n") << "123.5";
    // Cleaning does not reject anything here; refusing such text is left to valid().
    QTest::newRow("letters kept") << std::optional<QString>("abc") << "abc";
    QTest::newRow("comma at the end") << std::optional<QString>("12,") << "12";
}

void TestPayroll::clean()
{
    QFETCH(std::optional<QString>, text);
    QFETCH(QString, expected);
    QCOMPARE(PayrollFields::clean(text), expected);
}

void TestPayroll::valid_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("expected");
    // A blank field is acceptable, so callers need no separate check for empty text.
    QTest::newRow("empty") << "gross" << "" << true;
    QTest::newRow("one decimal") << "gross" << "1234.5" << true;
    // Fourteen digits before the point are the limit; the row with fifteen is refused.
    QTest::newRow("fourteen digits") << "gross" << "12345678901234.99" << true;
    QTest::newRow("three decimals") << "gross" << "1234.567" << false;
    QTest::newRow("negative") << "gross" << "-5" << false;
    QTest::newRow("leading point") << "gross" << ".5" << false;
    QTest::newRow("trailing point") << "gross" << "5." << false;
    QTest::newRow("fifteen digits") << "gross" << "123456789012345" << false;
    QTest::newRow("comma") << "gross" << "1,234" << false;
    // In a PCRE pattern a plain $ also matches before a final line break, so this row demands a
    // match up to the true end.
    QTest::newRow("trailing line break") << "gross" << "12\n" << false;
    QTest::newRow("Arabic-Indic amount") << "gross" << QString::fromUtf8("١٢") << false;
    QTest::newRow("head count") << "employees" << "12" << true;
    // The key picks the rule: a head count must be whole, and even a zero fraction is refused.
    QTest::newRow("head count with point") << "employees" << "12.0" << false;
    QTest::newRow("Arabic-Indic head count") << "employees" << QString::fromUtf8("١٢") << false;
}

void TestPayroll::valid()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, expected);
    QCOMPARE(PayrollFields::valid(key, value), expected);
}

void TestPayroll::amountsOf()
{
    // An empty object still yields every key, each with empty text, so callers can look up a key
    // without testing for it.
    Amounts empty;
    for (const auto &key : PayrollFields::KEYS())
        empty.insert(key, QString());
    QCOMPARE(PayrollFields::amountsOf(jobj("{}")), empty);

    Amounts expected = empty;
    expected["employees"] = "abc";
    expected["gross"] = "1234.5";
    expected["employerBl"] = "1000";
    expected["taxWithheld"] = "250.25";
    expected["netPaid"] = "-3";
    // Numbers and numeric texts lose trailing zeros and exponents: 1234.50 gives 1234.5, 1e3 gives
    // 1000 and "250.250" gives 250.25. The "12,5" and the true become empty, the unknown key is
    // dropped, and the head count keeps its "abc".
    const Amounts got = PayrollFields::amountsOf(jobj(R"({"employees":"abc","gross":1234.50,"employerBl":1e3,
        "employerPension":"12,5","taxWithheld":"250.250","blWithheld":true,"netPaid":-3.0,"extra":"9"})"));
    QCOMPARE(got, expected);
    QCOMPARE(PayrollFields::amountsOf(jobj(R"({"employees":4.50})")).value("employees"), QStringLiteral("4.5"));
}

void TestPayroll::groupTotals_data()
{
    QTest::addColumn<Amounts>("amounts");
    QTest::addColumn<QList<QString>>("totals");

    Amounts a{{"taxWithheld", "1,000"}, {"blWithheld", "250.5"}, {"employerBl", "300"}, {"printed102", "9999"},
              {"gross", QString::fromUtf8("₪ 20,000")}, {"employees", "7"}, {"employerPension", "1,300.40"},
              {"employerOther", "abc"}, {"netPaid", "15000"}};
    // The head count of 7 stays out of the first total. The second is 300 + 1300.40, with "abc"
    // adding nothing. The third is 1000 + 250.5 + 300, so employerBl counts in two groups, and
    // printed102 counts in none.
    QTest::newRow("typed") << a << QList<QString>{"20000", "1600.4", "1550.5", "15000"};
    QTest::newRow("all empty") << Amounts{{"gross", ""}, {"netPaid", ""}} << QList<QString>{"0", "0", "0", "0"};
    QTest::newRow("nothing") << Amounts() << QList<QString>{"0", "0", "0", "0"};
}

void TestPayroll::groupTotals()
{
    QFETCH(Amounts, amounts);
    QFETCH(QList<QString>, totals);
    const auto &groups = PayrollFields::GROUPS();
    // The bound matches the group count checked in tables(); another group needs another total in
    // each row.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(groups[i].sum(amounts), Decimal::strict(totals[i]).value());
}

PELVO_TEST_GUILESS_MAIN(TestPayroll)
#include "tst_payroll.moc"
