/*
 * Checks how the rental form's data is written to JSON and how leases, drafts, offers and the
 * answers to a save are read from it. Written bodies are compared as text, so the order of keys
 * matters as much as the values. The reading tests feed values of the wrong type or out of range
 * and expect a default or an empty value instead of an error. Hebrew is set before each test,
 * since some of the texts compared are translated.
 */
#include "Core/data/records/RentalInput.h"
#include "tests/TestMain.h"

#include "Core/data/I18n.h"

#include "LawRentFixtures.h"

#include <QObject>
#include <QTest>

class TestRentalInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls init() before each test function, and again for each data row, so a row never
    // depends on the language an earlier one left.
    void init();
    void cleanupTestCase();
    void blankInputWrites();
    void fullInputWrites();
    void leftOutOnlyWhenEmpty();
    void inputOfLease();
    void draftOfEmptyObject();
    void draftOfCompleteObject();
    void draftPayDayAndPeriod_data();
    void draftPayDayAndPeriod();
    void draftDecimalTexts_data();
    void draftDecimalTexts();
    void draftFlags();
    void missText_data();
    void missText();
    void offerOf();
    void offerText_data();
    void offerText();
    void switchOf_data();
    void switchOf();
    void saved();
    void docCard();
};

// The callback returns nullopt whatever it is asked, and the expected texts are the Hebrew ones
// written out in the tests.
static void useHebrew()
{
    I18n::use(QStringLiteral("he"), [](const QString &) { return std::optional<QString>(); });
}

void TestRentalInput::init()
{
    useHebrew();
}

void TestRentalInput::cleanupTestCase()
{
    useHebrew();
}

void TestRentalInput::blankInputWrites()
{
    const JObj body = RentalInput().json();
    // A full input writes 22 keys. Five are dropped when empty: guaranteeAmount, unitId,
    // firstMonth, openDebt and draftId, which leaves 17. The other texts are written even when
    // empty, guaranteeUntil among them.
    QCOMPARE(body.size(), 17);
    // This also pins the blank form's defaults: day 1, each month, by transfer, as a tax invoice,
    // with drafts and reminders on.
    QCOMPARE(wire(body),
             QByteArray(R"({"clientId":"","address":"","description":"","rent":"","rentIncludesVat":false,)"
                        R"("payDay":1,"payMethod":"transfer","startsOn":"","endsOn":"","guaranteeKind":"",)"
                        R"("guaranteeUntil":"","type":"tax_invoice","autoDraft":true,"remind":true,"kind":"",)"
                        R"("sizeM2":"","payEvery":1})"));
}

void TestRentalInput::fullInputWrites()
{
    // Each of the 22 fields gets a value other than its default, so a field that is not written,
    // or is written under another's key, changes the text compared below.
    RentalInput in;
    in.clientId = "cl1";
    in.address = "הרצל 1";
    in.description = "דירה";
    // Amounts and the size travel as JSON strings exactly as typed, while payDay and payEvery are
    // written as numbers.
    in.rent = "4000.5";
    in.rentIncludesVat = true;
    in.payDay = 10;
    in.payMethod = "checks";
    in.startsOn = "2025-01-01";
    in.endsOn = "2025-12-31";
    in.guaranteeKind = "bank";
    in.guaranteeAmount = "12000";
    in.guaranteeUntil = "2026-01-31";
    in.type = "receipt";
    in.autoDraft = false;
    in.remind = false;
    in.unitId = "u1";
    in.firstMonth = "2025-01";
    in.openDebt = "250";
    in.kind = "shop";
    in.sizeM2 = "80";
    in.draftId = "dr1";
    in.payEvery = 3;
    QCOMPARE(wire(in.json()),
             QByteArray(R"({"clientId":"cl1","address":"הרצל 1","description":"דירה","rent":"4000.5",)"
                        R"("rentIncludesVat":true,"payDay":10,"payMethod":"checks","startsOn":"2025-01-01",)"
                        R"("endsOn":"2025-12-31","guaranteeKind":"bank","guaranteeAmount":"12000",)"
                        R"("guaranteeUntil":"2026-01-31","type":"receipt","autoDraft":false,"remind":false,)"
                        R"("unitId":"u1","firstMonth":"2025-01","openDebt":"250","kind":"shop","sizeM2":"80",)"
                        R"("draftId":"dr1","payEvery":3})"));
}

void TestRentalInput::leftOutOnlyWhenEmpty()
{
    RentalInput in;
    // Leaving out is decided on the text as it stands, without trimming: a space or a tab is
    // content and is sent.
    in.openDebt = " ";
    in.guaranteeAmount = "\t";
    const JObj body = in.json();
    QCOMPARE(body.text("openDebt"), QStringLiteral(" "));
    QCOMPARE(body.text("guaranteeAmount"), QStringLiteral("\t"));
    QVERIFY(!body.contains("unitId") && !body.contains("firstMonth") && !body.contains("draftId"));
}

// Reading a lease into the form drops unitId, firstMonth and openDebt although the lease has them.
// As they are then empty, json() leaves their keys out.
void TestRentalInput::inputOfLease()
{
    const Rental r = Rental::of(J(R"({"clientId":"cl1","address":"הרצל 1","description":"דירה","rent":"3500.50",
        "rentIncludesVat":true,"payDay":5,"payMethod":"cash","startsOn":"2025-01-01","endsOn":"2025-12-31",
        "guaranteeKind":"cheque","guaranteeUntil":"2026-01-01","type":"receipt","autoDraft":true,"remind":false,
        "kind":"apartment","sizeM2":80,"payEvery":2,"unitId":"u1","firstMonth":"2025-01","openDebt":300})"));
    const RentalInput in = RentalInput::of(r);
    // Numbers become plain text without trailing zeros: 3500.50 gives "3500.5", and the size 80
    // gives "80".
    QCOMPARE(in.rent, QStringLiteral("3500.5"));
    // The lease names no guarantee amount, so the text is empty rather than "0" and the key is not
    // written.
    QCOMPARE(in.guaranteeAmount, QString());
    QCOMPARE(in.sizeM2, QStringLiteral("80"));
    QCOMPARE(in.unitId, QString());
    QCOMPARE(in.firstMonth, QString());
    QCOMPARE(in.openDebt, QString());
    QCOMPARE(in.draftId, QString());
    QCOMPARE(wire(in.json()),
             QByteArray(R"({"clientId":"cl1","address":"הרצל 1","description":"דירה","rent":"3500.5",)"
                        R"("rentIncludesVat":true,"payDay":5,"payMethod":"cash","startsOn":"2025-01-01",)"
                        R"("endsOn":"2025-12-31","guaranteeKind":"cheque","guaranteeUntil":"2026-01-01",)"
                        R"("type":"receipt","autoDraft":true,"remind":false,"kind":"apartment","sizeM2":"80",)"
                        R"("payEvery":2})"));

    // A lease's own values, not the blank form's: an empty method stays empty.
    const RentalInput sparse = RentalInput::of(Rental::of(J("{}")));
    QCOMPARE(sparse.payMethod, QString());
    QCOMPARE(sparse.type, QString());
    // An absent rent reads as zero and shows as "0", unlike the absent guarantee amount above.
    QCOMPARE(sparse.rent, QStringLiteral("0"));
    // A flag the lease lacks is off, whereas a draft that lacks it keeps the blank form's value,
    // which is on.
    QVERIFY(!sparse.autoDraft);
}

// A draft is read over a blank input, so what it doesn't mention keeps the form's defaults. The
// type is the exception and ends up empty.
void TestRentalInput::draftOfEmptyObject()
{
    const RentalDraft d = RentalDraft::of(J("{}"));
    QCOMPARE(d.id, QString());
    QVERIFY(d.missing.isEmpty());
    RentalInput want;
    want.type.clear(); // a draft's type is what it says, even nothing
    QVERIFY(d.data == want);
    QCOMPARE(d.data.payMethod, QStringLiteral("transfer"));
    QCOMPARE(d.data.payDay, 1);
    QCOMPARE(d.data.payEvery, 1);
    QVERIFY(d.data.autoDraft && d.data.remind && !d.data.rentIncludesVat);
}

// The draft's own id and clientId win over those inside data: "cl1" replaces "other" and "dr1"
// replaces "zzz". A day given as the text "10" is read as the number 10.
void TestRentalInput::draftOfCompleteObject()
{
    const RentalDraft d = RentalDraft::of(J(R"({"id":"dr1","clientId":"cl1","clientName":"דנה",
        "missing":["rent",3,"startsOn",null],
        "data":{"clientId":"other","address":"הרצל 1","description":"דירה","rent":3500,"rentIncludesVat":true,
        "payDay":"10","payMethod":"checks","startsOn":"2025-01-01","endsOn":"2025-12-31","guaranteeKind":"bank",
        "guaranteeAmount":"12000.00","guaranteeUntil":"2026-01-31","type":"receipt","autoDraft":false,
        "remind":false,"unitId":"u1","firstMonth":"2025-01","openDebt":"250.50","kind":"shop","sizeM2":80.0,
        "payEvery":12,"draftId":"zzz"}})"));
    QCOMPARE(d.id, QStringLiteral("dr1"));
    QCOMPARE(d.clientId, QStringLiteral("cl1"));
    QCOMPARE(d.clientName, QStringLiteral("דנה"));
    // Entries that are not text, here 3 and null, are skipped, and the rest keep their order.
    QCOMPARE(d.missing, (QStringList{"rent", "startsOn"}));
    RentalInput want;
    want.clientId = "cl1";
    want.address = "הרצל 1";
    want.description = "דירה";
    want.rent = "3500";
    want.rentIncludesVat = true;
    want.payDay = 10;
    want.payMethod = "checks";
    want.startsOn = "2025-01-01";
    want.endsOn = "2025-12-31";
    want.guaranteeKind = "bank";
    want.guaranteeAmount = "12000";
    want.guaranteeUntil = "2026-01-31";
    want.type = "receipt";
    want.autoDraft = false;
    want.remind = false;
    want.unitId = "u1";
    want.firstMonth = "2025-01";
    want.openDebt = "250.5";
    want.kind = "shop";
    want.sizeM2 = "80";
    want.draftId = "dr1";
    want.payEvery = 12;
    // Comparing the written text first makes a failure show both bodies; the equality check after
    // it could report only that they differ.
    QCOMPARE(wire(d.data.json()), wire(want.json()));
    QVERIFY(d.data == want);
    // The same draft in another spelling: rent "3500.0" for 3500, day 10 for "10", debt 250.5 for
    // "250.50", period "12" for 12. They are equal because values are brought to one form while
    // being read, not when compared.
    QVERIFY(d == RentalDraft::of(J(R"({"id":"dr1","clientId":"cl1","clientName":"דנה","missing":["rent","startsOn"],
        "data":{"address":"הרצל 1","description":"דירה","rent":"3500.0","rentIncludesVat":true,
        "payDay":10,"payMethod":"checks","startsOn":"2025-01-01","endsOn":"2025-12-31","guaranteeKind":"bank",
        "guaranteeAmount":12000,"guaranteeUntil":"2026-01-31","type":"receipt","autoDraft":false,
        "remind":false,"unitId":"u1","firstMonth":"2025-01","openDebt":250.5,"kind":"shop","sizeM2":"80",
        "payEvery":"12"}})")));
}

// A pay day outside 1 to 31 becomes 1, not the nearest bound, so 32 gives 1 and not 31. A period
// that is not accepted becomes 1 as well.
void TestRentalInput::draftPayDayAndPeriod_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<qint64>("payDay");
    QTest::addColumn<qint64>("payEvery");
    QTest::newRow("day zero") << QByteArray(R"({"payDay":0})") << qint64(1) << qint64(1);
    QTest::newRow("day 32") << QByteArray(R"({"payDay":32})") << qint64(1) << qint64(1);
    QTest::newRow("day negative") << QByteArray(R"({"payDay":-5})") << qint64(1) << qint64(1);
    QTest::newRow("day 31") << QByteArray(R"({"payDay":31})") << qint64(31) << qint64(1);
    // The fraction is cut off before the range is checked: 31.9 gives 31. Rounding would make it
    // 32, and so 1.
    QTest::newRow("day fraction") << QByteArray(R"({"payDay":31.9})") << qint64(31) << qint64(1);
    // 4 lies between accepted periods but is not one itself, so a check on the range alone would
    // not do.
    QTest::newRow("every 4") << QByteArray(R"({"payEvery":4})") << qint64(1) << qint64(1);
    QTest::newRow("every 6") << QByteArray(R"({"payEvery":6})") << qint64(1) << qint64(6);
    QTest::newRow("every 2 as text") << QByteArray(R"({"payEvery":"2"})") << qint64(1) << qint64(2);
    QTest::newRow("every 0") << QByteArray(R"({"payEvery":0})") << qint64(1) << qint64(1);
}

void TestRentalInput::draftPayDayAndPeriod()
{
    QFETCH(QByteArray, data);
    QFETCH(qint64, payDay);
    QFETCH(qint64, payEvery);
    const RentalDraft d = RentalDraft::of(J(QByteArray("{\"data\":" + data + "}")));
    QCOMPARE(d.data.payDay, payDay);
    QCOMPARE(d.data.payEvery, payEvery);
}

void TestRentalInput::draftDecimalTexts_data()
{
    // The cell holds a raw JSON token that is pasted into the draft, so text values carry their
    // own quotes.
    QTest::addColumn<QByteArray>("rent");
    QTest::addColumn<QString>("text");
    // A grouping comma makes the text unreadable as a number. The result is empty, neither 3500
    // nor the 3 before the comma.
    QTest::newRow("grouped text") << QByteArray(R"("3,500")") << "";
    QTest::newRow("number") << QByteArray("3500") << "3500";
    QTest::newRow("text with zeros") << QByteArray(R"("3500.50")") << "3500.5";
    // An exponent is written out in full: 1.5e3 becomes "1500".
    QTest::newRow("exponent") << QByteArray("1.5e3") << "1500";
    // Null gives an empty text, not "0", so a rent not yet filled in stays distinct from a rent of
    // zero.
    QTest::newRow("null") << QByteArray("null") << "";
    QTest::newRow("negative") << QByteArray("-12.0") << "-12";
}

void TestRentalInput::draftDecimalTexts()
{
    QFETCH(QByteArray, rent);
    QFETCH(QString, text);
    const RentalDraft d = RentalDraft::of(J(QByteArray("{\"data\":{\"rent\":" + rent + "}}")));
    QCOMPARE(d.data.rent, text);
}

void TestRentalInput::draftFlags()
{
    const RentalDraft d = RentalDraft::of(J(R"({"data":{"autoDraft":"false","remind":null,"rentIncludesVat":"true",
        "payMethod":""}})"));
    // Only JSON booleans are taken as flags. The text "false" and null leave these two at their
    // default of true, and the text "true" leaves rentIncludesVat false.
    QVERIFY(d.data.autoDraft);
    QVERIFY(d.data.remind);
    QVERIFY(!d.data.rentIncludesVat);
    // An empty method in a draft falls back to the form's default, while one read from a lease
    // stays empty.
    QCOMPARE(d.data.payMethod, QStringLiteral("transfer"));
    // Data that is not an object counts as having no fields, but the draft's own ids still reach
    // the input and the body it writes.
    const RentalDraft noData = RentalDraft::of(J(R"({"id":"d","clientId":"c","data":"x"})"));
    QCOMPARE(noData.data.clientId, QStringLiteral("c"));
    QCOMPARE(noData.data.draftId, QStringLiteral("d"));
    QCOMPARE(noData.data.json().text("draftId"), QStringLiteral("d"));
}

void TestRentalInput::missText_data()
{
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("text");
    QTest::newRow("rent and start") << QStringList{"rent", "startsOn"}
                                    << QStringLiteral("חסרים: שכר דירה, תאריך התחלה");
    // A key without a label is shown as it is, so an unfamiliar one stays visible in the sentence.
    QTest::newRow("key outside the map") << QStringList{"address", "payDay"} << QStringLiteral("חסרים: כתובת, payDay");
    // With nothing missing the prefix remains, trailing space included, so this text can't be used
    // to tell whether a draft is complete.
    QTest::newRow("nothing") << QStringList() << QStringLiteral("חסרים: ");
}

void TestRentalInput::missText()
{
    QFETCH(QStringList, missing);
    QFETCH(QString, text);
    RentalDraft d;
    d.missing = missing;
    QCOMPARE(d.missText(), text);
}

void TestRentalInput::offerOf()
{
    const RentalOffer o = RentalOffer::of(J(R"({"clientId":"c","clientName":"דנה","docs":"4","invoices":true,
        "rent":"4000","payDay":10.5,"startsOn":"2025-01-01","type":"receipt"})"));
    // The count is read from the text "4", and the day 10.5 is cut to 10.
    QCOMPARE(o, (RentalOffer{"c", "דנה", 4, true, "4000", 10, "2025-01-01", "receipt"}));
    // A numeric rent is not turned into text here, unlike in a draft, and "true" as text is no
    // flag. What is left equals a default offer.
    QCOMPARE(RentalOffer::of(J(R"({"rent":4000,"invoices":"true"})")), RentalOffer());
}

// The sentence about the documents comes before a fixed one. No documents speaks of a recurring
// document, one uses the singular without a number, and more give the count; the invoices flag
// picks the noun for one or more.
void TestRentalInput::offerText_data()
{
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("docs");
    QTest::addColumn<bool>("invoices");
    QTest::addColumn<bool>("he");
    QTest::addColumn<QString>("sentence");
    // Without a client id the first sentence is dropped, whatever the name and count say.
    QTest::newRow("no client") << "" << "דנה" << qint64(3) << true << true << QString();
    QTest::newRow("no documents") << "c" << "דנה" << qint64(0) << true << true
                                  << QStringLiteral("יש לך מסמך חוזר על שכר דירה, לדנה.");
    QTest::newRow("one invoice") << "c" << "דנה" << qint64(1) << true << true
                                 << QStringLiteral("יש לך חשבונית על שכר דירה, לדנה.");
    QTest::newRow("one document") << "c" << "דנה" << qint64(1) << false << true
                                  << QStringLiteral("יש לך מסמך על שכר דירה, לדנה.");
    // In Hebrew a hyphen separates the one-letter prefix from a Latin name; a Hebrew name is
    // joined to it directly.
    QTest::newRow("invoices, Latin name") << "c" << "Dana" << qint64(3) << true << true
                                          << QStringLiteral("יש לך 3 חשבוניות על שכר דירה, ל-Dana.");
    // I18n is still on Hebrew in this row, so the words stay Hebrew; the false flag only removes
    // the hyphen.
    QTest::newRow("documents, not Hebrew") << "c" << "Dana" << qint64(3) << false << false
                                           << QStringLiteral("יש לך 3 מסמכים על שכר דירה, לDana.");
    QTest::newRow("empty name") << "c" << "" << qint64(2) << false << true
                                << QStringLiteral("יש לך 2 מסמכים על שכר דירה, ל-.");
}

void TestRentalInput::offerText()
{
    QFETCH(QString, clientId);
    QFETCH(QString, name);
    QFETCH(qint64, docs);
    QFETCH(bool, invoices);
    QFETCH(bool, he);
    QFETCH(QString, sentence);
    const RentalOffer o{clientId, name, docs, invoices, "", 0, "", ""};
    const QString base =
        QStringLiteral("Pelvo תראה כל חודש מי שילם ומי באיחור, תכין טיוטה ביום התשלום ותזכיר לשוכר לבד.");
    // The space belongs to the first sentence, so the fixed one begins without it when it stands
    // alone.
    QCOMPARE(o.text(he), sentence.isEmpty() ? base : sentence + u' ' + base);
}

void TestRentalInput::switchOf_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("offer");
    QTest::newRow("no offer") << QByteArray(R"({"on":true})") << true << false;
    // An offer that is not an object counts as no offer.
    QTest::newRow("offer text") << QByteArray(R"({"offer":"x"})") << false << false;
    // The two parts are read independently: "true" as text leaves the switch off, and the offer
    // beside it is still read.
    QTest::newRow("on as text") << QByteArray(R"({"on":"true","offer":{"clientId":"c"}})") << false << true;
}

void TestRentalInput::switchOf()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, on);
    QFETCH(bool, offer);
    const RentalSwitch s = RentalSwitch::of(J(json));
    QCOMPARE(s.on, on);
    QCOMPARE(s.offer.has_value(), offer);
}

void TestRentalInput::saved()
{
    const RentalSaved lease = RentalSaved::of(J(R"({"rental":{"id":"r1"}})"));
    QVERIFY(lease.rental && !lease.draft);
    QCOMPARE(lease.rental->id, QStringLiteral("r1"));
    // A null rental counts as absent rather than as an empty lease, so code can tell from which
    // part is set whether a lease or a draft was saved.
    const RentalSaved draft = RentalSaved::of(J(R"({"rental":null,"draft":{"id":"d1","missing":["rent"]}})"));
    QVERIFY(!draft.rental && draft.draft);
    QCOMPARE(draft.draft->missing, QStringList{"rent"});
    const RentalSaved none = RentalSaved::of(J("{}"));
    QVERIFY(!none.rental && !none.draft);
}

void TestRentalInput::docCard()
{
    const RentalDocCard c =
        RentalDocCard::of(J(R"({"rental":{"id":"r1"},"doc":{"period":"2025-03","counted":true,"moved":true}})"));
    QCOMPARE(c.rental->id, QStringLiteral("r1"));
    QCOMPARE(c.period, QStringLiteral("2025-03"));
    QVERIFY(c.counted && c.moved);
    // With doc absent or an array in its place, the lease is still read, and the period and both
    // flags keep their empty values.
    for (const char *json : {R"({"rental":{"id":"r1"}})", R"({"rental":{"id":"r1"},"doc":[]})"}) {
        const RentalDocCard bare = RentalDocCard::of(J(json));
        QVERIFY(bare.rental);
        QCOMPARE(bare.period, QString());
        QVERIFY(!bare.counted && !bare.moved);
    }
    // The text "true" does not count as a flag here either.
    QVERIFY(!RentalDocCard::of(J(R"({"doc":{"counted":"true"}})")).counted);
}

PELVO_TEST_APPLESS_MAIN(TestRentalInput)
#include "tst_rentalinput.moc"
