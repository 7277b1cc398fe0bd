// The catalog's model over real sockets, from a large remembered catalog: drawn
// once it is decoded in the pool, never on the event loop, the fresh read that
// was asked for meanwhile sent after it and shown over it, a model that goes
// while it is decoded, one that goes with its catalog, the catalog read again
// and replaced.

#include "Core/ui/items/ItemsIndex.h"
#include "Core/ui/items/ItemsModel.h"
#include "tests/TestMain.h"
#include "tests/core/ui/LargeLists.h"
#include "tests/core/ui/ModelFixture.h"

#include <QPointer>
#include <QSignalSpy>

using namespace HomeModelTest;

namespace {

constexpr int COUNT = 6000;

// A ready business whose catalog of COUNT items a first model has read: the
// transport remembers it.
struct RememberedCatalog
{
    Fixture f;
    ModelPtr<ItemsModel> first;

    bool start()
    {
        if (!readyModel(f, {}))
            return false;
        const QByteArray answer = manyItems(COUNT);
        if (!decodedInPool(answer))
            return false;
        f.server.on("GET", "/api/items", json(answer));
        first.reset(new ItemsModel(*f.model));
        first->load();
        return until([&] { return first->items() && first->items()->size() == COUNT; }) && f.server.waitForIdle();
    }

    int reads() const { return f.count("GET", "/api/items"); }
};

} // namespace

class TestItemsModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void largeRememberedCatalog();
    void goneWhileDecoded();
    void goneCatalogFreedInPool();
    void readAgainKeepsTheHeldCatalog();
    void replacedCatalogFreedInPool();
};

void TestItemsModel::largeRememberedCatalog()
{
    RememberedCatalog c;
    QVERIFY(c.start());
    c.f.server.queue("GET", "/api/items", {json(R"({"items":[{"id":"fresh","name":"ייעוץ"}]})")});
    PoolHold hold;
    QVERIFY(hold.started());
    ModelPtr<ItemsModel> m(new ItemsModel(*c.f.model));
    QVERIFY(!m->items()); // not decoded on the event loop
    QList<int> shown;
    connect(m.get(), &ItemsModel::itemsChanged, this, [&] { shown.append(m->items() ? int(m->items()->size()) : -1); });
    m->load(); // waits for the remembered catalog
    QVERIFY(c.f.server.waitForIdle());
    QCOMPARE(c.reads(), 1);
    hold.release();
    QVERIFY(until([&] { return shown.size() == 2; }));
    QCOMPARE(shown, (QList<int>{COUNT, 1})); // the remembered catalog, then the fresh one over it
    QCOMPARE(m->items()->first().id, QStringLiteral("fresh"));
    QCOMPARE(c.reads(), 2);
}

void TestItemsModel::goneWhileDecoded()
{
    RememberedCatalog c;
    QVERIFY(c.start());
    PoolHold hold;
    QVERIFY(hold.started());
    ModelPtr<ItemsModel> m(new ItemsModel(*c.f.model));
    m->load();
    m.reset(); // its scope cancels the recall and the load waiting for it
    hold.release();
    QVERIFY(until([] { return Async::jobsInPool() == 0; }));
    Async::drain();
    QVERIFY(c.f.server.waitForIdle());
    QCOMPARE(c.reads(), 1);
}

// A model that goes lets its catalog of thousands go in the thread pool, never
// freeing it on the main thread: while the pool is held, the items are still
// held there, and they go once it runs.
void TestItemsModel::goneCatalogFreedInPool()
{
    RememberedCatalog c;
    QVERIFY(c.start());
    QVERIFY(until([&] { return Async::jobsInPool() == 0 && c.first->index()->textsMade(); }));
    const QList<Item> held = *c.first->items();
    QVERIFY(!held.isDetached());
    PoolHold hold;
    QVERIFY(hold.started());
    const QPointer<ItemsModel> gone(c.first.get());
    c.first.reset();
    QVERIFY(until([&] { return gone.isNull(); }));
    QVERIFY(!held.isDetached()); // not freed here
    hold.release();
    QVERIFY(until([&] { return held.isDetached(); }));
}

// The same catalog read again leaves the one held in place, with the index the
// pool made of it: the page's rows and a search keep reading what is made.
void TestItemsModel::readAgainKeepsTheHeldCatalog()
{
    RememberedCatalog c;
    QVERIFY(c.start());
    QVERIFY(until([&] { return Async::jobsInPool() == 0 && c.first->index()->textsMade(); }));
    const Item *held = c.first->items()->constData();
    const std::shared_ptr<ItemsIndex> index = c.first->index();
    QSignalSpy changed(c.first.get(), &ItemsModel::itemsChanged);
    c.first->load();
    QVERIFY(until([&] { return c.reads() == 2 && c.first->taskScope().running() == 0; }));
    QCOMPARE(c.first->items()->size(), COUNT);
    QCOMPARE(c.first->items()->constData(), held);
    QCOMPARE(c.first->index(), index);
    QVERIFY(c.first->index()->textsMade());
    QCOMPARE(changed.count(), 0);
}

// A catalog replaced by another is let go in the thread pool, with its index:
// while the pool is held, its items are still held there, and they go once it
// runs.
void TestItemsModel::replacedCatalogFreedInPool()
{
    RememberedCatalog c;
    QVERIFY(c.start());
    QVERIFY(until([&] { return Async::jobsInPool() == 0 && c.first->index()->textsMade(); }));
    const QList<Item> held = *c.first->items();
    c.f.server.queue("GET", "/api/items", {json(R"({"items":[{"id":"fresh","name":"ייעוץ"}]})")});
    PoolHold hold;
    QVERIFY(hold.started());
    c.first->load();
    QVERIFY(until([&] { return c.first->items()->size() == 1; }));
    QVERIFY(!held.isDetached()); // not freed here
    hold.release();
    QVERIFY(until([&] { return held.isDetached(); }));
}

PELVO_TEST_GUILESS_MAIN(TestItemsModel)
#include "tst_itemsmodel.moc"
