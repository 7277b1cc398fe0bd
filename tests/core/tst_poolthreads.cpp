#include "Core/SchedAttr.h"
#include "Core/ThreadPool.h"
#include "tests/TestMain.h"

#include <QTest>
#include <QThreadPool>

#include <cstdint>
#include <sched.h>
#include <thread>

namespace {

// The calling thread's slice of a shared processor as the kernel tells it
// (sched_getattr(2)), in ns; 0 where the kernel tells none.
std::uint64_t ownSlice()
{
    SchedAttr attr;
    if (!attr.read() || attr.policy != SCHED_OTHER)
        return 0;
    return attr.runtime;
}

} // namespace

class tst_PoolThreads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A pool thread woken for a part or a job's end gets a shared processor
    // sooner than a thread left as the kernel made it: its slice is shorter.
    void poolThreadsTakeShorterSlices()
    {
        std::uint64_t usual = 0;
        std::thread([&usual] { usual = ownSlice(); }).join();
        if (usual == 0)
            QSKIP("the kernel tells no slice of its threads");
        QThreadPool::globalInstance()->waitForDone(); // its threads made again, as the kernel makes them
        for (int job = 0; job < 2; ++job) { // the first job of a thread and one after it
            auto reading = Async::runInPool([] { return ownSlice(); });
            const std::uint64_t pool = Async::waitFor(std::move(reading));
            const QByteArray told = QByteArray::number(qulonglong(pool)) + " ns against " + QByteArray::number(qulonglong(usual));
            QVERIFY2(pool > 0 && pool < usual, told.constData());
        }
    }
};

PELVO_TEST_GUILESS_MAIN(tst_PoolThreads)
#include "tst_poolthreads.moc"
