/*
 * Checks the client record against JSON in both directions: Client::of reads a record,
 * Client::ofSnapshot reads a narrower set of members, and toJson writes one. The _data slots lay
 * out rows of JSON beside the Client expected from it, and the matching test slot fetches both by
 * column name. fullClient() is the shared reference value: the reading tests hold it against
 * client-full.json, the writing tests against exact bytes and a round trip. Members of the wrong
 * kind are expected to fall back to defaults, not to fail the read.
 */
#include "Core/data/records/Client.h"
#include "core/data/records/ModelBasics.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

// Makes Client a metatype, the form in which addColumn<Client> and QFETCH store and hand back the
// expected records.
Q_DECLARE_METATYPE(Client)

class TestClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void of_data();
    void of();
    void snapshot_data();
    void snapshot();
    void equalityAndHash();
    void writer();
    void writerRoundTrip();
};

// Must match client-full.json field by field, since the "complete" rows compare the two. The
// writer test also spells these values out as bytes, so a change here has to be made in three
// places.
static Client fullClient()
{
    Client c;
    c.id = "c-17";
    c.number = 42;
    c.name = "מאפיית השחר בע״מ";
    c.kind = "company";
    c.taxId = "514321987";
    c.email = "office@shahar.example";
    c.phone = "03-5551234";
    c.contactName = "דנה לוי";
    c.address = {"הרצל 12", "חולון", "5822012", "ישראל"};
    c.paymentTermsDays = 30;
    c.currency = "USD";
    c.notes = "משלוח בימי ראשון";
    c.status = "active";
    c.openTotal = dec("1250.50");
    c.bank = {"12", "0800", "00-123456"};
    c.logo = 3;
    c.logoLight = true;
    c.logoState = "auto";
    c.logoSource = "wikidata";
    c.logoSite = "shahar.example";
    c.generalTotal = dec("98000");
    return c;
}

// Starts from a default Client, so a row names just the fields its JSON should change and thereby
// expects the others at their defaults. The callback runs before the return, so a lambda may
// capture locals by reference.
static Client with(const std::function<void(Client &)> &change)
{
    Client c;
    change(c);
    return c;
}

void TestClient::of_data()
{
    QTest::addColumn<JObj>("json");
    QTest::addColumn<Client>("expected");

    QTest::newRow("complete") << fixtureObj("client-full.json") << fullClient();
    QTest::newRow("empty") << jobj("{}") << Client();
    // None of these members can be read: numbers where text belongs, text where a flag belongs,
    // "1,250" with a grouping comma. Each one is expected to act as if it were missing.
    QTest::newRow("wrong kinds") << jobj(R"({"id":7,"number":"x","name":null,"address":"הרצל","bank":[1],
        "paymentTermsDays":true,"currency":376,"openTotal":"1,250","generalTotal":true,"logoLight":"true",
        "logo":{}})") << Client();
    // An empty currency is a value and is kept; the null in the next row takes the default
    // instead.
    QTest::newRow("currency empty stays empty") << jobj(R"({"currency":""})")
                                                << with([](Client &c) { c.currency = ""; });
    QTest::newRow("currency null") << jobj(R"({"currency":null})") << Client();
    // Whole numbers are cut toward zero: 17.8 gives 17 and -2.5 gives -2, where rounding down
    // would give -3. A numeric text such as "4" is read as well.
    QTest::newRow("number fraction") << jobj(R"({"number":17.8,"paymentTermsDays":-2.5,"logo":"4"})")
                                     << with([](Client &c) {
                                            c.number = 17;
                                            c.paymentTermsDays = -2;
                                            c.logo = 4;
                                        });
    QTest::newRow("number as string") << jobj(R"({"number":"41"})") << with([](Client &c) { c.number = 41; });
    // The text must be a number as a whole; "4 1" is neither 4 nor 41.
    QTest::newRow("number with a space") << jobj(R"({"number":"4 1"})") << Client();
    // openTotal is optional, so a sent 0 must give a set zero and not the unset default.
    QTest::newRow("open total zero") << jobj(R"({"openTotal":0})") << with([](Client &c) { c.openTotal = Decimal(); });
    QTest::newRow("open total string") << jobj(R"({"openTotal":"12.50"})")
                                       << with([](Client &c) { c.openTotal = dec("12.5"); });
    // Numbers are not turned into text: zip 3100 and bank 12 stay empty, while city and account
    // beside them are still read.
    QTest::newRow("numbers in texts") << jobj(R"({"address":{"city":"חיפה","zip":3100},"bank":{"bank":12,"account":"5"}})")
                                      << with([](Client &c) {
                                             c.address.city = "חיפה";
                                             c.bank.account = "5";
                                         });
    QTest::newRow("logoLight number") << jobj(R"({"logoLight":1})") << Client();
    // The texts are made together: escapes, an empty one, one that is not a
    // text, and a name sent twice read as the getter reads it.
    const QByteArray twice = R"({"name":"\"נגרות\" \u05d0","id":"c-1","phone":5,"email":"a\/b@x.co.il","kind":"",)"
                             R"("name":"שם אחרון","notes":"שורה\nשנייה"})";
    QTest::newRow("texts escaped, one sent twice") << jobj(twice) << with([&](Client &c) {
        c.id = "c-1";
        // Taken from the getter itself, so the row demands agreement with it and does not fix
        // which of the two names wins.
        c.name = jobj(twice).text("name");
        c.email = "a/b@x.co.il";
        c.kind = "";
        c.notes = "שורה\nשנייה";
    });
}

void TestClient::of()
{
    QFETCH(JObj, json);
    QFETCH(Client, expected);
    const Client c = Client::of(json);
    // Single fields come first so that a failure names the field; the == at the end covers those
    // not listed, such as email and notes.
    QCOMPARE(c.id, expected.id);
    QCOMPARE(c.number, expected.number);
    QCOMPARE(c.name, expected.name);
    QCOMPARE(c.address, expected.address);
    QCOMPARE(c.paymentTermsDays, expected.paymentTermsDays);
    QCOMPARE(c.currency, expected.currency);
    QCOMPARE(c.openTotal, expected.openTotal);
    QCOMPARE(c.bank, expected.bank);
    QCOMPARE(c.logo, expected.logo);
    QCOMPARE(c.logoLight, expected.logoLight);
    QCOMPARE(c.generalTotal, expected.generalTotal);
    QVERIFY(c == expected);
}

void TestClient::snapshot_data()
{
    QTest::addColumn<JObj>("json");
    QTest::addColumn<Client>("expected");

    // A snapshot without a usable kind is read as "company", so most expectations start from that
    // instead of a blank Client.
    const auto company = [](const std::function<void(Client &)> &change) {
        Client c;
        c.kind = "company";
        change(c);
        return c;
    };
    QTest::newRow("empty") << jobj("{}") << company([](Client &) {});
    QTest::newRow("kind null") << jobj(R"({"kind":null})") << company([](Client &) {});
    QTest::newRow("kind empty stays") << jobj(R"({"kind":""})") << with([](Client &) {});
    // Identity, status, bank and logo of a snapshot are ignored.
    Client full = fullClient();
    // The notes, the number and both totals stay at their defaults too, although the fixture holds
    // them.
    Client fromSnapshot;
    fromSnapshot.name = full.name;
    fromSnapshot.kind = full.kind;
    fromSnapshot.taxId = full.taxId;
    fromSnapshot.email = full.email;
    fromSnapshot.phone = full.phone;
    fromSnapshot.contactName = full.contactName;
    fromSnapshot.address = full.address;
    fromSnapshot.paymentTermsDays = full.paymentTermsDays;
    fromSnapshot.currency = full.currency;
    QTest::newRow("complete") << fixtureObj("client-full.json") << fromSnapshot;
    QTest::newRow("id name status") << jobj(R"({"id":"c-1","name":"רון","status":"archived"})")
                                    << company([](Client &c) { c.name = "רון"; });
}

void TestClient::snapshot()
{
    QFETCH(JObj, json);
    QFETCH(Client, expected);
    const Client c = Client::ofSnapshot(json);
    QCOMPARE(c.id, expected.id);
    QCOMPARE(c.kind, expected.kind);
    QCOMPARE(c.status, expected.status);
    QCOMPARE(c.bank, expected.bank);
    QVERIFY(c == expected);
}

void TestClient::equalityAndHash()
{
    Client a = fullClient();
    Client b = fullClient();
    // The same amount in different digits must compare equal and hash equal, with a seed too, or
    // equal clients could be missed in a hash table.
    a.openTotal = dec("1.5");
    b.openTotal = dec("1.50");
    QVERIFY(a == b);
    QCOMPARE(qHash(a), qHash(b));
    QCOMPARE(qHash(a, 7), qHash(b, 7));

    // No open total and an open total of zero are different states and must not compare equal.
    Client none = Client();
    Client zero = Client();
    zero.openTotal = Decimal();
    QVERIFY(!(none == zero));

    Client other = fullClient();
    other.logoSite = "x";
    QVERIFY(!(other == fullClient()));
}

void TestClient::writer()
{
    // The comparison is by bytes, so member order counts. The id, number, status, totals and logo
    // fields are set in fullClient() but must not be written.
    QCOMPARE(wire(fullClient().toJson()),
             QByteArray(R"({"name":"מאפיית השחר בע״מ","kind":"company","taxId":"514321987",)"
                        R"("email":"office@shahar.example","phone":"03-5551234","contactName":"דנה לוי",)"
                        R"("address":{"street":"הרצל 12","city":"חולון","zip":"5822012","country":"ישראל"},)"
                        R"("paymentTermsDays":30,"currency":"USD","notes":"משלוח בימי ראשון",)"
                        R"("bank":{"bank":"12","branch":"0800","account":"00-123456"}})"));
    // Empty texts are written as "" and not left out, and the negative term passes through
    // unchanged.
    Client sparse;
    sparse.currency = "";
    sparse.paymentTermsDays = -3;
    QCOMPARE(wire(sparse.toJson()),
             QByteArray(R"({"name":"","kind":"","taxId":"","email":"","phone":"","contactName":"",)"
                        R"("address":{"street":"","city":"","zip":"","country":""},"paymentTermsDays":-3,)"
                        R"("currency":"","notes":"","bank":{"bank":"","branch":"","account":""}})"));
}

void TestClient::writerRoundTrip()
{
    const Client back = Client::of(jobj(wire(fullClient().toJson())));
    // The resets below name what toJson leaves out, which therefore comes back as a default. A
    // field newly added to the writer must lose its reset here.
    Client expected = fullClient();
    expected.id.clear();
    expected.number = 0;
    expected.status.clear();
    expected.openTotal.reset();
    expected.generalTotal.reset();
    expected.logo = 0;
    expected.logoLight = false;
    expected.logoState.clear();
    expected.logoSource.clear();
    expected.logoSite.clear();
    QVERIFY(back == expected);
}

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
PELVO_TEST_GUILESS_MAIN(TestClient)
#include "tst_client.moc"
