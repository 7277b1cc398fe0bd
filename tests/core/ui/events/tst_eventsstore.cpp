// The events store's fields: a write equal by value to what it holds signals nothing.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "tests/TestMain.h"

#include "Core/ui/events/EventsStore.h"

#include <QSignalSpy>

using namespace ModelTest;

class TestEventsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void equalEventsAreSilent();
};

void TestEventsStore::equalEventsAreSilent()
{
    Fixture f;
    QVERIFY(f.start());
    EventsStore &store = AppStores::of(f.make()).events();
    QSignalSpy events(&store, &EventsStore::eventsChanged);
    QSignalSpy offer(&store, &EventsStore::eventOfferChanged);

    store.setEvents(std::nullopt);
    store.setEventOffer(std::nullopt);
    QCOMPARE(events.size(), 0);
    QCOMPARE(offer.size(), 0);

    EventsPage page;
    page.on = true;
    page.summary.totalBooked = Decimal::strict(u"24000").value();
    EventRow one;
    one.id = QStringLiteral("e1");
    EventRow two;
    two.id = QStringLiteral("e2");
    page.events = {one, two};
    store.setEvents(page);
    QCOMPARE(events.size(), 1);
    // Equal by value: the same total written with places is the same page.
    EventsPage same = page;
    same.summary.totalBooked = Decimal::strict(u"24000.00").value();
    store.setEvents(same);
    QCOMPARE(events.size(), 1);
    // The same bookings in another order are another page.
    EventsPage swapped = page;
    swapped.events = {two, one};
    store.setEvents(swapped);
    QCOMPARE(events.size(), 2);
    store.setEvents(std::nullopt);
    QCOMPARE(events.size(), 3);

    const EventOffer o{QStringLiteral("c1"), QStringLiteral("דנה"), 3, QStringLiteral("invoices")};
    store.setEventOffer(o);
    store.setEventOffer(o);
    QCOMPARE(offer.size(), 1);
    EventOffer more = o;
    more.docs = 4;
    store.setEventOffer(more);
    QCOMPARE(offer.size(), 2);
}

PELVO_TEST_GUILESS_MAIN(TestEventsStore)
#include "tst_eventsstore.moc"
