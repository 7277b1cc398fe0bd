/*
 * Checks the Hebrew wording helpers for legal cases: month names, purpose names, hours as text and
 * the label tables. The first three are table tests that pass one input to one function and
 * compare the text. Input that is not recognised gives an empty text there, while label() gives an
 * empty optional.
 */
#include "Core/data/records/LawWords.h"
#include "tests/TestMain.h"

#include "LawRentFixtures.h"

#include <QObject>
#include <QTest>

class TestLawWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void monthOf_data();
    void monthOf();
    void purposeName_data();
    void purposeName();
    void hours_data();
    void hours();
    void tables();
};

void TestLawWords::monthOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("month");
    // The month is read from the sixth and seventh characters; what follows them does not matter,
    // so a full timestamp and a bare "2025-01" both work.
    QTest::newRow("March") << "2025-03-15" << QStringLiteral("מרץ");
    QTest::newRow("December") << "2024-12-01T10:00:00Z" << QStringLiteral("דצמבר");
    QTest::newRow("January of a month text") << "2025-01" << QStringLiteral("ינואר");
    QTest::newRow("month 00") << "2025-00-01" << "";
    QTest::newRow("month 13") << "2025-13-01" << "";
    // With six characters there is no second digit to read, and in "2025-3-15" the pair is "3-",
    // which is not a number.
    QTest::newRow("six characters") << "2025-0" << "";
    QTest::newRow("one-digit month") << "2025-3-15" << "";
    // The pair is parsed as a signed number: "+7" is 7 and gives July, while "-1" parses but lies
    // outside 1 to 12.
    QTest::newRow("plus sign") << "2025-+7-01" << QStringLiteral("יולי");
    QTest::newRow("minus sign") << "2025--1-01" << "";
    QTest::newRow("letters") << "2025-ab-01" << "";
    QTest::newRow("empty") << "" << "";
    // Characters, not code units: an emoji or a letter with its mark is one.
    QTest::newRow("emoji in the first five") << QString::fromUcs4(U"\U0001F600025-03") << QStringLiteral("מרץ");
    // The letter with its mark counts as one, so "025-" completes the first five and 11 is the
    // month.
    QTest::newRow("mark in the first five") << QStringLiteral("e\u0301025-11") << QStringLiteral("נובמבר");
    QTest::newRow("six characters in seven code units") << QStringLiteral("e\u0301-0-12") << "";
    // The marked 1 is a single character but no longer a plain digit, so the pair is not a number.
    QTest::newRow("digit with a mark") << QStringLiteral("2025-1\u03012") << "";
}

void TestLawWords::monthOf()
{
    QFETCH(QString, text);
    QFETCH(QString, month);
    QCOMPARE(LawWords::monthOf(text), month);
}

void TestLawWords::purposeName_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::newRow("fees") << "fees" << QStringLiteral("לשכר טרחה ולהוצאות");
    QTest::newRow("deal: the full label") << "deal" << QStringLiteral("נאמנות לעסקה");
    QTest::newRow("compensation") << "compensation" << QStringLiteral("פיצויים עבור הלקוח");
    // Keys match exactly, with no case folding or trimming.
    QTest::newRow("capital") << "Fees" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("padded") << "fees " << "";
}

void TestLawWords::purposeName()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QCOMPARE(LawWords::purposeName(key), name);
}

void TestLawWords::hours_data()
{
    QTest::addColumn<std::optional<Decimal>>("value");
    QTest::addColumn<QString>("text");
    // No value reads as zero. Trailing zeros are dropped, an exponent is written out (12E3 as
    // 12000) and a negative zero loses its sign.
    QTest::newRow("none") << std::optional<Decimal>() << "0";
    QTest::newRow("1.50") << std::optional<Decimal>(D("1.50")) << "1.5";
    QTest::newRow("2.000") << std::optional<Decimal>(D("2.000")) << "2";
    QTest::newRow("0.25") << std::optional<Decimal>(D("0.25")) << "0.25";
    QTest::newRow("-1.5") << std::optional<Decimal>(D("-1.5")) << "-1.5";
    QTest::newRow("zero with places") << std::optional<Decimal>(D("0.00")) << "0";
    QTest::newRow("negative zero") << std::optional<Decimal>(D("-0.0")) << "0";
    QTest::newRow("large") << std::optional<Decimal>(D("12E3")) << "12000";
    QTest::newRow("many places") << std::optional<Decimal>(D("0.1234567")) << "0.1234567";
}

void TestLawWords::hours()
{
    QFETCH(std::optional<Decimal>, value);
    QFETCH(QString, text);
    QCOMPARE(LawWords::hours(value), text);
}

void TestLawWords::tables()
{
    using namespace LawWords;
    QCOMPARE(MONTHS.front().toString(), QStringLiteral("ינואר"));
    QCOMPARE(MONTHS.back().toString(), QStringLiteral("דצמבר"));
    QCOMPARE(FIELDS.size(), std::size_t(9));
    QCOMPARE(FIELDS.back().toString(), QStringLiteral("אחר"));
    // Comparing the whole array pins both the values and their order.
    QCOMPARE(UNITS, (std::array<int, 5>{1, 6, 15, 30, 60}));
    QCOMPARE(label(KINDS, u"percent"), std::optional<QString>(QStringLiteral("מותנה בתוצאה")));
    QCOMPARE(label(COSTS, u"registry"), std::optional<QString>(QStringLiteral("טאבו / רשמים")));
    QCOMPARE(label(METHODS, u"cheque"), std::optional<QString>(QStringLiteral("המחאה")));
    QCOMPARE(label(PURPOSE_SHORT, u"deal"), std::optional<QString>(QStringLiteral("לעסקה")));
    QCOMPARE(label(TRUST, u"reverse"), std::optional<QString>(QStringLiteral("ביטול ברישום נגדי")));
    QCOMPARE(label(TRUST_UNDO, u"fee"), std::optional<QString>(QStringLiteral("ביטול אגרה או הוצאה")));
    // The {0} comes back unfilled as part of the label.
    QCOMPARE(label(TRUST_OF, u"third"), std::optional<QString>(QStringLiteral("נגד ההעברה של {0}")));
    // Only four kinds can be cancelled by a counter entry.
    for (const QStringView kind : {u"offset", u"costs", u"reverse"}) {
        QVERIFY(!label(TRUST_UNDO, kind));
        QVERIFY(!label(TRUST_OF, kind));
    }
    QVERIFY(!label(TRUST, u"Deposit"));
    // The first entry is pinned too, so reordering this table shows up here.
    QCOMPARE(KINDS.front().key.toString(), QStringLiteral("hourly"));
}

PELVO_TEST_APPLESS_MAIN(TestLawWords)
#include "tst_lawwords.moc"
