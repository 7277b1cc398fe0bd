/*
 * Checks the JSON text an item writes and which items count as equal. The writer picks one price
 * and says by a flag whether it includes VAT.
 */
#include "Core/data/records/Item.h"
#include "core/data/records/ModelBasics.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

class TestItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writer();
    void identity();
};

void TestItem::writer()
{
    Item item;
    item.id = "i-1";
    item.name = "עוגת שמרים";
    item.sku = "CK-1";
    item.description = "עוגה גדולה";
    item.unitPrice = 100;
    item.grossUnitPrice = 117;
    item.cost = ItemCost{dec("40"), true, "e-1", "קמח בע״מ", "2025-03-05", "tax_invoice", "INV-77", 1, "2025-03-05T09:00:00Z"};
    // The gross price wins over the net one, and the id and cost are not written.
    QCOMPARE(wire(item.toJson()),
             QByteArray(R"({"name":"עוגת שמרים","sku":"CK-1","description":"עוגה גדולה","unitPrice":117,)"
                        R"("priceIncludesVat":true})"));

    // Without a gross price the net one goes out, with the flag false.
    item.grossUnitPrice.reset();
    item.unitPrice = dec("12.50");
    QCOMPARE(wire(item.toJson()),
             QByteArray(R"({"name":"עוגת שמרים","sku":"CK-1","description":"עוגה גדולה","unitPrice":12.5,)"
                        R"("priceIncludesVat":false})"));

    Item sparse;
    // Blank optional texts are left out, yet an empty name is still written.
    sparse.sku = "   ";
    sparse.description = "\n";
    QCOMPARE(wire(sparse.toJson()), QByteArray(R"({"name":"","unitPrice":0,"priceIncludesVat":false})"));
}

void TestItem::identity()
{
    Item a;
    a.unitPrice = dec("1.5");
    Item b;
    b.unitPrice = dec("1.50");
    QCOMPARE(a, b);
    QCOMPARE(qHash(a), qHash(b));
    // An empty cost differs from none, as a zero gross price does.
    b.cost = ItemCost{};
    QVERIFY(!(a == b));
    Item c = a;
    c.grossUnitPrice = Decimal();
    QVERIFY(!(a == c));
}

PELVO_TEST_GUILESS_MAIN(TestItem)
#include "tst_item.moc"
