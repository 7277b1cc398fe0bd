// Receipts, donation receipts, the registry, a client's statement and the user's
// preferences; and the item catalog.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/AnswerDecode.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/ItemIdeas.h"
#include "Core/data/api/ItemsApi.h"
#include "Core/data/api/RegistryHit.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Item.h"
#include "Core/data/records/MinusPreview.h"
#include "Core/data/records/Reminders.h"
#include "Core/data/records/Suggestions.h"

using namespace ApiTest;

// Runs the receipt, preference, registry, statement and catalog calls against a scripted server
// and checks both the request sent and the result decoded. Most cases are rows of a table: a name,
// a call, the request it should make, and replies paired with the text expected for them. The show
// overloads make that text from the records, so a change to one changes the expected strings in
// the rows. Separate tests cover what a row does not express: which remembered answers a write
// drops, and whether a long catalog decodes like its elements read one by one.
static QString show(const Doc &d)
{
    return d.id + u' ' + d.status;
}
// An empty field leaves its bars side by side, so a value that was not read stays visible: a zip
// sent as the number 123 shows as nothing between the two bars after "true".
static QString show(const RegistryHit &h)
{
    return h.number + u'|' + h.name + u'|' + show(h.active) + u'|' + h.zip + u'|' + h.address;
}
// Items appear as a count, so a row proves that they were kept but not what they hold.
static QString show(const ClientStatement &s)
{
    return s.clientName + u" items=" + QString::number(s.items.size()) + u" payable=" + show(s.payable);
}
// The reply sends `refused` as an object with a message, and the record shows just that message,
// quoted.
static QString show(const MinusPreview &p)
{
    return u"refused=" + show(p.refused) + u" invoices=" + QString::number(p.invoices.size()) + u" sentBefore="
           + show(p.sentBefore);
}
// The unit price falls back to 0 but the gross price and the cost can be absent. An element with
// only an id, a gross price of "x" and a cost of "c" shows as "i2||0|none|cost=none".
static QString show(const Item &i)
{
    return i.id + u'|' + i.name + u'|' + show(i.unitPrice) + u'|' + show(i.grossUnitPrice) + u"|cost="
           + (i.cost ? show(i.cost->price) : QStringLiteral("none"));
}
static QString show(const ItemIdeas &i)
{
    return i.activity + u':' + show(i.names);
}
// The slash stays when a side is empty, so a slogan without English ends in "/".
static QString show(const SloganIdea &s)
{
    return s.he + u'/' + s.en;
}

namespace {

Item sampleItem()
{
    Item i;
    // The id in the path comes from the call's own argument: updateItem("i 1", ...) goes to
    // /api/items/i%201, whatever id the item carries.
    i.id = QStringLiteral("ignored");
    i.name = QStringLiteral("ייעוץ");
    i.unitPrice = Decimal(100);
    i.grossUnitPrice = Decimal(118);
    return i;
}

// The rows fix how arguments reach the request. Ids are percent-encoded as one path segment, so
// "c/1" becomes c%2F1 and "r 1" becomes r%201. A reason is trimmed at both ends but keeps its
// inner spacing, and one made of blanks is still sent, as "". Names for a bulk add keep the
// caller's order, "b" before "a".
QList<Endpoint> receiptsTable()
{
    // The replies fix how loose answers are read. Elements that are not objects are skipped in
    // lists of records, and a number is not taken as text. `added` accepts 2.9 as 2, "3" as 3 and
    // a missing member as 0. A slogan needs Hebrew text that is not blank, while its English may
    // be empty. A donation call or minus receipt without a document object is a failure, not an
    // empty record.
    return {
        {"theme", shown([](AccountApi &a) { return a.setTheme("dark"); }), Sent::json("PUT", "/api/me/theme", R"({"theme":"dark"})"),
         {{json("{}"), "done"}}},
        {"language", shown([](AccountApi &a) { return a.setLang("en"); }), Sent::json("PUT", "/api/me/lang", R"({"lang":"en"})"),
         {{json("{}"), "done"}}},
        {"registry", shown([](ClientsApi &a) { return a.registry("בע\"מ 51"); }),
         Sent::none("GET", "/api/registry?q=%D7%91%D7%A2%22%D7%9E%2051"),
         {{json(R"({"results":[{"number":"51","name":"א","active":true,"zip":123,"address":"רחוב"},)"
                R"("x",{"number":7,"active":"true"}]})"),
           "[51|א|true||רחוב, ||false||]"},
          {json("{}"), "[]"}}},
        {"statement", shown([](ClientsApi &a) { return a.clientStatement("c/1"); }), Sent::none("GET", "/api/clients/c%2F1/statement"),
         {{json(R"({"clientName":"דנה","items":[{"id":"d1"}],"payable":true})"), "דנה items=1 payable=true"}}},
        {"donation report", shown([](DocsApi &a) { return a.donationReport("d1", false); }),
         Sent::json("POST", "/api/documents/d1/donation-report", R"({"anonymous":false})"),
         {{json(R"({"document":{"id":"d1","status":"issued"}})"), "d1 issued"}, {json("{}"), "missing in response"}}},
        {"donation cancel", shown([](DocsApi &a) { return a.donationCancel("d1", "\n  טעות  בסכום \t"); }),
         Sent::json("POST", "/api/documents/d1/donation-cancel", R"({"reason":"טעות  בסכום"})"),
         {{json(R"({"document":{"id":"d1"}})"), "d1 "}, {json(R"({"document":1})"), "missing in response"}}},
        {"void a receipt", shown([](DocsApi &a) { return a.voidReceipt("r 1", "  twice\n"); }),
         Sent::json("POST", "/api/documents/r%201/void-receipt", R"({"reason":"twice"})"), {{json("{}"), "done"}}},
        {"void with blanks", shown([](DocsApi &a) { return a.voidReceipt("r1", "   "); }),
         Sent::json("POST", "/api/documents/r1/void-receipt", R"({"reason":""})"), {{json("{}"), "done"}}},
        {"minus preview", shown([](DocsApi &a) { return a.minusReceiptPreview("r1"); }),
         Sent::none("GET", "/api/documents/r1/minus-receipt"),
         {{json(R"({"refused":{"message":"לא"},"invoices":[{"id":"i1"}],"sentBefore":true})"),
           "refused=\"לא\" invoices=1 sentBefore=true"}}},
        {"minus receipt", shown([](DocsApi &a) { return a.minusReceipt("r1", " why ", false); }),
         Sent::json("POST", "/api/documents/r1/minus-receipt", R"({"reason":"why","send":false})"),
         {{json(R"({"document":{"id":"m1"},"email":{"status":"sent"}})"), R"(m1  & {"status":"sent"})"},
          {json(R"({"document":{"id":"m1"},"email":"sent"})"), "m1  & none"},
          {json(R"({"email":{}})"), "error 0 bad_answer"}}},
        // Items.
        {"items", shown([](ItemsApi &a) { return a.items(); }), Sent::none("GET", "/api/items"),
         {{json(R"({"items":[{"id":"i1","name":"א","unitPrice":"10.5","grossUnitPrice":11.7,"cost":{"price":4}},)"
                R"(2,{"id":"i2","grossUnitPrice":"x","cost":"c"}]})"),
           "[i1|א|10.5|11.7|cost=4, i2||0|none|cost=none]"},
          {json("{}"), "[]"}}},
        {"create an item", shown([](ItemsApi &a) { return a.createItem(sampleItem()); }),
         Sent::json("POST", "/api/items", sampleItem().toJson().description()),
         {{json(R"({"id":"i9"})"), "\"i9\""}, {json("{}"), "\"\""}}},
        {"update an item", shown([](ItemsApi &a) { return a.updateItem("i 1", sampleItem()); }),
         Sent::json("PUT", "/api/items/i%201", sampleItem().toJson().description()), {{json("{}"), "done"}}},
        {"delete an item", shown([](ItemsApi &a) { return a.deleteItem("i1"); }), Sent::none("DELETE", "/api/items/i1"),
         {{json("{}"), "done"}}},
        {"suggest items", shown([](ItemsApi &a) { return a.suggestItems(); }), Sent::none("POST", "/api/items/suggest"),
         {{json(R"({"activity":"שיפוצים","items":["צבע",3,"טיח"]})"), "שיפוצים:[צבע,טיח]"}, {json("{}"), ":[]"}}},
        {"add items", shown([](ItemsApi &a) { return a.addItems({"b", "a"}); }),
         Sent::json("POST", "/api/items/bulk", R"({"names":["b","a"]})"),
         {{json(R"({"added":2.9})"), "2"}, {json(R"({"added":"3"})"), "3"}, {json("{}"), "0"}}},
        {"slogans", shown([](ItemsApi &a) { return a.suggestSlogans(); }), Sent::none("POST", "/api/design/slogans"),
         {{json(R"({"slogans":[{"he":"  ","en":"x"},{"he":"א","en":""},5,{"en":"y"},{"he":"ב\n","en":"b"}]})"),
           "[א/, ב\n/b]"}}},
    };
}

} // namespace

class TestApi2Receipts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    // The table is named here and nowhere else, so without this line its rows would not run.
    API_ENDPOINT_TABLE(endpoints, receiptsTable)
    void preferencesForgetOnlyTheUser();
    void minusReceiptForgetsBeforeFailing();
    void catalogItemsAsEachReadsAlone();
};

// The theme is written under /api/me/theme, which must drop the remembered /api/me, where a stale
// preference could linger, and leave the documents alone.
void TestApi2Receipts::preferencesForgetOnlyTheUser()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.on("PUT", "/api/me/theme", json("{}"));
    QVERIFY(f.remember("/api/me", "{}"));
    QVERIFY(f.remember("/api/documents", "{}"));
    // Run for its effect on the remembered answers; the text it returns is already checked by the
    // "theme" row.
    outcome(shown([](AccountApi &a) { return a.setTheme("light"); }), *f.api);
    QVERIFY(!f.remembered("/api/me"));
    QVERIFY(f.remembered("/api/documents"));
}

// The reply succeeds but holds no document, so the call throws. The lists must be dropped all the
// same, because the server accepted the request and may have changed what they show.
void TestApi2Receipts::minusReceiptForgetsBeforeFailing()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/documents/r1/minus-receipt", json("{}"));
    QVERIFY(f.remember("/api/documents", "{}"));
    QVERIFY(f.remember("/api/clients/c1", "{}"));
    try {
        Async::waitFor(f.api->client<DocsApi>().minusReceipt("r1", "x", true));
        // QFAIL returns from the test, so a call that does not throw ends here and the checks
        // below are not reached.
        QFAIL("no failure");
    } catch (const ApiException &e) {
        QCOMPARE(e, ApiException(0, "bad_answer", "תשובה לא צפויה מהשרת"));
    }
    // Requests count from 0 and the two seeds above took 0 and 1, so the write is number 2.
    QCOMPARE(f.server.request(2).body, QByteArray(R"({"reason":"x","send":true})"));
    QVERIFY(!f.remembered("/api/documents"));
    QVERIFY(!f.remembered("/api/clients/c1"));
}

// A long catalog: each item is what its element alone gives read by name, as
// the getters read it, whatever the members it sends, their order, members
// missing, null, of another kind or sent twice; none lost, none made twice, in
// the answer's order.
void TestApi2Receipts::catalogItemsAsEachReadsAlone()
{
    // Each shape holds the members of one object without its braces. %1 becomes the item's index
    // and %2 a number for its name. Between them they vary the member order, send prices as text
    // and as numbers, put null or another kind in a member, and repeat members. Where one is sent
    // twice, the list must settle on the same value as the getters.
    const QList<QByteArray> shapes = {
        R"("id":"i%1","name":"שעת עיצוב %2","sku":"SKU-%1","unitPrice":"%1.50")",
        R"("unitPrice":%1,"description":"תיאור \"קצר\"","name":"Logo %2","id":"i%1","grossUnitPrice":"59")",
        R"("id":"i%1","cost":{"price":"4.5","read":true,"supplier":"ספק","page":2},"name":"צילום %2")",
        R"("name":null,"id":"i%1","sku":7,"unitPrice":"x","grossUnitPrice":null,"cost":"c")",
        R"("id":"i%1","name":%1,"description":"שורה\nשנייה","cost":null)",
        R"("name":"ראשון","id":"i%1","unitPrice":"1","name":"הדרכה %2","unitPrice":"2.25","sku":"")",
        R"("id":"i%1","grossUnitPrice":118,"cost":{"price":3},"cost":{"price":9,"expenseId":"e%1"})",
        R"("id":"i%1")",
    };
    QByteArray body = "{\"items\":[";
    const int count = 4000; // an answer decoded in the pool, in parts
    for (int i = 0; i < count; ++i) {
        QByteArray item = shapes.at(i % shapes.size());
        // 7919 shares no factor with 4000, so these numbers are all different and out of step with
        // the index: i = 1 gives 3919 and i = 2 gives 3838. An item in the wrong place therefore
        // cannot pass for its neighbour.
        item.replace("%1", QByteArray::number(i)).replace("%2", QByteArray::number((i * 7919) % count));
        body += (i ? ",{" : "{") + item + "}";
    }
    body += "]}";
    // Guards the purpose of the test: with a smaller body the decoding in the pool would no longer
    // be exercised.
    QVERIFY(body.size() > AnswerDecode::POOL_BYTES);
    // The expected list, built one element at a time through the getters and so independent of how
    // items() decodes.
    QList<Item> alone;
    for (const JObj &o : parsed(body).objs("items")) {
        Item item;
        item.id = o.text("id");
        item.name = o.text("name");
        item.sku = o.text("sku");
        item.description = o.text("description");
        // A missing or unreadable unit price becomes the default Decimal, while the gross price on
        // the next line stays absent.
        item.unitPrice = o.dec("unitPrice").value_or(Decimal());
        item.grossUnitPrice = o.dec("grossUnitPrice");
        // Null or the text "c" is not an object, so the cost stays unset and differs from a cost
        // with empty members.
        if (const auto cost = o.obj("cost"))
            item.cost = ItemCost::of(*cost);
        alone.append(item);
    }
    QCOMPARE(alone.size(), count);

    Fixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/items", json(body));
    const QList<Item> read = Async::waitFor(f.api->client<ItemsApi>().items());
    // Checked before the loop, since at() must not be given an index past the end.
    QCOMPARE(read.size(), count);
    for (int i = 0; i < count; ++i) {
        // The text comes first for a readable failure. The comparison after it covers the whole
        // record, including the sku and description that show leaves out, and names the item by
        // its id.
        QCOMPARE(show(read.at(i)), show(alone.at(i)));
        QVERIFY2(read.at(i) == alone.at(i), qPrintable(alone.at(i).id));
    }
}

PELVO_TEST_GUILESS_MAIN(TestApi2Receipts)
#include "tst_api_receipts.moc"
