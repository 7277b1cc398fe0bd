// The demo's catalogue over real sockets: every item write (the item sheet's
// create, change and delete, names added in bulk, an expense's items sent to the
// catalogue) changes the business's one list, the items list shows it at once and
// never twice, and another business signed in at the same time sees none of it.
#include "tests/core/server/DemoSession.h"
#include "tests/TestMain.h"
#include "tests/server/DemoClock.h"
#include "tests/server/DemoService.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QStringList>
#include <QTest>

#include <memory>

namespace {

// One signed-in user of the demo on one business; its cookie stays in its own jar.
class CatalogueSession : public DemoGuest
{
public:
    CatalogueSession(TestServer &server, const char *business) : DemoGuest(server), business(business) {}

    bool start() { return signIn(QString::fromLatin1(business)); }

    // Asks the server anew on each call and keeps nothing, so two calls around a write give the
    // list before and after it. An answer with no items array comes out as an empty list.
    QList<QJsonObject> items()
    {
        QList<QJsonObject> list;
        for (const QJsonValue &v : call("GET", "/api/items").json.value("items").toArray())
            list.append(v.toObject());
        return list;
    }

    // Keeps the order the server answers in. The tests compare it with the earlier names plus the
    // new ones, so a new item must also land at the end and not disturb the rest.
    QStringList names()
    {
        QStringList out;
        for (const QJsonObject &item : items())
            out.append(item.value("name").toString());
        return out;
    }

    // Looks the id up in the full list, as there is no request for a single item here. An id that
    // is not listed gives an empty object, which the delete checks rely on.
    QJsonObject item(const QString &id)
    {
        for (const QJsonObject &o : items())
            if (o.value("id").toString() == id)
                return o;
        return {};
    }

private:
    // Just the pointer is held, not a copy of the text, so the string has to live until start()
    // has read it. The DemoService constants passed here do.
    const char *business;
};

// The first business and the law office, signed in side by side on one demo.
struct TwoBusinesses
{
    // Members are destroyed in reverse order, so both sessions go before the demo and the server
    // they were built on. Keep the server first when adding members.
    TestServer server;
    DemoService demo;
    std::unique_ptr<CatalogueSession> first;
    std::unique_ptr<CatalogueSession> office;

    // The demo is installed before the server starts, and the sign-ins come last because they need
    // a running server. The && chain stops at the first failure, so a false result may leave the
    // law office not signed in.
    bool start()
    {
        demo.install(server);
        first = std::make_unique<CatalogueSession>(server, DemoService::FIRST_BUSINESS);
        office = std::make_unique<CatalogueSession>(server, DemoService::LAW_BUSINESS);
        return server.start() && first->start() && office->start();
    }

    // Dereferences the session pointers, which start() fills; calling it earlier would dereference
    // null. Passing the negated flag gives the other business, which is how the tests get the one
    // that must stay unchanged.
    CatalogueSession &of(bool inOffice) { return inOffice ? *office : *first; }
};

// One line of a supplier's invoice. The quantity is fixed at 2, so the total passed in should be
// twice the unit price, as in 24.90 and 49.80; a test that needs another quantity overwrites it in
// the returned object.
QJsonObject invoiceLine(const char *description, const char *unitPrice, const char *total, const char *salePrice,
                        bool saleIncludesVat = false)
{
    QJsonObject line{{"description", QString::fromUtf8(description)},
                     {"quantity", "2"},
                     {"unitPrice", QString::fromUtf8(unitPrice)},
                     {"total", QString::fromUtf8(total)},
                     {"code", ""},
                     {"page", 1},
                     {"priceRead", true},
                     {"salePrice", QString::fromUtf8(salePrice)}};
    // Without the flag the member is sent as JSON null, not as false, so the body never states
    // outright that the sale price excludes VAT.
    line.insert("saleIncludesVat", saleIncludesVat ? QJsonValue(true) : QJsonValue(QJsonValue::Null));
    return line;
}

// Supplier, date, kind and reference are the same for all bodies built here, and the cost checks
// expect exactly these values back. A test that ties the items to an expense replaces expenseId in
// the returned object.
QJsonObject invoiceBody(const QJsonArray &lines)
{
    return QJsonObject{{"expenseId", ""},          {"supplierName", "אופיס פלוס בע״מ"}, {"date", "2026-11-17"},
                       {"docKind", "tax_invoice"}, {"reference", "2024-1187"},        {"items", lines}};
}

} // namespace

// Each test builds its own server, demo and pair of sessions as a local, so the tests can run
// alone or in any order.
class DemoCatalogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writeShowsInTheList_data();
    void writeShowsInTheList();
    void changeAndDeleteByIdOfTheBusiness_data();
    void changeAndDeleteByIdOfTheBusiness();
    void invoiceItemsCarrySalePriceAndCost();
    void expenseKeepsWhatTheCatalogueMadeOfIt();
};

void DemoCatalogTest::writeShowsInTheList_data()
{
    QTest::addColumn<bool>("inOffice");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("answer"); // members the answer carries (besides a new id)
    QTest::addColumn<QStringList>("added");  // names the list gains, after those it had

    const QJsonObject poster{{"name", "הדפסת פוסטר"}, {"sku", "P-1"}, {"unitPrice", 300}, {"priceIncludesVat", false}};
    QTest::newRow("create, first business") << false << QByteArray("/api/items") << poster << 201 << QJsonObject()
                                            << QStringList{"הדפסת פוסטר"};
    QTest::newRow("create, law office")
        << true << QByteArray("/api/items")
        << QJsonObject{{"name", "ייעוץ משפטי לשעה"}, {"unitPrice", 1180}, {"priceIncludesVat", true}} << 201
        << QJsonObject() << QStringList{"ייעוץ משפטי לשעה"};
    // A name of spaces alone counts as no name: the request is refused with 422 and the list must
    // stay as it was.
    QTest::newRow("create without a name") << false << QByteArray("/api/items")
                                           << QJsonObject{{"name", "  "}, {"unitPrice", 10}, {"priceIncludesVat", false}}
                                           << 422 << QJsonObject() << QStringList();
    // A name already there (in any case, with spaces around it) is not added again,
    // nor one the same list repeats.
    QTest::newRow("bulk with names already there, first business")
        << false << QByteArray("/api/items/bulk")
        << QJsonObject{{"names", QJsonArray{"ייעוץ שיווקי", "סדנת ניהול זמן", " סדנת ניהול זמן ", ""}}} << 200
        << QJsonObject{{"added", 1}} << QStringList{"סדנת ניהול זמן"};
    // The first name is one the row above expects to be skipped. The law office does not have it,
    // so here both names count as added, which shows that names are matched within one business.
    QTest::newRow("bulk, law office") << true << QByteArray("/api/items/bulk")
                                      << QJsonObject{{"names", QJsonArray{"ייעוץ שיווקי", "ניסוח חוזה"}}} << 200
                                      << QJsonObject{{"added", 2}} << QStringList{"ייעוץ שיווקי", "ניסוח חוזה"};
    // Adding nothing is still a success: the answer is 200 with a count of 0, not an error.
    QTest::newRow("bulk of names all there") << false << QByteArray("/api/items/bulk")
                                             << QJsonObject{{"names", QJsonArray{"לוגו", "שעת עיצוב"}}} << 200
                                             << QJsonObject{{"added", 0}} << QStringList();
    QTest::newRow("from an invoice, one already there, first business")
        << false << QByteArray("/api/items/from-invoice")
        << invoiceBody({invoiceLine("נייר צילום A4, 500 דף", "24.90", "49.80", "35.90"),
                        invoiceLine("לוגו", "100.00", "200.00", "150.00")})
        << 200 << QJsonObject{{"added", 1}, {"existing", 1}} << QStringList{"נייר צילום A4, 500 דף"};
    // Three lines but two new names: the second toner line meets the item the first one has just
    // added, so it counts as existing, giving added 2 and existing 1.
    QTest::newRow("from an invoice, law office")
        << true << QByteArray("/api/items/from-invoice")
        << invoiceBody({invoiceLine("נייר צילום A4, 500 דף", "24.90", "49.80", "35.90"),
                        invoiceLine("טונר שחור למדפסת", "189.00", "378.00", "250.00"),
                        invoiceLine("טונר שחור למדפסת", "189.00", "378.00", "250.00")})
        << 200 << QJsonObject{{"added", 2}, {"existing", 1}}
        << QStringList{"נייר צילום A4, 500 דף", "טונר שחור למדפסת"};
}

void DemoCatalogTest::writeShowsInTheList()
{
    QFETCH(bool, inOffice);
    QFETCH(QByteArray, target);
    QFETCH(QJsonObject, body);
    QFETCH(int, status);
    QFETCH(QJsonObject, answer);
    QFETCH(QStringList, added);
    TwoBusinesses demo;
    QVERIFY(demo.start());
    CatalogueSession &here = demo.of(inOffice);
    CatalogueSession &other = demo.of(!inOffice);
    const QStringList before = here.names();
    // Whole objects are kept for the other business, not just names, so a changed price or cost
    // there would show as well.
    const QList<QJsonObject> otherBefore = other.items();
    if (!inOffice)
        QCOMPARE(before.size(), 5); // the first business's seeded items

    const DemoAnswer made = here.call("POST", target, body);
    QCOMPARE(made.status, status);
    // Compares just the members the row names, so an answer may carry more, such as the id of a
    // created item, without failing.
    for (auto it = answer.constBegin(); it != answer.constEnd(); ++it)
        QCOMPARE(made.json.value(it.key()), it.value());
    QCOMPARE(here.names(), before + added);
    // The id in the answer must lead to the item in the list. value(0) gives an empty string when
    // the row adds no name, where an index would assert.
    if (status == 201)
        QCOMPARE(here.item(made.json.value("id").toString()).value("name").toString(), added.value(0));
    // Sent again, nothing is doubled: the names are all there now.
    if (target != "/api/items") {
        // The counts are not compared this time, since those in the row hold for the first sending
        // alone. The single create is left out, as this test says nothing about repeating it.
        QCOMPARE(here.call("POST", target, body).status, status);
        QCOMPARE(here.names(), before + added);
    }
    QCOMPARE(other.items(), otherBefore);
}

void DemoCatalogTest::changeAndDeleteByIdOfTheBusiness_data()
{
    QTest::addColumn<bool>("inOffice");
    QTest::addColumn<QString>("id"); // empty: the item this case creates
    QTest::addColumn<int>("status");

    QTest::newRow("created, first business") << false << QString() << 200;
    QTest::newRow("created, law office") << true << QString() << 200;
    QTest::newRow("seeded, first business") << false << QStringLiteral("i-1") << 200;
    // The id exists, but in the other business. It must answer 404 just as an unknown id does.
    QTest::newRow("the first business's, from the law office") << true << QStringLiteral("i-1") << 404;
    QTest::newRow("unknown") << false << QStringLiteral("i-none") << 404;
}

void DemoCatalogTest::changeAndDeleteByIdOfTheBusiness()
{
    QFETCH(bool, inOffice);
    QFETCH(QString, id);
    QFETCH(int, status);
    TwoBusinesses demo;
    QVERIFY(demo.start());
    CatalogueSession &here = demo.of(inOffice);
    // The item is created through the session under test, so it belongs to that business and the
    // id is known only at run time.
    if (id.isEmpty()) {
        const DemoAnswer made = here.call("POST", "/api/items",
                                          QJsonObject{{"name", "שעת ייעוץ"}, {"unitPrice", 400}, {"priceIncludesVat", false}});
        QCOMPARE(made.status, 201);
        id = made.json.value("id").toString();
        QVERIFY(!id.isEmpty());
    }
    // Both lists are taken after the create above, so the new item is already in them and any
    // later difference comes from the change or the delete.
    const QList<QJsonObject> first = demo.first->items();
    const QList<QJsonObject> office = demo.office->items();
    const QByteArray path = "/api/items/" + id.toUtf8();

    const DemoAnswer changed = here.call(
        "PUT", path,
        QJsonObject{{"name", "שעת ייעוץ מורחבת"}, {"description", "כולל סיכום בכתב"}, {"unitPrice", 590}, {"priceIncludesVat", true}});
    QCOMPARE(changed.status, status);
    // A refused id must be refused for both writes and leave both businesses as they were,
    // including the one that really owns the item.
    if (status != 200) {
        QCOMPARE(here.call("DELETE", path).status, status);
        QCOMPARE(demo.first->items(), first);
        QCOMPARE(demo.office->items(), office);
        return;
    }
    // Changed in its place, under its id; the price given with VAT is its gross price.
    const QList<QJsonObject> after = here.items();
    QCOMPARE(after.size(), (inOffice ? office : first).size());
    // The price was sent as 590 with VAT included. The list gives it back as gross 590.00 and net
    // 500.00, which is 590 divided by 1.18.
    const QJsonObject item = here.item(id);
    QCOMPARE(item.value("name").toString(), QStringLiteral("שעת ייעוץ מורחבת"));
    QCOMPARE(item.value("description").toString(), QStringLiteral("כולל סיכום בכתב"));
    QCOMPARE(item.value("grossUnitPrice").toString(), QStringLiteral("590.00"));
    QCOMPARE(item.value("unitPrice").toString(), QStringLiteral("500.00"));
    // The change carried no sku, so the item must come back without that member at all, not with
    // an empty one.
    QVERIFY(!item.contains("sku"));
    QCOMPARE(demo.of(!inOffice).items(), inOffice ? first : office);

    QCOMPARE(here.call("DELETE", path).status, 200);
    QCOMPARE(here.items().size(), after.size() - 1);
    QVERIFY(here.item(id).isEmpty());
    // Once deleted, the id is unknown to both writes: a second delete and a change each answer
    // 404.
    QCOMPARE(here.call("DELETE", path).status, 404);
    QCOMPARE(here.call("PUT", path, QJsonObject{{"name", "x"}, {"unitPrice", 1}, {"priceIncludesVat", false}}).status, 404);
}

void DemoCatalogTest::invoiceItemsCarrySalePriceAndCost()
{
    TwoBusinesses demo;
    QVERIFY(demo.start());
    CatalogueSession &s = *demo.first;
    // Taken before the invoice is sent, to compare with the same item afterwards.
    const QJsonObject logoBefore = s.item(QStringLiteral("i-demo-2"));
    // An invoice line whose unit price was not read: priceRead is false and the cost has to be
    // worked out from the total and the quantity. The last argument marks the sale price as
    // including VAT, so 17.70 gross must give 15.00 net.
    QJsonObject noUnitPrice = invoiceLine("קלסרים משרדיים", "", "236.00", "17.70", true);
    noUnitPrice.insert("quantity", "20");
    noUnitPrice.insert("priceRead", false);
    const DemoAnswer sent = s.call("POST", "/api/items/from-invoice",
                                   invoiceBody({noUnitPrice, invoiceLine("לוגו", "100.00", "200.00", "150.00")}));
    QCOMPARE(sent.status, 200);

    const QList<QJsonObject> items = s.items();
    // New items go to the end of the list, and the other line's item is already there, so the last
    // one is the item this invoice added.
    const QJsonObject binders = items.last();
    QCOMPARE(binders.value("name").toString(), QStringLiteral("קלסרים משרדיים"));
    QCOMPARE(binders.value("grossUnitPrice").toString(), QStringLiteral("17.70"));
    QCOMPARE(binders.value("unitPrice").toString(), QStringLiteral("15.00"));
    const QJsonObject cost = binders.value("cost").toObject();
    QCOMPARE(cost.value("price").toString(), QStringLiteral("11.80")); // 236 over 20
    QCOMPARE(cost.value("read").toBool(), false);
    QCOMPARE(cost.value("supplier").toString(), QStringLiteral("אופיס פלוס בע״מ"));
    QCOMPARE(cost.value("date").toString(), QStringLiteral("2026-11-17"));
    QCOMPARE(cost.value("reference").toString(), QStringLiteral("2024-1187"));
    QCOMPARE(cost.value("kind").toString(), QStringLiteral("tax_invoice"));

    // The item already there keeps its price and learns what it cost this time.
    QJsonObject logo = s.item(QStringLiteral("i-demo-2"));
    QCOMPARE(logo.value("cost").toObject().value("price").toString(), QStringLiteral("100.00"));
    QCOMPARE(logo.value("cost").toObject().value("read").toBool(), true);
    // With the cost taken off, the rest must equal the earlier object member for member, so the
    // sale price of 150.00 on the invoice line must not replace the item's own. This also needs
    // the seeded item to have had no cost before.
    logo.remove("cost");
    QCOMPARE(logo, logoBefore);
}

// An expense whose items were sent to the catalogue keeps what came of it, in its
// own business only, and a later edit of the expense keeps it too.
void DemoCatalogTest::expenseKeepsWhatTheCatalogueMadeOfIt()
{
    TwoBusinesses demo;
    QVERIFY(demo.start());
    CatalogueSession &s = *demo.first;
    // Dated today: a day long past may lie in the business's reported, locked VAT
    // periods, where no expense is saved.
    const QJsonObject paper{{"date", demoToday().toString(Qt::ISODate)},
                            {"supplierName", "אופיס פלוס בע״מ"},
                            {"reference", "2024-1187"},
                            {"categoryId", "office"},
                            {"total", "295.00"},
                            {"allocationNumber", ""},
                            {"isAsset", false},
                            {"saveItems", true}};
    const DemoAnswer made = s.call("POST", "/api/expenses", paper);
    QCOMPARE(made.status, 200);
    const QString id = made.json.value("expense").toObject().value("id").toString();
    QVERIFY(!id.isEmpty());
    // Reads the expense from the list, not from the answer to a write, so it shows what was
    // stored. The last return names QJsonObject because a lambda with a deduced return type cannot
    // return plain braces.
    const auto listed = [](CatalogueSession &in, const QString &expense) {
        for (const QJsonValue &v : in.call("GET", "/api/expenses").json.value("expenses").toArray())
            if (v.toObject().value("id").toString() == expense)
                return v.toObject();
        return QJsonObject();
    };
    QVERIFY(!listed(s, id).contains("catalog"));

    QJsonObject body = invoiceBody({invoiceLine("נייר צילום A4, 500 דף", "24.90", "49.80", "35.90"),
                                    invoiceLine("לוגו", "100.00", "200.00", "150.00")});
    body.insert("expenseId", id);
    // The same id sent by the other business changes nothing of this one's expense.
    QCOMPARE(demo.office->call("POST", "/api/items/from-invoice", body).status, 200);
    QVERIFY(!listed(s, id).contains("catalog"));
    QCOMPARE(s.call("POST", "/api/items/from-invoice", body).status, 200);
    // The paper is new and the logo is already there. Had the law office's request above added the
    // paper to this business too, the counts here would be 0 and 2.
    const QJsonObject outcome{{"added", 1}, {"existing", 1}};
    QCOMPARE(listed(s, id).value("catalog").toObject(), outcome);

    // The edit sends the original fields plus a description and no catalog member, so the outcome
    // has to be carried over by the server. Both the answer and the list are checked for it.
    QJsonObject edited = paper;
    edited.insert("description", QStringLiteral("נייר ולוגו"));
    const DemoAnswer saved = s.call("PUT", "/api/expenses/" + id.toUtf8(), edited);
    QCOMPARE(saved.status, 200);
    QCOMPARE(saved.json.value("expense").toObject().value("catalog").toObject(), outcome);
    QCOMPARE(listed(s, id).value("description").toString(), QStringLiteral("נייר ולוגו"));
    QCOMPARE(listed(s, id).value("catalog").toObject(), outcome);
}

PELVO_TEST_GUILESS_MAIN(DemoCatalogTest)
#include "tst_democatalog.moc"
