// The item sheet's writes in the demo, behind a line that loses the answer once
// the demo made the item: the toast says the item may be recorded (never "try
// again" or "no connection"), the catalog is announced to be read again, and the
// same item saved again is told saved while the demo holds it once; saved again
// with other values (the price corrected, a description added), the demo still
// holds it once, with the values saved last.

#include "core/ui/AppModelTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/api/ItemsApi.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/items/ItemsModel.h"
#include "tests/server/CutRelay.h"

#include <algorithm>
#include <iterator>
#include <memory>

using namespace ModelTest;

class TestItemWrites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void savedAgainAfterALostAnswer_data();
    void savedAgainAfterALostAnswer();
    void editedAfterALostAnswer_data() { savedAgainAfterALostAnswer_data(); }
    void editedAfterALostAnswer();
};

void TestItemWrites::savedAgainAfterALostAnswer_data()
{
    QTest::addColumn<CutRelay::Cut>("cut");
    QTest::newRow("cut") << CutRelay::Cut::close;
    QTest::newRow("reset") << CutRelay::Cut::reset;
    QTest::newRow("a gateway's 502") << CutRelay::Cut::badGateway;
    QTest::newRow("a gateway's 504") << CutRelay::Cut::gatewayTimeout;
}

void TestItemWrites::savedAgainAfterALostAnswer()
{
    QFETCH(CutRelay::Cut, cut);
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThrough(f, relay);
    QVERIFY(app);
    Item item;
    item.name = QStringLiteral("כריכה קשה");
    item.unitPrice = Decimal(80);
    int saved = 0;
    int ended = 0;
    const ChangeLog changes(*app);
    relay.cutNextWrite(cut, "/api/items");
    Async::waitFor(ItemWrites::save(*app, std::nullopt, item, [&saved] { ++saved; }, [&ended] { ++ended; }));
    QCOMPARE(ended, 1);
    QCOMPARE(saved, 0); // the sheet stays with its values
    QCOMPARE(toastText(*app), QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…"));
    QCOMPARE(changes.count(u"items"), 1);
    QCOMPARE(changes.seen.first().writer(), nullptr); // whatever shows the catalog reads it again

    Async::waitFor(ItemWrites::save(*app, std::nullopt, item, [&saved] { ++saved; }, [&ended] { ++ended; }));
    QCOMPARE(saved, 1);
    QCOMPARE(toastText(*app), QStringLiteral("הפריט נשמר"));
    const QList<Item> items = Async::waitFor(apiOf<ItemsApi>(*app).items());
    QCOMPARE(std::count_if(items.cbegin(), items.cend(), [&item](const Item &i) { return i.name == item.name; }), 1);
}

void TestItemWrites::editedAfterALostAnswer()
{
    QFETCH(CutRelay::Cut, cut);
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThrough(f, relay);
    QVERIFY(app);
    // One opening of the sheet: its saves share what the earlier ones left.
    const auto opening = std::make_shared<ItemWrites::Opening>();
    Item item;
    item.name = QStringLiteral("כריכה רכה");
    item.unitPrice = Decimal(80);
    int saved = 0;
    int ended = 0;
    relay.cutNextWrite(cut, "/api/items");
    Async::waitFor(ItemWrites::save(*app, std::nullopt, item, [&saved] { ++saved; }, [&ended] { ++ended; }, opening));
    QCOMPARE(ended, 1);
    QCOMPARE(saved, 0);
    QCOMPARE(toastText(*app), QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…"));

    item.unitPrice = Decimal(95);
    item.description = QStringLiteral("עד 40 עמודים");
    Async::waitFor(ItemWrites::save(*app, std::nullopt, item, [&saved] { ++saved; }, [&ended] { ++ended; }, opening));
    QCOMPARE(ended, 2);
    QCOMPARE(saved, 1);
    QCOMPARE(toastText(*app), QStringLiteral("הפריט נשמר"));
    const QList<Item> items = Async::waitFor(apiOf<ItemsApi>(*app).items());
    QList<Item> named;
    std::copy_if(items.cbegin(), items.cend(), std::back_inserter(named), [&item](const Item &i) { return i.name == item.name; });
    QCOMPARE(named.size(), 1);
    QCOMPARE(named.first().unitPrice, Decimal(95));
    QCOMPARE(named.first().description, item.description);
}

PELVO_TEST_GUILESS_MAIN(TestItemWrites)
#include "tst_itemwrites.moc"
