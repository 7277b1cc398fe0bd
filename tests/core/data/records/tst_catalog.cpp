/*
 * Checks the catalog of document types, payment methods and tax settings, along with bank details
 * and addresses: how each is read from JSON, looked up, compared and written back. Reading
 * tolerates wrong types, and a bad member falls back to its default without spoiling the rest.
 * Bank details are held to two views, the text as typed for display and a reduced key under which
 * different spellings of one account meet. Where records are compared for equality, several tests
 * check the hash too, since equal values must hash alike.
 */
#include "Core/data/records/Catalog.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

// Makes the records known to Qt's meta-type system, through which Qt Test stores a column's value
// and QFETCH gets it back.
Q_DECLARE_METATYPE(Catalog)
Q_DECLARE_METATYPE(BankAccount)

class TestCatalog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogOf_data();
    void catalogOf();
    void typesSkipNonObjectsAndKeepDuplicates();
    void lookups();
    void modelsDigitsKeepsBmpDigits_data();
    void modelsDigitsKeepsBmpDigits();
    void bankAccountOf();
    void bankAccountRules_data();
    void bankAccountRules();
    void bankAccountComparesCanonically();
    void bankAccountWriter();
    void bankParts();
    void address_data();
    void address();
    void addressWriter();
};

// Builds the expected catalog for rows that concern only these two settings. All else stays at its
// default, and the rate is zero unless one is given.
static Catalog withMonthsAndRate(qint64 months, Decimal rate = Decimal())
{
    Catalog c;
    c.vatMonths = months;
    c.vatRate = rate;
    return c;
}

void TestCatalog::catalogOf_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Catalog>("expected");

    QTest::newRow("empty") << QByteArray("{}") << Catalog();

    Catalog full;
    // The JSON for this type names neither needsAllocation nor hasLines, so both are expected as
    // false. The sign of the second type comes as the text "1" and must read as a number.
    full.types = {DocType{"receipt", "קבלה", "קב׳", true, false, false, true, -1},
                  DocType{"tax_invoice", "חשבונית מס", "ח״מ", true, true, true, false, 1}};
    full.methods = {PayMethod{"cash", "מזומן", false, false, false}, PayMethod{"cheque", "צ׳ק", true, true, false}};
    full.threshold = Decimal::strict(u"25000").value();
    full.vatRate = Decimal::strict(u"18").value();
    full.itaConnected = true;
    full.booksLockedUntil = LocalDate(2024, 12, 31);
    full.vatMonths = 2;
    QTest::newRow("complete") << QByteArray(R"({"documentTypes":[
        {"key":"receipt","name":"קבלה","short":"קב׳","isTaxDoc":true,"hasPayments":true,"sign":-1},
        {"key":"tax_invoice","name":"חשבונית מס","short":"ח״מ","isTaxDoc":true,"needsAllocation":true,
         "hasLines":true,"hasPayments":false,"sign":"1"}],
        "paymentMethods":[{"key":"cash","name":"מזומן"},
        {"key":"cheque","name":"צ׳ק","needsBank":true,"needsCheque":true,"needsCard":false}],
        "allocationThreshold":25000,"vatRate":"18","itaConnected":true,
        "booksLockedUntil":"2024-12-31","vatMonths":2})")
                              << full;

    QTest::newRow("vatMonths as string") << QByteArray(R"({"vatMonths":"2"})") << withMonthsAndRate(2);
    QTest::newRow("vatMonths truncated") << QByteArray(R"({"vatMonths":2.9})") << withMonthsAndRate(2);
    // Null counts as missing and gives the default of 1, while the next row shows that a given 0
    // is kept.
    QTest::newRow("vatMonths null") << QByteArray(R"({"vatMonths":null})") << withMonthsAndRate(1);
    QTest::newRow("vatMonths zero") << QByteArray(R"({"vatMonths":0})") << withMonthsAndRate(0);
    // The rate is taken as written: "0.18" stays 0.18 and is not scaled to 18.
    QTest::newRow("vatRate string")
        << QByteArray(R"({"vatRate":"0.18"})") << withMonthsAndRate(1, Decimal::strict(u"0.18").value());
    // A percent sign makes the text unreadable as a number, so the rate falls to zero. The Boolean
    // in the next row does the same.
    QTest::newRow("vatRate percent sign") << QByteArray(R"({"vatRate":"18%"})") << withMonthsAndRate(1);
    QTest::newRow("vatRate Boolean") << QByteArray(R"({"vatRate":true})") << withMonthsAndRate(1);

    Catalog zeroThreshold;
    // A default Decimal is zero, but the threshold is now set. A threshold of zero must not be
    // read as having none, which is what a plain Catalog() holds.
    zeroThreshold.threshold = Decimal();
    QTest::newRow("threshold zero stays present") << QByteArray(R"({"allocationThreshold":0})") << zeroThreshold;

    Catalog itaString;
    // Only a JSON Boolean can set this flag, so the text "true" leaves it off.
    QTest::newRow("itaConnected as string") << QByteArray(R"({"itaConnected":"true"})") << itaString;

    Catalog locked;
    locked.booksLockedUntil = LocalDate(2025, 1, 31);
    QTest::newRow("lock date") << QByteArray(R"({"booksLockedUntil":"2025-01-31"})") << locked;
    // None of these sets a lock date: blank texts, a month 13, day-first order, a bare number and
    // a date followed by a time. Each row is named after its own JSON.
    for (const char *bad : {R"({"booksLockedUntil":""})", R"({"booksLockedUntil":"   "})",
                            R"({"booksLockedUntil":"2025-13-01"})", R"({"booksLockedUntil":"31/01/2025"})",
                            R"({"booksLockedUntil":20250131})", R"({"booksLockedUntil":"2025-01-31T00:00:00Z"})"})
        QTest::newRow(bad) << QByteArray(bad) << Catalog();
}

void TestCatalog::catalogOf()
{
    QFETCH(QByteArray, json);
    QFETCH(Catalog, expected);
    const Catalog c = Catalog::of(jobj(json));
    // The members are compared singly before the whole record, so a failure shows which one is
    // wrong. The final equality check could say only that something differs.
    QCOMPARE(c.types, expected.types);
    QCOMPARE(c.methods, expected.methods);
    // QCOMPARE leaves the function on a mismatch. Both thresholds are therefore set or both unset
    // past this point, and the one in expected can be dereferenced below.
    QCOMPARE(c.threshold.has_value(), expected.threshold.has_value());
    if (c.threshold)
        QCOMPARE(c.threshold->toString(), expected.threshold->toString());
    QCOMPARE(c.vatRate.toString(), expected.vatRate.toString());
    QCOMPARE(c.itaConnected, expected.itaConnected);
    QCOMPARE(c.booksLockedUntil, expected.booksLockedUntil);
    QCOMPARE(c.vatMonths, expected.vatMonths);
    QVERIFY(c == expected);
    QCOMPARE(qHash(c), qHash(expected));
}

void TestCatalog::typesSkipNonObjectsAndKeepDuplicates()
{
    const Catalog c = Catalog::of(jobj(R"({"documentTypes":[{"key":"receipt"},5,null,"x",{"key":"receipt"}],
        "paymentMethods":{"key":"cash"}})"));
    // Three entries that are not objects are dropped, but both receipts stay, since reading does
    // not remove repeated keys. The single object given for paymentMethods is no list and yields
    // nothing.
    QCOMPARE(c.types.size(), 2);
    DocType plain;
    plain.key = "receipt";
    QCOMPARE(c.types.at(0), plain);
    QCOMPARE(c.types.at(1), plain);
    QVERIFY(c.methods.isEmpty());

    // Signs: a number, a numeric string, a fraction and a word.
    const Catalog signs = Catalog::of(jobj(
        R"({"documentTypes":[{"sign":-1},{"sign":"-1"},{"sign":-1.7},{"sign":"minus"},{"sign":"1e0"}]})"));
    QList<qint64> got;
    for (const auto &t : signs.types)
        got.append(t.sign);
    // Fractions are cut toward zero, so -1.7 gives -1. A word gives 0, and "1e0" is accepted as 1.
    QCOMPARE(got, (QList<qint64>{-1, -1, -1, 0, 1}));
}

void TestCatalog::lookups()
{
    const Catalog c = Catalog::of(jobj(R"({"documentTypes":[{"key":"receipt","name":"first"},
        {"key":"receipt","name":"second"},{"key":"quote"}],"paymentMethods":[{"key":"cash","name":"מזומן"}]})"));
    // When a key occurs twice, the first entry in the list wins.
    QCOMPARE(c.type(u"receipt")->name, QStringLiteral("first"));
    QVERIFY(c.type(u"quote"));
    QVERIFY(!c.type(u"Receipt"));
    // An empty key finds nothing here because every type has a key. It is not refused as such, as
    // the nameless type further down shows.
    QVERIFY(!c.type(u""));
    QCOMPARE(c.method(u"cash")->name, QStringLiteral("מזומן"));
    QVERIFY(!c.method(u"cheque"));
    QVERIFY(!Catalog().method(u"cash"));

    const Catalog withEmptyKey = Catalog::of(jobj(R"({"documentTypes":[{"name":"nameless"}]})"));
    QCOMPARE(withEmptyKey.type(u"")->name, QStringLiteral("nameless"));
}

void TestCatalog::modelsDigitsKeepsBmpDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digits");
    QTest::newRow("separators") << QStringLiteral("12-34 56") << QStringLiteral("123456");
    // Digits of other scripts are kept in their own script and not converted to ASCII.
    QTest::newRow("arabic-indic stay") << QStringLiteral("٠١٢") << QStringLiteral("٠١٢");
    QTest::newRow("full width stay") << QStringLiteral("１２") << QStringLiteral("１２");
    // This digit needs two UTF-16 units, and neither half counts as a digit alone, so nothing is
    // left of it.
    QTest::newRow("beyond the BMP") << QString::fromUcs4(U"\U0001D7D1") << QString();
    QTest::newRow("letters") << QStringLiteral("abc") << QString();
    // Unicode does not class the superscript two as a decimal digit, so only the 3 remains.
    QTest::newRow("superscript is no decimal digit") << QStringLiteral("²3") << QStringLiteral("3");
}

void TestCatalog::modelsDigitsKeepsBmpDigits()
{
    QFETCH(QString, text);
    QFETCH(QString, digits);
    QCOMPARE(modelsDigits(text), digits);
}

void TestCatalog::bankAccountOf()
{
    QCOMPARE(BankAccount::of(std::nullopt), BankAccount());
    QCOMPARE(BankAccount::of(jobj("{}")), BankAccount());
    // A bank given as a number reads as empty, because only texts are taken. The account keeps its
    // zeros and dash as typed.
    QCOMPARE(BankAccount::of(jobj(R"({"bank":12,"branch":"800","account":"00-123"})")),
             (BankAccount{"", "800", "00-123"}));
}

void TestCatalog::bankAccountRules_data()
{
    QTest::addColumn<BankAccount>("account");
    QTest::addColumn<bool>("has");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");

    // The key takes the digits of each part and drops the zeros at the front: "00-123456" becomes
    // 00123456 and then 123456. The text shows what was typed. The next row spells the same
    // account differently and must reach the same key.
    QTest::newRow("typed with zeros") << BankAccount{"12", "0800", "00-123456"} << true << "12|800|123456"
                                      << "בנק 12 · סניף 0800 · חשבון 00-123456";
    QTest::newRow("typed plainly") << BankAccount{"012", "800", "123456"} << true << "12|800|123456"
                                   << "בנק 012 · סניף 800 · חשבון 123456";
    // A branch of zeros leaves an empty place in the key but is still shown, while the blank
    // branch in the next row is left out of the text too.
    QTest::newRow("zero branch") << BankAccount{"12", "000", "123456"} << true << "12||123456"
                                 << "בנק 12 · סניף 000 · חשבון 123456";
    QTest::newRow("blank branch") << BankAccount{"12", " ", "345"} << true << "12||345" << "בנק 12 · חשבון 345";
    // An account of zeros has no digits left, so there is no account and the key is empty as a
    // whole. The text is still built.
    QTest::newRow("account of zeros") << BankAccount{"12", "1", "000"} << false << "" << "בנק 12 · סניף 1 · חשבון 000";
    // Only the branch is left out of the text when blank. The bank label stays, with nothing
    // between its two spaces.
    QTest::newRow("empty bank") << BankAccount{"", "1", "55"} << false << "" << "בנק  · סניף 1 · חשבון 55";
    QTest::newRow("bank of zeros") << BankAccount{"00", "", "55"} << false << "" << "בנק 00 · חשבון 55";
    QTest::newRow("dash after bank") << BankAccount{"012-", "", "0045"} << true << "12||45" << "בנק 012- · חשבון 0045";
    // Only an ASCII zero is dropped at the front: Arabic-Indic 012 stays three digits.
    QTest::newRow("arabic-indic digits") << BankAccount{"٠١٢", "", "5"} << true << "٠١٢||5" << "בנק ٠١٢ · חשבון 5";
}

void TestCatalog::bankAccountRules()
{
    QFETCH(BankAccount, account);
    QFETCH(bool, has);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QCOMPARE(account.has(), has);
    QCOMPARE(account.key(), key);
    QCOMPARE(account.text(), text);
}

void TestCatalog::bankAccountComparesCanonically()
{
    // "é" precomposed and as "e" with a combining acute accent.
    const BankAccount a{QStringLiteral("\u00e9"), "1", "2"};
    const BankAccount b{QStringLiteral("e\u0301"), "1", "2"};
    // A plain QString comparison looks at code units and would find these two different. Equality
    // must go by canonical equivalence, and the hash has to follow it, or equal accounts could be
    // lost in a hash container.
    QVERIFY(a == b);
    QCOMPARE(qHash(a), qHash(b));
    // The accent still counts, so a bare "e" is another bank.
    QVERIFY(!(a == BankAccount{"e", "1", "2"}));
    QVERIFY((BankParts{QStringLiteral("\u00e9"), "", "", ""}) == (BankParts{QStringLiteral("e\u0301"), "", "", ""}));
}

void TestCatalog::bankAccountWriter()
{
    // The writer gives back the typed text and not the reduced key, so "00-123" keeps its zeros.
    // Empty members are written as well.
    QCOMPARE(wire(BankAccount{"12", "800", "00-123"}.toJson()),
             QByteArray(R"({"bank":"12","branch":"800","account":"00-123"})"));
    QCOMPARE(wire(BankAccount().toJson()), QByteArray(R"({"bank":"","branch":"","account":""})"));
}

void TestCatalog::bankParts()
{
    QCOMPARE(BankParts::of(std::nullopt), BankParts());
    QCOMPARE(BankParts::of(jobj(R"({"code":"12","branch":800,"account":"3","iban":"IL"})")),
             (BankParts{"12", "", "3", "IL"}));

    QVERIFY(BankParts().isEmpty());
    // A single space makes the parts non-empty, even though the writer trims that space away and
    // sends four empty texts.
    QVERIFY(!(BankParts{"", "", "", " "}.isEmpty()));
    QCOMPARE(wire(BankParts{"", "", "", " "}.toJson()), QByteArray(R"({"code":"","branch":"","account":"","iban":""})"));
    // Trimming removes line breaks, tabs and no-break spaces at both ends. The space inside "123
    // 456" stays.
    QCOMPARE(wire(BankParts{" 12\n", "\t800", "123 456", "IL62\u00a0"}.toJson()),
             QByteArray(R"({"code":"12","branch":"800","account":"123 456","iban":"IL62"})"));
}

void TestCatalog::address_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("line");
    // The country is given but does not appear on the line.
    QTest::newRow("street and city") << QByteArray(R"({"street":"הרצל 1","city":"תל אביב","zip":"","country":"ישראל"})")
                                     << QStringLiteral("הרצל 1, תל אביב");
    QTest::newRow("all parts") << QByteArray(R"({"street":"הרצל 1","city":"חיפה","zip":"3100000"})")
                               << QStringLiteral("הרצל 1, חיפה 3100000");
    // Without a street or city the zip stands alone, with no comma or space before it.
    QTest::newRow("zip alone") << QByteArray(R"({"zip":"3100000"})") << QStringLiteral("3100000");
    // Blank parts are skipped together with their separators. The country does not fill the gap,
    // so the line is empty.
    QTest::newRow("blank parts") << QByteArray(R"({"street":"  ","city":"\t","country":"ישראל"})") << QString();
    // Blankness only decides whether a part is shown. The part itself keeps its outer spaces,
    // hence " a , b ".
    QTest::newRow("untrimmed") << QByteArray(R"({"street":" a ","city":"b "})") << QStringLiteral(" a , b ");
    QTest::newRow("number zip is empty") << QByteArray(R"({"city":"חיפה","zip":3100})") << QStringLiteral("חיפה");
}

void TestCatalog::address()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, line);
    QCOMPARE(Address::of(jobj(json)).oneLine(), line);
}

void TestCatalog::addressWriter()
{
    QCOMPARE(Address::of(std::nullopt), Address());
    QCOMPARE(wire(Address().toJson()), QByteArray(R"({"street":"","city":"","zip":"","country":""})"));
    // The country is written to JSON although oneLine() leaves it out.
    QCOMPARE(wire(Address{"הרצל 1", "חיפה", "3100000", "ישראל"}.toJson()),
             QByteArray(R"({"street":"הרצל 1","city":"חיפה","zip":"3100000","country":"ישראל"})"));
}

PELVO_TEST_GUILESS_MAIN(TestCatalog)
#include "tst_catalog.moc"
