// Device trust and verification values: the phone channel, the ways a code can
// be sent, the landline test and the trust date text.

#include "Core/data/DeviceTrust.h"
#include "core/data/HttpTestSupport.h"
#include "tests/TestMain.h"

#include <QTest>

// SmsStatus and TrustedDevice are read from JSON by their of() functions, which put the default in
// place of a missing member or one of the wrong kind. isLandline and heDateOf are free functions,
// called with :: because slots here share their names.
class TestDeviceTrust : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void smsStatusDefaults();
    void smsStatusFlagsOnlyFromBooleans();
    void ways_data();
    void ways();
    void isLandline_data();
    void isLandline();
    void heDateOf_data();
    void heDateOf();
    void trustedDevice();
};

void TestDeviceTrust::smsStatusDefaults()
{
    // No JSON and an empty object both give the default status. Its texts flag starts as true, so
    // "sms" is offered even when nothing was said about it.
    const SmsStatus none = SmsStatus::of(std::nullopt);
    QCOMPARE(none, SmsStatus());
    QVERIFY(none.texts);
    QCOMPARE(none.ways(), QStringList{"sms"});
    QCOMPARE(SmsStatus::of(parsed("{}")), SmsStatus());
}

// A flag is taken from a JSON true or false alone: the text "true" and the number 1 leave enrolled
// and pending at false.
void TestDeviceTrust::smsStatusFlagsOnlyFromBooleans()
{
    const SmsStatus s = SmsStatus::of(parsed(
        R"({"available":true,"enrolled":"true","pending":1,"phone":"050-1234567","calls":true,"landline":true,"texts":false,"whatsapp":true})"));
    QVERIFY(s.available);
    QVERIFY(!s.enrolled);
    QVERIFY(!s.pending);
    QCOMPARE(s.phone, QString("050-1234567"));
    QVERIFY(s.calls && s.landline && !s.texts && s.whatsapp);
    // A null is not a boolean, so texts goes back to its default, which is true and not false.
    QCOMPARE(SmsStatus::of(parsed(R"({"texts":null,"phone":5})")).texts, true);
    QCOMPARE(SmsStatus::of(parsed(R"({"phone":5})")).phone, QString());
    // This fails only if the hashes match and the values are equal too. Unequal values may share a
    // hash, so a collision alone does not fail it.
    QVERIFY(qHash(s) != qHash(SmsStatus()) || !(s == SmsStatus()));
}

void TestDeviceTrust::ways_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("ways");
    // The order is fixed as whatsapp, sms, call, whatever the order in the JSON. "sms" comes from
    // the default, as texts is not given.
    QTest::newRow("all three") << QByteArray(R"({"whatsapp":true,"calls":true})") << QStringList{"whatsapp", "sms", "call"};
    QTest::newRow("no texts") << QByteArray(R"({"texts":false,"calls":true})") << QStringList{"call"};
    QTest::newRow("none") << QByteArray(R"({"texts":false})") << QStringList{};
    QTest::newRow("others play no part") << QByteArray(R"({"texts":false,"available":true,"enrolled":true,"landline":true})")
                                         << QStringList{};
}

void TestDeviceTrust::ways()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, ways);
    QCOMPARE(SmsStatus::of(parsed(json.constData())).ways(), ways);
}

void TestDeviceTrust::isLandline_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<bool>("landline");
    // The country code and the bracketed zero together must count as the one leading zero of
    // 03-1234567.
    QTest::newRow("tel aviv with country code and bracketed zero") << "+972 (0)3-123-4567" << true;
    QTest::newRow("tel aviv") << "03-1234567" << true;
    QTest::newRow("jerusalem 00972") << "00972 2 6234567" << true;
    QTest::newRow("haifa 972") << "972-4-8123456" << true;
    QTest::newRow("south") << "08.6123456" << true;
    QTest::newRow("sharon") << "(09) 7654321" << true;
    QTest::newRow("072") << "072-2123456" << true;
    QTest::newRow("077") << "+972-77-1234567" << true;
    // Of the 07x prefixes in this table, 072 and 077 are landlines, while 075, 070 and 071 are
    // not.
    QTest::newRow("075") << "075-1234567" << false;
    QTest::newRow("070") << "070-1234567" << false;
    QTest::newRow("071") << "071-1234567" << false;
    QTest::newRow("mobile") << "050-1234567" << false;
    QTest::newRow("mobile international") << "+972 54 123 4567" << false;
    QTest::newRow("letters") << "03-12a4567" << false;
    QTest::newRow("no prefix") << "31234567" << false;
    // Seven digits must follow the area code 03; six here and eight in the next row are refused.
    QTest::newRow("too short") << "03-123456" << false;
    QTest::newRow("too long") << "03-12345678" << false;
    QTest::newRow("only zero") << "0" << false;
    QTest::newRow("empty") << "" << false;
    // Digits of another script do not count, though the number would otherwise be the Tel Aviv one
    // above.
    QTest::newRow("other digits") << u"03-١٢٣٤٥٦٧"_qs << false;
}

void TestDeviceTrust::isLandline()
{
    QFETCH(QString, phone);
    QFETCH(bool, landline);
    QCOMPARE(::isLandline(phone), landline);
}

void TestDeviceTrust::heDateOf_data()
{
    QTest::addColumn<std::optional<QString>>("stamp");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << std::optional<QString>() << u"\u2014"_qs;
    QTest::newRow("not a stamp") << std::optional<QString>("soon") << u"\u2014"_qs;
    // A day without a time and zone is no moment, so it gives a dash, where heDate would write it
    // out.
    QTest::newRow("bare date") << std::optional<QString>("2026-03-05") << u"\u2014"_qs;
    // 22:30 UTC is 01:30 the next day in Israeli summer time, and the text shows that day.
    QTest::newRow("summer night moves a day") << std::optional<QString>("2025-07-31T22:30:00Z") << "01/08/2025";
    QTest::newRow("winter") << std::optional<QString>("2026-01-05T10:00:00+02:00") << "05/01/2026";
    QTest::newRow("before 1970") << std::optional<QString>("1969-12-31T23:00:00Z") << "01/01/1970";
}

void TestDeviceTrust::heDateOf()
{
    QFETCH(std::optional<QString>, stamp);
    QFETCH(QString, text);
    QCOMPARE(::heDateOf(stamp), text);
}

void TestDeviceTrust::trustedDevice()
{
    // The raw string needs its own delimiter j, because the user agent ends in )" and would close
    // a plain one early.
    const TrustedDevice d = TrustedDevice::of(parsed(
        R"j({"id":"t1","current":true,"userAgent":"Pelvo/1 (Linux)","createdAt":"2026-01-01T00:00:00Z","lastUsedAt":null,"until":"2026-02-01T00:00:00Z"})j"));
    QCOMPARE(d.id, QString("t1"));
    QVERIFY(d.current);
    QCOMPARE(d.userAgent, QString("Pelvo/1 (Linux)"));
    QCOMPARE(d.lastUsedAt, std::nullopt);
    QCOMPARE(d.until, QString("2026-02-01T00:00:00Z"));
    // A current flag that is text is ignored, which leaves a value equal to the default. Equal
    // values must also hash alike, as the last line checks.
    const TrustedDevice empty = TrustedDevice::of(parsed(R"({"current":"yes"})"));
    QCOMPARE(empty, TrustedDevice());
    QCOMPARE(qHash(empty), qHash(TrustedDevice()));
}

PELVO_TEST_GUILESS_MAIN(TestDeviceTrust)
#include "tst_devicetrust.moc"
