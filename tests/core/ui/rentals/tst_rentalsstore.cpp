// The leases that screens of other areas show, against the demo: the client
// page's call reads the rentals page once while the area is on and no page is
// held, and nothing where the area is off; the leases and drafts of the last page
// taken stay known while the page is read again, whichever screen asked for it,
// and are let go in the pool once a new page or another business replaces them.

#include "core/ui/AppModelTestSupport.h"
#include "core/ui/LargeLists.h"
#include "Core/ThreadPool.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"

// Named one by one: the folder's files compile together.
using ModelTest::Fixture;
using ModelTest::holders;
using ModelTest::readyDemoIn;
using ModelTest::settle;
using ModelTest::until;
using ModelTest::useMemoryDefaults;

namespace {

// The landlord's store with its rentals page read, or null when it was not.
RentalsStore *landlordsPage(Fixture &f)
{
    AppModel *app = readyDemoIn(f, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
    if (!app)
        return nullptr;
    RentalsStore &store = AppStores::of(*app).rentals();
    store.loadRentals(true);
    return until([&] { return store.rentals().has_value(); }) ? &store : nullptr;
}

} // namespace

class TstRentalsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void shownLeasesReadOnce_data()
    {
        QTest::addColumn<QString>("business");
        QTest::addColumn<int>("reads");
        QTest::newRow("the area on") << QString::fromLatin1(DemoService::LANDLORD_BUSINESS) << 1;
        QTest::newRow("the area off") << QString::fromLatin1(DemoService::FIRST_BUSINESS) << 0;
    }

    void shownLeasesReadOnce()
    {
        QFETCH(QString, business);
        QFETCH(int, reads);
        Fixture f;
        AppModel *app = readyDemoIn(f, business);
        QVERIFY(app);
        RentalsStore &store = AppStores::of(*app).rentals();
        QVERIFY(!store.rentals());
        const int before = f.count("GET", "/api/rentals");
        store.leasesShown();
        QVERIFY(f.server.waitForIdle());
        QVERIFY(settle());
        QCOMPARE(store.rentals().has_value(), reads == 1);
        // Shown again with the page held: nothing more is read.
        store.leasesShown();
        QVERIFY(f.server.waitForIdle());
        QVERIFY(settle());
        QCOMPARE(f.count("GET", "/api/rentals") - before, reads);
    }

    void lastPageStaysKnown()
    {
        Fixture f;
        RentalsStore *read = landlordsPage(f);
        QVERIFY(read);
        RentalsStore &store = *read;
        const RentalsPage page = *store.rentals();
        QVERIFY(!page.rentals.isEmpty());
        // A write throws the page away to read it again: the leases stay known.
        store.setRentals(std::nullopt);
        QVERIFY(store.handOver().known);
        QCOMPARE(store.handOver().known->size(), page.rentals.size());
        QCOMPARE(store.handOver().known->first().id, page.rentals.first().id);
        QVERIFY(store.handOver().knownDrafts);
        QCOMPARE(store.handOver().knownDrafts->size(), page.drafts.size());
    }

    // The leases kept known after a write are the last page's whole list: the
    // page read next, or the business left, lets them go in the pool, never on
    // the main thread (thousands of leases take milliseconds to free).
    void knownLeasesGoInPool_data()
    {
        QTest::addColumn<bool>("leaving");
        QTest::newRow("the next page taken") << false;
        QTest::newRow("the business left") << true;
    }

    void knownLeasesGoInPool()
    {
        QFETCH(bool, leaving);
        Fixture f;
        RentalsStore *read = landlordsPage(f);
        QVERIFY(read);
        RentalsStore &store = *read;
        const QList<Rental> leases = store.rentals()->rentals;
        QVERIFY(!leases.isEmpty());
        RentalsPage next;
        next.rentals = {leases.first()}; // a list of its own, as a new answer's
        store.setRentals(std::nullopt);
        QVERIFY(until([] { return Async::jobsInPool() == 0; })); // the page's own share let go
        const int held = holders(leases);
        QVERIFY(held > 1); // this copy and the known leases

        ModelTest::PoolHold hold;
        QVERIFY(hold.started());
        if (leaving)
            store.forget();
        else
            store.setRentals(next);
        QVERIFY(leaving ? !store.handOver().known : store.handOver().known->size() == 1);
        QCOMPARE(holders(leases), held); // nothing let go on the main thread
        hold.release();
        QVERIFY(until([&] { return Async::jobsInPool() == 0 && holders(leases) == 1; }));
    }
};

PELVO_TEST_GUILESS_MAIN(TstRentalsStore)
#include "tst_rentalsstore.moc"
