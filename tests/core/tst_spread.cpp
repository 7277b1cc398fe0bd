#include "Core/Spread.h"
#include "tests/TestMain.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <sched.h>
#include <unistd.h>
#include <vector>

namespace {

cpu_set_t onlyProcessor(int cpu)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    return one;
}

cpu_set_t thisThreadsProcessors()
{
    cpu_set_t own;
    CPU_ZERO(&own);
    sched_getaffinity(0, sizeof own, &own);
    return own;
}

// Runs job() once on each of the pool's threads, all of them held until each has
// run it, and answers whether all ran before the deadline.
bool onEachPoolThread(const std::function<void()> &job)
{
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    auto started = std::make_shared<QSemaphore>();
    auto go = std::make_shared<QSemaphore>();
    auto ended = std::make_shared<QSemaphore>();
    for (int i = 0; i < threads; ++i) {
        QThreadPool::globalInstance()->start([job, started, go, ended] {
            job();
            started->release();
            go->tryAcquire(1, 10000);
            ended->release();
        });
    }
    const bool all = started->tryAcquire(threads, 10000);
    go->release(threads);
    return ended->tryAcquire(threads, 10000) && all;
}

} // namespace

class tst_Spread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pool's threads made again on the process's processors.
    void cleanup() { QThreadPool::globalInstance()->waitForDone(); }

    void partsRunApartWhereTheProcessMay_data()
    {
        QTest::addColumn<bool>("processOnOne");
        QTest::addColumn<bool>("apart");
        QTest::newRow("the process on several processors: the helper moves off the caller's") << false << true;
        QTest::newRow("the process on the caller's alone: the helper stays there") << true << false;
    }

    // Every thread of the pool may run only on the processor the caller runs on,
    // so the kernel wakes the helper there: it moves, for its parts, to one the
    // process may run on that the caller does not hold, and after them goes back
    // to its own.
    void partsRunApartWhereTheProcessMay()
    {
        QFETCH(bool, processOnOne);
        QFETCH(bool, apart);
        const cpu_set_t process = thisThreadsProcessors();
        if (CPU_COUNT(&process) < 2 || QThreadPool::globalInstance()->maxThreadCount() < 2)
            QSKIP("needs two processors and two pool threads");
        const int first = sched_getcpu();
        const cpu_set_t one = onlyProcessor(first);
        QThreadPool *pool = QThreadPool::globalInstance();
        pool->waitForDone(); // its threads made again, on the process's processors
        // The same threads to the end, for the last check to read the ones the
        // first held: none expires meanwhile (a thread made anew would take the
        // caller's processors; under a clock moved by a preloaded library the
        // pool's idle wait may end at once).
        const int expiry = pool->expiryTimeout();
        pool->setExpiryTimeout(-1);
        const auto expiring = qScopeGuard([pool, expiry] { pool->setExpiryTimeout(expiry); });
        QVERIFY(onEachPoolThread([one] { sched_setaffinity(0, sizeof one, &one); }));
        if (processOnOne)
            QVERIFY(sched_setaffinity(0, sizeof one, &one) == 0);
        const auto restore = qScopeGuard([process] { sched_setaffinity(0, sizeof process, &process); });

        struct Seen
        {
            std::atomic<int> cpu{-1};
            std::atomic<QThread *> thread{nullptr};
        };
        auto seen = std::make_shared<std::vector<Seen>>(2);
        auto inside = std::make_shared<std::atomic<int>>(0);
        auto ran = std::make_shared<QSemaphore>();
        QThreadPool::globalInstance()->start([seen, inside, ran] {
            const Spread::Allowed spread;
            Spread::run(2, [&](int part) {
                inside->fetch_add(1);
                // Both parts at once, so that each is where it runs while the other does.
                const QDeadlineTimer hang(10000);
                while (inside->load() < 2 && !hang.hasExpired())
                    sched_yield();
                (*seen)[size_t(part)].cpu = sched_getcpu();
                (*seen)[size_t(part)].thread = QThread::currentThread();
            });
            ran->release();
        });
        QVERIFY(ran->tryAcquire(1, 10000));
        QCOMPARE(inside->load(), 2);
        QVERIFY((*seen)[0].thread.load() != (*seen)[1].thread.load());
        QCOMPARE((*seen)[0].cpu.load() != (*seen)[1].cpu.load(), apart);

        // Every pool thread, the helper among them, on the processor it was given.
        std::atomic<int> elsewhere{0};
        QVERIFY(onEachPoolThread([&elsewhere, one] {
            const cpu_set_t own = thisThreadsProcessors();
            if (!CPU_EQUAL(&own, &one))
                elsewhere.fetch_add(1);
        }));
        QCOMPARE(elsewhere.load(), 0);
    }
};

PELVO_TEST_GUILESS_MAIN(tst_Spread)
#include "tst_spread.moc"
