/*
 * Checks how offers, the switch that carries one, and suggestions are read from JSON, and which
 * Hebrew wording they turn into. Parsing tests compare whole records, while wording tests fill in
 * the fields by hand and compare the finished sentence. The wording goes through I18n, whose
 * language is shared by all tests here, so init() puts Hebrew back before each one. One test
 * switches to English to show that the same sentences can be translated.
 */
#include "Core/data/records/CaseOffer.h"
#include "tests/TestMain.h"

#include "Core/data/I18n.h"

#include "LawRentFixtures.h"

#include <QObject>
#include <QTest>

class TestCaseOffer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanupTestCase();
    void offerOf();
    void switchOf_data();
    void switchOf();
    void suggestOf();
    void suggestionsList();
    void offerText_data();
    void offerText();
    void offerTextTranslated();
    void docsText_data();
    void docsText();
    void startsHebrewText_data();
    void startsHebrewText();
};

// Closes every offer text and stands alone when there is no client. The translation table in
// offerTextTranslated() uses this sentence as a key, so the two must stay letter for letter the
// same.
static const QString BASE = QStringLiteral("Pelvo תרכז כל תיק במקום אחד: שעות, אגרות ופיקדון, ותכין את החיוב לבד.");

static void useHebrew()
{
    // The loader has no table to give, so the Hebrew source sentences appear as they stand.
    I18n::use(QStringLiteral("he"), [](const QString &) { return std::optional<QString>(); });
}

void TestCaseOffer::init()
{
    // Qt Test calls this before every test function and every data row. Without it the English set
    // by offerTextTranslated() would still be in force in docsText(), which runs later.
    useHebrew();
}

void TestCaseOffer::cleanupTestCase()
{
    useHebrew();
}

void TestCaseOffer::offerOf()
{
    // The count comes as the text "3.9" and is cut to 3, not rounded to 4.
    const CaseOffer o = CaseOffer::of(J(R"({"clientId":"cl1","clientName":"דנה","docs":"3.9","kind":"invoices",
        "feeKind":"hourly","rate":"350"})"));
    QCOMPARE(o, (CaseOffer{"cl1", "דנה", 3, "invoices", "hourly", "350"}));
    // A numeric rate is not a text.
    QCOMPARE(CaseOffer::of(J(R"({"rate":350,"docs":true})")), CaseOffer());
}

void TestCaseOffer::switchOf_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("offer");
    QTest::newRow("on with offer") << QByteArray(R"({"on":true,"offer":{"clientId":"c"}})") << true << true;
    // An empty object still counts as an offer, and it is read even when the switch is off.
    QTest::newRow("off, offer") << QByteArray(R"({"on":false,"offer":{}})") << false << true;
    // Only a JSON Boolean turns the switch on: the text "true" leaves it off, and a text in place
    // of the offer object gives no offer.
    QTest::newRow("on as text") << QByteArray(R"({"on":"true","offer":"x"})") << false << false;
    QTest::newRow("offer null") << QByteArray(R"({"offer":null})") << false << false;
}

void TestCaseOffer::switchOf()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, on);
    QFETCH(bool, offer);
    const CaseSwitch s = CaseSwitch::of(J(json));
    QCOMPARE(s.on, on);
    QCOMPARE(s.offer.has_value(), offer);
}

void TestCaseOffer::suggestOf()
{
    // Amounts here may be numbers or texts, unlike the rate of a CaseOffer, which must be text.
    // "abc" is no number, so totalFee stays unset.
    const CaseSuggest s = CaseSuggest::of(J(R"({"clientId":"c","clientName":"דנה","caseName":"ייעוץ","docs":4,
        "kind":"receipts","total":"12000.50","feeKind":"retainer","rate":350,"retainerAmount":"5000",
        "totalFee":"abc"})"));
    QCOMPARE(s, (CaseSuggest{"c", "דנה", "ייעוץ", 4, "receipts", D("12000.5"), "retainer", D("350"), D("5000"),
                             std::nullopt}));
    QCOMPARE(CaseSuggest::of(J("{}")), CaseSuggest());
    // A rate of 0 is a rate that was given. It must not be confused with a missing one, so the
    // record differs from the default.
    CaseSuggest zeroRate = CaseSuggest::of(J(R"({"rate":0})"));
    QVERIFY(zeroRate.rate);
    QVERIFY(!(zeroRate == CaseSuggest()));
}

void TestCaseOffer::suggestionsList()
{
    // The bare 1 is skipped and the objects around it keep their order.
    const QList<CaseSuggest> list = CaseSuggest::listOf(J(R"({"suggestions":[{"clientId":"a"},1,{"clientId":"b"}]})"));
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).clientId, QStringLiteral("a"));
    QCOMPARE(list.at(1).clientId, QStringLiteral("b"));
    QVERIFY(CaseSuggest::listOf(J("{}")).isEmpty());
}

void TestCaseOffer::offerText_data()
{
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<QString>("clientName");
    QTest::addColumn<qint64>("docs");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("he");
    QTest::addColumn<QString>("sentence");

    // Without a client id the personal sentence is dropped, even though a name and a count are
    // given. The empty column tells offerText() to expect BASE alone.
    QTest::newRow("no client") << "" << "Acme" << qint64(3) << "invoices" << true << QString();
    // On a Hebrew interface, a hyphen parts the prefix ל from a name that does not begin in
    // Hebrew. The next row passes false and gets no hyphen, and a Hebrew name is joined directly.
    QTest::newRow("invoices, Latin name") << "c" << "Acme" << qint64(3) << "invoices" << true
                                          << QStringLiteral("יש לך 3 חשבוניות על שכר טרחה, ל-Acme.");
    QTest::newRow("invoices, not Hebrew interface") << "c" << "Acme" << qint64(3) << "invoices" << false
                                                    << QStringLiteral("יש לך 3 חשבוניות על שכר טרחה, לAcme.");
    QTest::newRow("receipts, Hebrew name") << "c" << "דנה" << qint64(2) << "receipts" << true
                                           << QStringLiteral("יש לך 2 קבלות על שכר טרחה, לדנה.");
    // The kind is matched with its exact case, so "Invoices" falls back to the general word for
    // documents.
    QTest::newRow("other kind") << "c" << "דנה" << qint64(5) << "Invoices" << true
                                << QStringLiteral("יש לך 5 מסמכים על שכר טרחה, לדנה.");
    QTest::newRow("one invoice") << "c" << "דנה" << qint64(1) << "invoices" << true
                                 << QStringLiteral("יש לך חשבונית על שכר טרחה, לדנה.");
    // Zero and negative counts take the singular wording without a number, as one does. Only
    // counts from two up are shown as digits.
    QTest::newRow("zero receipts") << "c" << "דנה" << qint64(0) << "receipts" << true
                                   << QStringLiteral("יש לך קבלה על שכר טרחה, לדנה.");
    QTest::newRow("one document") << "c" << "דנה" << qint64(-1) << "" << true
                                  << QStringLiteral("יש לך מסמך על שכר טרחה, לדנה.");
    // An empty name does not start in Hebrew, so the hyphen stays with nothing after it.
    QTest::newRow("empty name") << "c" << "" << qint64(1) << "" << true
                                << QStringLiteral("יש לך מסמך על שכר טרחה, ל-.");
    QTest::newRow("name starting with a digit") << "c" << "3M" << qint64(1) << "" << true
                                                << QStringLiteral("יש לך מסמך על שכר טרחה, ל-3M.");
    // A name that looks like a placeholder must survive. If the finished text were scanned again,
    // {0} would be replaced by the count and the sentence would end in "ל-2".
    QTest::newRow("placeholder in name") << "c" << "{0}" << qint64(2) << "" << true
                                         << QStringLiteral("יש לך 2 מסמכים על שכר טרחה, ל-{0}.");
}

void TestCaseOffer::offerText()
{
    QFETCH(QString, clientId);
    QFETCH(QString, clientName);
    QFETCH(qint64, docs);
    QFETCH(QString, kind);
    QFETCH(bool, he);
    QFETCH(QString, sentence);
    CaseOffer o;
    o.clientId = clientId;
    o.clientName = clientName;
    o.docs = docs;
    o.kind = kind;
    QCOMPARE(o.text(he), sentence.isEmpty() ? BASE : sentence + u' ' + BASE);
}

void TestCaseOffer::offerTextTranslated()
{
    // The keys are the Hebrew source sentences with their placeholders still in place, so the
    // lookup has to happen before the count and the name are filled in.
    const QString table = QStringLiteral(R"({"יש לך {0} חשבוניות על שכר טרחה, ל{1}.":"You have {0} fee invoices for {1}.",
        "Pelvo תרכז כל תיק במקום אחד: שעות, אגרות ופיקדון, ותכין את החיוב לבד.":"Pelvo keeps each case in one place."})");
    // The table is captured by value, so the loader does not depend on the local variable staying
    // alive.
    I18n::use(QStringLiteral("en"), [table](const QString &lang) {
        return lang == u"en" ? std::optional<QString>(table) : std::nullopt;
    });
    QCOMPARE(I18n::lang(), QStringLiteral("en"));
    const CaseOffer o{"c", "Acme", 3, "invoices", "", ""};
    // The key has no hyphen before {1}, which is the form used when the argument is false.
    QCOMPARE(o.text(false), QStringLiteral("You have 3 fee invoices for Acme. Pelvo keeps each case in one place."));
}

void TestCaseOffer::docsText_data()
{
    QTest::addColumn<qint64>("docs");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("one invoice") << qint64(1) << "invoices" << QStringLiteral("חשבונית אחת");
    QTest::newRow("one receipt") << qint64(1) << "receipts" << QStringLiteral("קבלה אחת");
    QTest::newRow("one document") << qint64(1) << "x" << QStringLiteral("מסמך אחד");
    QTest::newRow("invoices") << qint64(4) << "invoices" << QStringLiteral("4 חשבוניות");
    QTest::newRow("receipts") << qint64(2) << "receipts" << QStringLiteral("2 קבלות");
    // Zero is written as a digit with the plural here, whereas the offer sentence uses the
    // singular for it.
    QTest::newRow("zero") << qint64(0) << "receipts" << QStringLiteral("0 קבלות");
    QTest::newRow("case differs") << qint64(7) << "RECEIPTS" << QStringLiteral("7 מסמכים");
}

void TestCaseOffer::docsText()
{
    QFETCH(qint64, docs);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    CaseSuggest s;
    s.docs = docs;
    s.kind = kind;
    QCOMPARE(s.docsText(), text);
}

void TestCaseOffer::startsHebrewText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hebrew");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("alef") << QStringLiteral("אבי") << true;
    // A vowel point counts as Hebrew even without a letter before it, because the whole block is
    // accepted and not only its letters.
    QTest::newRow("point") << QStringLiteral("\u05B0x") << true;
    // U+05FF is the last code point accepted and U+0600, in the next row, the first one past the
    // block.
    QTest::newRow("block end") << QStringLiteral("\u05FF") << true;
    QTest::newRow("after block") << QStringLiteral("\u0600") << false;
    // Hebrew presentation forms lie in another block and are not recognised, although they show
    // Hebrew letters.
    QTest::newRow("presentation form") << QStringLiteral("\uFB2A") << false;
    // The first UTF-16 unit is half of a surrogate pair, which lies outside the Hebrew block.
    QTest::newRow("beyond the BMP") << QString::fromUcs4(U"\U0001F600x") << false;
    QTest::newRow("Latin") << "Acme" << false;
}

void TestCaseOffer::startsHebrewText()
{
    QFETCH(QString, text);
    QFETCH(bool, hebrew);
    QCOMPARE(startsHebrew(text), hebrew);
}

PELVO_TEST_APPLESS_MAIN(TestCaseOffer)
#include "tst_caseoffer.moc"
