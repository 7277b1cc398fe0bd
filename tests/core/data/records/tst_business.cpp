/*
 * Covers the business record and the text helpers around it: reading it from JSON, looking up its
 * brand names, wording the line for a removed name, and producing labels and phone numbers for
 * display. Business::of also builds the nested names, on which shownNames and nameOf then work.
 * The language set through I18n is shared state: removedLine switches it to English, and cleanup
 * restores Hebrew after each test. Several free functions have the same names as slots, so they
 * are called with a leading "::".
 */
#include "Core/data/I18n.h"
#include "Core/data/records/Business.h"
#include "core/data/records/ModelBasics.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

Q_DECLARE_METATYPE(Business)

class TestBusiness : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void of_data();
    void of();
    void completeBusiness();
    void names();
    void brandView();
    void ownerCopyTypes();
    void removedLine();
    void docBizIdLabel_data();
    void docBizIdLabel();
    void taxIdLabelFor_data();
    void taxIdLabelFor();
    void phoneText_data();
    void phoneText();
    void activityError();
};

// Applies a change to a default Business, so an expected value spells out just the fields that
// differ from the defaults.
static Business changed(const std::function<void(Business &)> &change)
{
    Business b;
    change(b);
    return b;
}

void TestBusiness::cleanup()
{
    // Qt Test runs this after each test function, also when a check has failed. A reset at the end
    // of removedLine would be skipped by a failing QCOMPARE and leave English on for later tests.
    // Hebrew is the source language here, so the loader has no table to offer.
    I18n::use(QStringLiteral("he"), [](const QString &) { return std::optional<QString>(); });
}

void TestBusiness::of_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Business>("expected");

    QTest::newRow("empty") << QByteArray("{}") << Business();
    // Each field falls back to its default on its own: the text "true" and the number 1 are not
    // Booleans, 5 is not a day, and an object is not a list of names.
    QTest::newRow("wrong kinds") << QByteArray(R"({"id":1,"vatRate":null,"address":"x","detailsPending":"true",
        "dueResetAt":5,"licensedFrom":false,"names":{"id":"n"},"sampleOff":1})")
                                 << Business();
    QTest::newRow("vatRate string") << QByteArray(R"({"vatRate":"17.5"})")
                                    << changed([](Business &b) { b.vatRate = dec("17.5"); });
    // The percent sign spoils the whole numeral; 17 is not picked out of it, and the default rate
    // stays.
    QTest::newRow("vatRate not a number") << QByteArray(R"({"vatRate":"17%"})") << Business();
    QTest::newRow("vatRate Boolean") << QByteArray(R"({"vatRate":true})") << Business();
    // Equality is by value, and since of() also compares hashes, 18.00 and 18 must hash alike too.
    QTest::newRow("vatRate 18.00 equals 18") << QByteArray(R"({"vatRate":18.00})")
                                             << changed([](Business &b) { b.vatRate = 18; });
    // A day that is blank or empty is treated as absent.
    QTest::newRow("dueResetAt blank") << QByteArray(R"({"dueResetAt":"   ","licensedFrom":""})") << Business();
    // A day with other content is kept exactly as sent, including its outer spaces.
    QTest::newRow("dueResetAt untrimmed") << QByteArray(R"({"dueResetAt":" 2025-01-01","licensedFrom":"2020-05-01 "})")
                                          << changed([](Business &b) {
                                                 b.dueResetAt = " 2025-01-01";
                                                 b.licensedFrom = "2020-05-01 ";
                                             });
    QTest::newRow("address with city only") << QByteArray(R"({"address":{"city":"חיפה"}})")
                                            << changed([](Business &b) { b.address.city = "חיפה"; });
}

void TestBusiness::of()
{
    QFETCH(QByteArray, json);
    QFETCH(Business, expected);
    const Business b = Business::of(jobj(json));
    // Single fields are compared before the whole record because QVERIFY on the record would
    // report a failure without saying which field differs.
    QCOMPARE(b.vatRate, expected.vatRate);
    QCOMPARE(b.address, expected.address);
    QCOMPARE(b.dueResetAt, expected.dueResetAt);
    QCOMPARE(b.licensedFrom, expected.licensedFrom);
    QCOMPARE(b.names.size(), expected.names.size());
    QVERIFY(b == expected);
    // Equal records must have equal hashes, or lookups in a QHash or QSet would miss them.
    QCOMPARE(qHash(b), qHash(expected));
}

void TestBusiness::completeBusiness()
{
    const Business b = Business::of(*fixtureObj("business-full.json").obj("business"));
    QCOMPARE(b.id, QStringLiteral("b-1"));
    QCOMPARE(b.legalName, QStringLiteral("השחר אפייה בע״מ"));
    QCOMPARE(b.tradeName, QStringLiteral("מאפיית השחר"));
    QCOMPARE(b.taxId, QStringLiteral("514321987"));
    QCOMPARE(b.entityType, QStringLiteral("company"));
    QCOMPARE(b.vatRate, dec("18.0"));
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE(b.address, (Address{"הרצל 12", "חולון", "5822012", "ישראל"}));
    QCOMPARE(b.phone, QStringLiteral("03-5551234"));
    QCOMPARE(b.email, QStringLiteral("office@shahar.example"));
    QVERIFY(b.detailsPending);
    QCOMPARE(b.activity, QStringLiteral("מאפייה"));
    QCOMPARE(b.nameEn, QStringLiteral("Shahar Bakery"));
    QVERIFY(b.pricesIncludeVat);
    QCOMPARE(b.dueResetAt, std::optional<QString>(" 2025-01-01"));
    QVERIFY(b.roundAgorot);
    QCOMPARE(b.licensedFrom, std::optional<QString>("2020-05-01"));
    QVERIFY(b.sampleOff && b.rentalsOn && b.lawyersOn && b.clinicsOn && b.eventsOn);

    QCOMPARE(b.names.size(), 2);
    // Built up from a default BrandName, so the comparison below also proves that the fields not
    // set here were left at their defaults.
    BrandName first;
    first.id = "n-1";
    first.name = "השחר קייטרינג";
    first.nameEn = "Shahar Catering";
    first.address.city = "בת ים";
    first.phone = "050-1234567";
    first.email = "cater@shahar.example";
    first.bank = "לאומי 10-800-123456";
    first.logoId = "L9";
    first.bankParts = {"10", "800", "123456", "IL620108000000099999999"};
    QCOMPARE(b.names.at(0), first);
    const BrandName &second = b.names.at(1);
    QCOMPARE(second.id, QStringLiteral("n-2"));
    QVERIFY(second.hidden);
    QCOMPARE(second.removedNote, QStringLiteral("עדיין בשימוש בהוראות קבע"));
    // One entry per object element, "" where the element has no string phrase.
    QCOMPARE(second.removedUses, (QStringList{"הוראות קבע", "", ""}));
    QCOMPARE(second.bankParts, BankParts());
}

void TestBusiness::names()
{
    // Mixes hidden entries with two entries of the same id, to tell the list of shown names from
    // the lookup by id.
    const Business b = Business::of(jobj(R"({"names":[{"id":"a","hidden":true},{"id":"b"},
        {"id":"c","hidden":true},{"id":"b","name":"second b"}]})"));
    QList<QString> shown;
    for (const auto &n : b.shownNames())
        shown.append(n.id);
    // Hidden names are left out, while order and duplicates are kept.
    QCOMPARE(shown, (QList<QString>{"b", "b"}));
    // Lookup by id still finds a hidden name, unlike shownNames.
    QVERIFY(b.nameOf(u"a") && b.nameOf(u"a")->hidden);
    // With a repeated id the first entry wins: it has no name, while the later one is called
    // "second b".
    QCOMPARE(b.nameOf(u"b")->name, QString());
    // Ids are compared with regard to case, and an empty id finds nothing.
    QVERIFY(!b.nameOf(u"B"));
    QVERIFY(!b.nameOf(u""));

    const Business allHidden = Business::of(jobj(R"({"names":[{"id":"x","hidden":true}]})"));
    QVERIFY(allHidden.shownNames().isEmpty());
    QVERIFY(allHidden.nameOf(u"x"));

    // A bankParts string gives four empty parts.
    QCOMPARE(BrandName::of(jobj(R"({"bankParts":"10-800"})")).bankParts, BankParts());
}

void TestBusiness::brandView()
{
    QCOMPARE(BrandView::of(jobj("{}")), BrandView());
    // The logo id is a number here, so it is read as empty text while the other fields are kept.
    const BrandView v = BrandView::of(jobj(R"({"brandId":"n-1","name":"א","nameEn":"A","legalName":"א בע״מ",
        "address":{"street":"s","city":"c","zip":"z","country":"k"},"phone":"p","email":"e","bank":"b","logoId":7})"));
    QCOMPARE(v, (BrandView{"n-1", "א", "A", "א בע״מ", {"s", "c", "z", "k"}, "p", "e", "b", ""}));
}

void TestBusiness::ownerCopyTypes()
{
    // The text "true" does not switch a type on, and the bare 3 is skipped. The last object stays
    // in the list, with an empty key and name.
    const auto list = OwnerCopyType::list(jobj(R"({"ownerCopyTypes":[{"key":"receipt","name":"קבלה","on":true},
        {"key":"quote","on":"true"},3,{"name":1}]})"));
    QCOMPARE(list, (QList<OwnerCopyType>{{"receipt", "קבלה", true}, {"quote", "", false}, {"", "", false}}));
    QVERIFY(OwnerCopyType::list(jobj(R"({"ownerCopyTypes":{}})")).isEmpty());
}

void TestBusiness::removedLine()
{
    BrandName n;
    n.removedNote = QStringLiteral("הערת השרת");
    n.removedUses = {QStringLiteral("חשבוניות"), QStringLiteral("קבלות"), QStringLiteral("הצעות מחיר")};

    // Hebrew: the server's note whatever the uses.
    QCOMPARE(n.removedLine(), n.removedNote);

    // The Hebrew phrases are the keys of the table, placeholders included, so they must match the
    // phrases looked up by removedLine character for character.
    const QString table = QStringLiteral(R"({"חשבוניות":"invoices","קבלות":"receipts","הצעות מחיר":"quotes",
        "שם שהוסר: {0}, {1}":"{0}, {1}","שם שהוסר: {0} ו-{1}":"{0} and {1}",
        "{0} ממשיכים להפיק בו":"{0} are still issued under it"})");
    // The table is captured by value, so the loader stays valid for as long as I18n holds it.
    I18n::use(QStringLiteral("en"), [table](const QString &lang) {
        return lang == u"en" ? std::optional<QString>(table) : std::nullopt;
    });
    // Confirms that the switch took effect before the English lines are checked; in Hebrew they
    // would all come back as the note.
    QCOMPARE(I18n::lang(), QStringLiteral("en"));

    // The uses are folded from the left: "invoices, receipts" with the comma phrase, then
    // "invoices, receipts and quotes" with the last one, and that goes into the closing sentence.
    QCOMPARE(n.removedLine(), QStringLiteral("invoices, receipts and quotes are still issued under it"));

    BrandName one = n;
    one.removedUses = {QStringLiteral("קבלות")};
    QCOMPARE(one.removedLine(), QStringLiteral("receipts are still issued under it"));

    BrandName two = n;
    two.removedUses = {QStringLiteral("קבלות"), QStringLiteral("חשבוניות")};
    // Two uses need the "and" phrase alone, and they keep the order in which they are listed.
    QCOMPARE(two.removedLine(), QStringLiteral("receipts and invoices are still issued under it"));

    // An entry without a translation leaves Hebrew in the line: the note comes back.
    BrandName untranslated = n;
    untranslated.removedUses = {QStringLiteral("תעודות משלוח")};
    QCOMPARE(untranslated.removedLine(), n.removedNote);

    BrandName withEmpty = n;
    // One empty use is enough to give up the English line, even though the other has a
    // translation.
    withEmpty.removedUses = {QStringLiteral("קבלות"), QString()};
    QCOMPARE(withEmpty.removedLine(), n.removedNote);

    BrandName none = n;
    // Without uses there is nothing to list, so the note is used in English as well.
    none.removedUses.clear();
    QCOMPARE(none.removedLine(), n.removedNote);
}

void TestBusiness::docBizIdLabel_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("label");
    QTest::newRow("licensed") << "osek_murshe" << "עוסק מורשה";
    QTest::newRow("company") << "company" << "ח.פ. ועוסק מורשה";
    QTest::newRow("partnership") << "partnership" << "מספר שותפות ועוסק מורשה";
    QTest::newRow("exempt") << "osek_patur" << "עוסק פטור";
    QTest::newRow("association") << "amuta" << "מספר עמותה";
    // Empty and unknown types share the general label.
    QTest::newRow("empty") << "" << "מספר עוסק";
    // The type is matched with regard to case, so "Company" counts as unknown.
    QTest::newRow("other case") << "Company" << "מספר עוסק";
}

void TestBusiness::docBizIdLabel()
{
    QFETCH(QString, type);
    QFETCH(QString, label);
    // Inside the class the plain name means the slot, so "::" is needed to reach the function
    // under test.
    QCOMPARE(::docBizIdLabel(type), label);
}

void TestBusiness::taxIdLabelFor_data()
{
    QTest::addColumn<QString>("taxId");
    QTest::addColumn<QString>("label");
    // For nine digits beginning with 5 the second digit decides: 1 and 2 give the company label, 8
    // the association, 5 the partnership.
    QTest::newRow("51") << "514321987" << "ח.פ.";
    QTest::newRow("52") << "520000001" << "ח.פ.";
    QTest::newRow("58") << "580000001" << "מספר עמותה";
    QTest::newRow("55") << "550000001" << "מספר שותפות";
    // Other numbers beginning with 5 get the general label for a corporation.
    QTest::newRow("50") << "500000001" << "מספר תאגיד";
    QTest::newRow("57") << "570000001" << "מספר תאגיד";
    // Dashes are not removed first, so this is not seen as nine digits and gets the general label,
    // although its digits are those of the first row.
    QTest::newRow("dashes") << "51-432198-7" << "מספר עוסק";
    QTest::newRow("eight digits") << "51432198" << "מספר עוסק";
    QTest::newRow("person") << "034567891" << "מספר עוסק";
}

void TestBusiness::taxIdLabelFor()
{
    QFETCH(QString, taxId);
    QFETCH(QString, label);
    QCOMPARE(::taxIdLabelFor(taxId), label);
}

void TestBusiness::phoneText_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("text");
    QTest::newRow("mobile spaced") << "050 123 4567" << "he" << "050-123-4567";
    QTest::newRow("mobile +972") << "+972-50-1234567" << "he" << "050-123-4567";
    QTest::newRow("mobile 00972") << "00972-50-1234567" << "he" << "050-123-4567";
    // The number carries both the country code and the local zero; just one zero may remain in
    // front of 50.
    QTest::newRow("country code and trunk zero") << "+972 (0)50 1234567" << "he" << "050-123-4567";
    // This area code has two digits with its zero, so the groups are 2-3-4, against 3-3-4 for
    // mobile and 077 numbers.
    QTest::newRow("tel aviv") << "(03) 123-4567" << "he" << "03-123-4567";
    QTest::newRow("077") << "0771234567" << "he" << "077-123-4567";
    // In English the leading zero gives way to the country code: 050 becomes +972 50.
    QTest::newRow("english") << "050 123 4567" << "en" << "+972 50-123-4567";
    QTest::newRow("english area code") << "03.1234567" << "en" << "+972 3-123-4567";
    // A character that is neither a digit nor an accepted separator returns the text untouched; no
    // part of it is regrouped.
    QTest::newRow("letter") << "050-123-456x" << "he" << "050-123-456x";
    QTest::newRow("asterisk") << "*6050" << "he" << "*6050";
    QTest::newRow("slash") << "03/1234567" << "he" << "03/1234567";
    // Without a leading zero or a country code the number is not guessed at, even though the rest
    // looks like a mobile number.
    QTest::newRow("no prefix") << "501234567" << "he" << "501234567";
    // The length fits, but 6 after the zero is not a prefix that gets grouped.
    QTest::newRow("nine digits beginning 6") << "0612345678" << "he" << "0612345678";
    // QChar::isDigit() would accept these digits; they are left as typed, so the check is narrower
    // than that.
    QTest::newRow("arabic-indic digits only") << "٠٥٠١٢٣٤٥٦٧" << "he" << "٠٥٠١٢٣٤٥٦٧";
    // A mobile number needs nine digits after the zero, and this one has eight.
    QTest::newRow("eight digits beginning 5") << "051234567" << "he" << "051234567";
}

void TestBusiness::phoneText()
{
    QFETCH(QString, phone);
    QFETCH(QString, lang);
    QFETCH(QString, text);
    QCOMPARE(::phoneText(phone, lang), text);
}

void TestBusiness::activityError()
{
    const QString message = QStringLiteral("תחום העיסוק ארוך מדי (עד 200 תווים)");
    // The limit is inclusive: 200 characters pass and 201 fail. No value means no error.
    QCOMPARE(::activityError(QString(200, u'א')), std::nullopt);
    QCOMPARE(::activityError(QString(201, u'א')), std::optional<QString>(message));
    // Runs of white space collapse to one space and the ends are trimmed.
    const QString padded = QStringLiteral("   ") + QString(75, u'a') + QStringLiteral(" \t\n  ") + QString(74, u'b')
        + QStringLiteral("      ");
    QCOMPARE(::activityError(padded), std::nullopt); // 150 characters
    // The three line breaks count as one space: 100 + 1 + 100 = 201, one over the limit.
    const QString joined = QString(100, u'a') + QStringLiteral("\n\n\n") + QString(100, u'b');
    QCOMPARE(::activityError(joined), std::optional<QString>(message)); // 201 with the joining space
    // A character beyond the BMP counts once.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    // Each emoji takes two UTF-16 units, so this text has a QString size of 400 but counts as 200
    // characters; a check on size() would refuse it.
    QString twoHundred;
    for (int i = 0; i < 200; ++i)
        twoHundred += emoji;
    QCOMPARE(::activityError(twoHundred), std::nullopt);
    // The activity may be left empty.
    QCOMPARE(::activityError(QString()), std::nullopt);
}

PELVO_TEST_GUILESS_MAIN(TestBusiness)
#include "tst_business.moc"
