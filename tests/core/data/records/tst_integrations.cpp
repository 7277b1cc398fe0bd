/*
 * Checks how the integration records are read from JSON and how two small helpers answer, a
 * pay-type rule and a clock-time formatter. A record test passes literal JSON through jobj() to
 * the record's static of(), then compares the result with a record built by hand. The expected
 * values pin a lenient reading: a value of the wrong kind reads like a missing one, and elements
 * that do not fit their list are dropped. Optional members keep "missing" apart from "empty" or
 * "zero", and linked() depends on that difference.
 */
#include "Core/data/records/Integrations.h"
#include "core/data/records/ModelBasics.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot named without that ending, which then runs once per row, so the two names must stay in
// step.
class TestIntegrations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void grow_data();
    void grow();
    void growPayType_data();
    void growPayType();
    void order();
    void shopifyState();
    void wixState();
    void wooState();
    void counters_data();
    void counters();
    void drive();
    void hhmm_data();
    void hhmm();
};

// A table column keeps its values as QVariant, so the type has to be known to the meta-type
// system.
Q_DECLARE_METATYPE(GrowState)

static GrowState growWith(const std::function<void(GrowState &)> &change)
{
    // Starts from a default state and applies one change, so a row names just the member that
    // differs from the defaults.
    GrowState g;
    change(g);
    return g;
}

void TestIntegrations::grow_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<GrowState>("expected");
    QTest::newRow("empty") << QByteArray("{}") << GrowState();
    // The list of methods keeps its texts and drops the number: ["card",1,"bit"] reads as card and
    // bit. The amount is sent as the text "12.5" and still reads as a decimal.
    QTest::newRow("complete") << QByteArray(R"({"available":true,"status":"active","payDefault":true,"sandbox":true,
        "existing":true,"signupUrl":"https://pay.example/s","methods":["card",1,"bit"],"paidMonth":"12.5",
        "taxId":"514321987","canManage":true,"signupReady":true,"signupStarted":true,"signupPhone":"050",
        "address":"הרצל 1"})")
                              << GrowState{true, "active", true, true, true, "https://pay.example/s", {"card", "bit"},
                                           dec("12.5"), "514321987", true, true, true, "050", "הרצל 1"};
    // An empty status and a status of the wrong kind both end as the status of an empty object.
    QTest::newRow("status empty") << QByteArray(R"({"status":""})") << GrowState();
    QTest::newRow("status number") << QByteArray(R"({"status":3})") << GrowState();
    // Unreadable text and null both give the default, while a plain number such as 7 is taken as
    // well as a numeric text.
    QTest::newRow("paidMonth not a number") << QByteArray(R"({"paidMonth":"lots"})") << GrowState();
    QTest::newRow("paidMonth null") << QByteArray(R"({"paidMonth":null})") << GrowState();
    QTest::newRow("paidMonth number") << QByteArray(R"({"paidMonth":7})") << growWith([](GrowState &g) { g.paidMonth = 7; });
    // A flag needs a real JSON boolean; neither the text "true" nor the number 1 switches it on.
    QTest::newRow("flags as strings") << QByteArray(R"({"available":"true","sandbox":1})") << GrowState();
}

void TestIntegrations::grow()
{
    QFETCH(QByteArray, json);
    QFETCH(GrowState, expected);
    const GrowState g = GrowState::of(jobj(json));
    // These members are compared first so that a failure names the one that differs; the
    // whole-record check would just say the two are unequal.
    QCOMPARE(g.status, expected.status);
    QCOMPARE(g.paidMonth, expected.paidMonth);
    QCOMPARE(g.methods, expected.methods);
    QCOMPARE(g, expected);
    // Equal states must hash alike, or a hashed container would miss a key it holds.
    QCOMPARE(qHash(g), qHash(expected));
}

void TestIntegrations::growPayType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<bool>("offered");
    // An empty currency is accepted like ILS, but the match is exact: a single space or lower-case
    // "ils" is refused, so callers get no trimming or case folding.
    QTest::newRow("tax invoice, empty currency") << "tax_invoice" << "" << true;
    QTest::newRow("order in shekels") << "order" << "ILS" << true;
    QTest::newRow("proforma") << "proforma" << "ILS" << true;
    QTest::newRow("quote in dollars") << "quote" << "USD" << false;
    QTest::newRow("receipt") << "receipt" << "ILS" << false;
    QTest::newRow("blank currency") << "tax_invoice" << " " << false;
    QTest::newRow("lower-case code") << "tax_invoice" << "ils" << false;
}

void TestIntegrations::growPayType()
{
    QFETCH(QString, type);
    QFETCH(QString, currency);
    QFETCH(bool, offered);
    // The leading :: reaches the free function; inside the class the plain name means this slot.
    QCOMPARE(::growPayType(type, currency), offered);
}

void TestIntegrations::order()
{
    QCOMPARE(ShopifyOrder::of(jobj("{}")), ShopifyOrder());
    QCOMPARE(ShopifyOrder::of(jobj("{}")).amount, std::nullopt);
    // The amount "99.90" equals 99.9 because decimals compare by value, and a null error reads as
    // no error.
    const ShopifyOrder o = ShopifyOrder::of(jobj(R"({"id":"o-1","shop":"shahar.myshopify.com","order":"#1001",
        "kind":"refund","buyer":"רון","amount":"99.90","status":"done","error":null,
        "document":{"id":"d-1","typeName":"חשבונית זיכוי","number":"5001","emailed":true}})"));
    QCOMPARE(o, (ShopifyOrder{"o-1", "shahar.myshopify.com", "#1001", "refund", "רון", dec("99.9"), "done", std::nullopt,
                              ShopifyDocRef{"d-1", "חשבונית זיכוי", QString("5001"), true}}));
    // A document that is not an object reads as none, while an empty object gives a present
    // reference with default members. Its number must be text: 5001 sent as a JSON number is not
    // converted.
    QCOMPARE(ShopifyOrder::of(jobj(R"({"document":"d-1"})")).document, std::nullopt);
    QCOMPARE(ShopifyOrder::of(jobj(R"({"document":{}})")).document, std::optional<ShopifyDocRef>(ShopifyDocRef()));
    QCOMPARE(ShopifyOrder::of(jobj(R"({"document":{"number":5001}})")).document->number, std::nullopt);
    // Zero is a present amount and "" a present error; both differ from the missing member checked
    // above.
    QCOMPARE(ShopifyOrder::of(jobj(R"({"amount":0})")).amount, std::optional<Decimal>(Decimal()));
    QCOMPARE(ShopifyOrder::of(jobj(R"({"error":""})")).error, std::optional<QString>(""));
}

void TestIntegrations::shopifyState()
{
    QCOMPARE(ShopifyState::of(jobj("{}")), ShopifyState());
    const ShopifyState s = ShopifyState::of(jobj(R"({"on":true,"installUrl":"https://x.example/install",
        "documentType":"קבלה",
        "shops":[{"shop":"a","linkedAt":"2025-01-01","installed":true},3,{"shop":"b","linkedAt":"2025-01-02"},
                 {"shop":"c","installed":true},{"shop":"d","linkedAt":"","installed":true},{"shop":"e","linkedAt":null,"installed":true}],
        "orders":[{"id":"o-1"},"x",null,{"id":"o-2"}],"failed":[{"id":"f-1"}],
        "sites":[{"id":"wrong list"}]})"));
    QVERIFY(s.on);
    QCOMPARE(s.installUrl, QStringLiteral("https://x.example/install"));
    QCOMPARE(s.documentType, QStringLiteral("קבלה"));
    // Of six elements the number 3 is dropped, which leaves five. The orders lose "x" and null in
    // the same way, and the sites list adds nothing here.
    QCOMPARE(s.shops.size(), 5);
    QCOMPARE(s.orders.size(), 2);
    QCOMPARE(s.orders.at(1).id, QStringLiteral("o-2"));
    QCOMPARE(s.failed.size(), 1);
    // A linked shop is installed and has a linkedAt text, even an empty one. So a and d pass, b is
    // not installed, c has no linkedAt and e has null.
    QStringList linked;
    for (const auto &shop : s.linked())
        linked.append(shop.shop);
    QCOMPARE(linked, (QStringList{"a", "d"}));
}

void TestIntegrations::wixState()
{
    const WixState w = WixState::of(jobj(R"({"installUrl":"u","shops":[{"shop":"wrong list"}],
        "sites":[{"id":"s-1","name":"אתר","linkedAt":"","installed":true,"sendEmail":true,"creditRefunds":true,
                  "orders":4,"documents":3,"brandId":"n-1"},{"id":"s-2","linkedAt":"2025"}]})"));
    QCOMPARE(w.sites.size(), 2);
    // The empty linkedAt must survive as a present text, since linked() below counts this site by
    // it. The second site has a date but no installed flag and stays out.
    QCOMPARE(w.sites.first(), (WixSite{"s-1", "אתר", QString(""), true, true, true, 4, 3, "n-1"}));
    QCOMPARE(w.linked(), QList<WixSite>{w.sites.first()});
    QCOMPARE(w.installUrl, QStringLiteral("u"));
}

void TestIntegrations::wooState()
{
    const WooState w = WooState::of(jobj(R"({"on":true,"documentType":"חשבונית מס קבלה",
        "stores":[{"id":"w-1","url":"https://shop.example","name":"חנות","currency":"USD","linkedAt":"",
                   "pollError":"timeout","sendEmail":true,"orders":"2","documents":1.5,"brandId":"b"},
                  {"id":"w-2","linkedAt":null},{"id":"w-3","linkedAt":"2025-01-01"}],"failed":[{"id":"f"},1]})"));
    QCOMPARE(w.stores.size(), 3);
    // The counters "2" and 1.5 read as 2 and 1. The lone false stands for a member that the JSON
    // does not send.
    QCOMPARE(w.stores.first(), (WooStore{"w-1", "https://shop.example", "חנות", "USD", QString(""), QString("timeout"),
                                         true, false, 2, 1, "b"}));
    // Here linkedAt alone decides, without an installed flag: w-1 passes with an empty text and
    // w-2 fails with null.
    QStringList linked;
    for (const auto &store : w.linked())
        linked.append(store.id);
    QCOMPARE(linked, (QStringList{"w-1", "w-3"}));
    QCOMPARE(w.failed.size(), 1);
    QCOMPARE(WooState::of(jobj("{}")), WooState());
}

void TestIntegrations::counters_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<qint64>("count");
    // Fractions are cut toward zero, so -2.5 gives -2 where rounding down would give -3.
    QTest::newRow("fraction") << QByteArray("7.9") << qint64(7);
    QTest::newRow("negative fraction") << QByteArray("-2.5") << qint64(-2);
    QTest::newRow("numeric string") << QByteArray("\"3\"") << qint64(3);
    QTest::newRow("word") << QByteArray("\"three\"") << qint64(0);
    QTest::newRow("null") << QByteArray("null") << qint64(0);
}

void TestIntegrations::counters()
{
    QFETCH(QByteArray, value);
    QFETCH(qint64, count);
    // The value is spliced in as raw JSON, so the quotes in the table decide whether it is a text
    // or a number. One counter of each record type is tried with the same value.
    QCOMPARE(ShopifyShop::of(jobj(QByteArray("{\"orders\":" + value + "}"))).orders, count);
    QCOMPARE(WixSite::of(jobj(QByteArray("{\"documents\":" + value + "}"))).documents, count);
    QCOMPARE(WooStore::of(jobj(QByteArray("{\"orders\":" + value + "}"))).orders, count);
    QCOMPARE(DriveStatus::of(jobj(QByteArray("{\"pending\":" + value + "}"))).pending, count);
}

void TestIntegrations::drive()
{
    QCOMPARE(DriveStatus::of(jobj("{}")), DriveStatus());
    const DriveStatus d = DriveStatus::of(jobj(R"({"configured":true,"status":"active","email":"d@x.example",
        "folderUrl":"https://drive.example/f","pending":"12","failed":3.7,"done":40,"lastUploadAt":"2025-03-01T10:00:00Z",
        "lastError":"quota","canConnect":true,"folderName":"גיבוי","folderSetAt":"2025-01-01","folderLost":"old",
        "canPick":true})"));
    QCOMPARE(d, (DriveStatus{true, QString("active"), "d@x.example", "https://drive.example/f", 12, 3, 40,
                             QString("2025-03-01T10:00:00Z"), QString("quota"), true, "גיבוי", QString("2025-01-01"),
                             "old", true}));
    // The optional status tells a wrong kind (none) from an empty text (present), while folderLost
    // is plain text and falls back to an empty string even when sent true.
    QCOMPARE(DriveStatus::of(jobj(R"({"status":5})")).status, std::nullopt);
    QCOMPARE(DriveStatus::of(jobj(R"({"status":""})")).status, std::optional<QString>(""));
    QCOMPARE(DriveStatus::of(jobj(R"({"folderLost":true})")).folderLost, QString());
}

void TestIntegrations::hhmm_data()
{
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<QString>("time");
    // The expected times lie two hours ahead of UTC in March and three in July, so summer time
    // must be applied by date: 10:15Z gives 12:15 and 13:15.
    QTest::newRow("winter") << "2025-03-01T10:15:00Z" << "12:15";
    QTest::newRow("summer with fraction") << "2025-07-01T10:15:00.250Z" << "13:15";
    QTest::newRow("offset") << "2025-07-01T10:15:00+03:00" << "10:15";
    // 21:30Z plus three hours passes into the next day, and the text shows the time alone.
    QTest::newRow("past midnight") << "2025-07-01T21:30:00Z" << "00:30";
    // Without a time or a zone the moment is not known, so the answer is empty rather than a
    // guess.
    QTest::newRow("bare date") << "2025-03-01" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("no zone") << "2025-03-01T10:15:00" << "";
}

void TestIntegrations::hhmm()
{
    QFETCH(QString, stamp);
    QFETCH(QString, time);
    QCOMPARE(::hhmm(stamp), time);
}

// The moc output is included below because the Q_OBJECT class is declared in this source file, not
// in a header.
PELVO_TEST_GUILESS_MAIN(TestIntegrations)
#include "tst_integrations.moc"
