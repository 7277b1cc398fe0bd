// What keeps the open business fresh: the change mark and its loop, and the loops'
// life with the window and the phase.

#include "core/ui/WatchFixture.h"
#include "Core/ui/AppStores.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/FakeClock.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/ui/watch/ChangeWatch.h"

#include <QSignalSpy>

using namespace ModelTest;
using namespace std::chrono_literals;

// Drives an AppModel's change watch against a scripted server and checks when it asks for
// /api/changes, what it does with the mark it gets back and when its loops run. Each test builds
// its own Watched and needs start() to succeed before it uses the model. Checks answer
// asynchronously, so a test waits for freshBusy() to clear before it reads a result or starts a
// check that must not be skipped. The first four tests call freshCheck() by hand; the last lets
// the loops call it and moves time with a fake clock.
class TestAppModelWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the first test builds a model.
    void initTestCase() { useMemoryDefaults(); }

    void changeMark();
    void checksDoNotOverlap();
    void checkNeedsReadyBusiness();
    void answerOfLeftBusinessIsDropped();
    void loopsLiveWithActiveWindow();
};

void TestAppModelWatch::changeMark()
{
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    w.f.server.on("GET", "/api/changes", json(R"({"mark":"m1"})"));
    w.f.server.on("GET", "/api/documents", json(R"({"documents":[]})"));
    const ChangeLog changes(m);

    AppStores::of(m).changeWatch().freshCheck(true);
    // Not busy alone would also hold if no check had started, so the mark is awaited too.
    QVERIFY(until([&] { return !AppStores::of(m).changeWatch().freshBusy() && AppStores::of(m).changeWatch().freshMark(); }));
    QCOMPARE(AppStores::of(m).changeWatch().freshMark(), std::optional<QString>(QStringLiteral("m1")));
    QCOMPARE(AppStores::of(m).changeWatch().freshBiz(), std::optional<QString>(QStringLiteral("b1")));
    QCOMPARE(changes.total(), 0); // the first mark is only the reference

    AppStores::of(m).changeWatch().freshCheck(true);
    // The count of 2 proves that the second check really asked; the same mark then reports nothing
    // and does not read the business again.
    QVERIFY(until([&] { return w.f.count("GET", "/api/changes") == 2 && !AppStores::of(m).changeWatch().freshBusy(); }));
    QCOMPARE(changes.total(), 0);
    QCOMPARE(w.f.count("GET", "/api/business"), 0);

    Async::waitFor(w.f.api->client<DocsApi>().documents());
    // Without the entry here, its absence after the new mark would prove nothing.
    QVERIFY(w.f.http->cache().paths().contains(QStringLiteral("/api/documents")));
    w.f.server.on("GET", "/api/changes", json(R"({"mark":"m2"})"));
    w.f.server.on("GET", "/api/business", json(businessJson("b1", R"("tradeName":"חדש")")));
    // The mark goes from m1 to m2: one change of everything is reported, the business is read anew
    // and the cached documents answer is dropped.
    AppStores::of(m).changeWatch().freshCheck(true);
    QVERIFY(until([&] { return changes.everything() == 1 && !AppStores::of(m).changeWatch().freshBusy(); }));
    QCOMPARE(BusinessStore::of(m).business()->tradeName, QStringLiteral("חדש"));
    QVERIFY(!w.f.http->cache().paths().contains(QStringLiteral("/api/documents")));
}

void TestAppModelWatch::checksDoNotOverlap()
{
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    // The delay keeps the first check in flight while the second is called.
    w.f.server.on("GET", "/api/changes", json(R"({"mark":"m1"})").after(150));
    AppStores::of(m).changeWatch().freshCheck(true);
    AppStores::of(m).changeWatch().freshCheck(true);
    QVERIFY(AppStores::of(m).changeWatch().freshBusy());
    QVERIFY(until([&] { return !AppStores::of(m).changeWatch().freshBusy(); }));
    // Even a forced check is dropped while another is running.
    QCOMPARE(w.f.count("GET", "/api/changes"), 1);
    // Not forced and less than 3 s after the last: skipped.
    w.now += 2999;
    AppStores::of(m).changeWatch().freshCheck(false);
    QVERIFY(!AppStores::of(m).changeWatch().freshBusy());
    // 2999 + 1 = 3000 ms: a check is due at exactly 3 s, not only past it.
    w.now += 1;
    AppStores::of(m).changeWatch().freshCheck(false);
    QVERIFY(AppStores::of(m).changeWatch().freshBusy());
}

void TestAppModelWatch::checkNeedsReadyBusiness()
{
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    // Each half breaks one condition: first a business without the ready phase, then the ready
    // phase without a business.
    AppModelTest::setPhase(m, Phase::entering);
    AppStores::of(m).changeWatch().freshCheck(true);
    AppModelTest::setPhase(m, Phase::ready);
    AppModelTest::setBusiness(m, std::nullopt);
    AppStores::of(m).changeWatch().freshCheck(true);
    QCOMPARE(AppStores::of(m).changeWatch().freshAt(), 0.0);
    // Gives a request sent by mistake time to arrive before the count is read.
    settle();
    QCOMPARE(w.f.count("GET", "/api/changes"), 0);
}

void TestAppModelWatch::answerOfLeftBusinessIsDropped()
{
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    w.f.server.on("GET", "/api/changes", json(R"({"mark":"m9"})").after(150));
    AppStores::of(m).changeWatch().freshCheck(true);
    // The business changes from b1 to b2 while the answer for b1 is still on its way.
    AppModelTest::setBusiness(m, watchBusiness(QStringLiteral("b2")));
    QVERIFY(until([&] { return !AppStores::of(m).changeWatch().freshBusy(); }));
    // Mark m9 belongs to b1; kept, it would become the reference for b2.
    QCOMPARE(AppStores::of(m).changeWatch().freshMark(), std::nullopt);
    QCOMPARE(AppStores::of(m).changeWatch().freshBiz(), std::nullopt);
}

void TestAppModelWatch::loopsLiveWithActiveWindow()
{
    // Declared before the model's holder, so it is destroyed after it.
    FakeClock clock;
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    w.f.server.on("GET", "/api/changes", json(R"({"mark":"m1"})"));
    AppStores::of(m).changeWatch().setWindowActive(true);
    // The clock has not moved yet: the first round runs at once, not after a sleep.
    QVERIFY(until([&] { return w.f.count("GET", "/api/changes") == 1 && w.f.count("GET", "/api/expenses/mailbox") == 1
                               && w.f.count("GET", "/api/pelvo-notices") == 1; }));
    QVERIFY(until([&] { return !AppStores::of(m).changeWatch().freshBusy(); }));
    QVERIFY(until([&] { return clock.pendingCalls() == 2; })); // both loops asleep
    clock.advance(30000ms);
    QVERIFY(until([&] { return w.f.count("GET", "/api/changes") == 2; }));
    QVERIFY(until([&] { return !AppStores::of(m).changeWatch().freshBusy(); })); // else the next check is skipped
    // Advancing before both sleeps are registered would leave a loop sleeping past the step.
    QVERIFY(until([&] { return clock.pendingCalls() == 2; })); // the answer read and the loop asleep again
    clock.advance(30000ms);
    // Changes were asked at 0, 30 and 60 s, which makes three.
    QVERIFY(until([&] { return w.f.count("GET", "/api/changes") == 3 && w.f.count("GET", "/api/app/min-version") == 2; }));

    // The phase leaves ready: both loops end at their sleep.
    QVERIFY(until([&] { return clock.pendingCalls() == 2; }));
    AppModelTest::setPhase(m, Phase::entering);
    // Long enough for four more rounds of 30 s, had the loop gone on.
    clock.advance(120000ms);
    settle();
    QCOMPARE(w.f.count("GET", "/api/changes"), 3);
    QCOMPARE(w.f.count("GET", "/api/app/min-version"), 2);

    // Back in ready with the window active: they start again, the mailbox once more.
    AppModelTest::setPhase(m, Phase::ready);
    QVERIFY(until([&] { return w.f.count("GET", "/api/changes") == 4 && w.f.count("GET", "/api/expenses/mailbox") == 2; }));
    AppStores::of(m).changeWatch().setWindowActive(false);
    clock.advance(120000ms);
    settle();
    QCOMPARE(w.f.count("GET", "/api/changes"), 4);
}

PELVO_TEST_GUILESS_MAIN(TestAppModelWatch)
#include "tst_changewatch.moc"
