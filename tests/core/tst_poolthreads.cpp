#include "Core/ThreadPool.h"
#include "tests/TestMain.h"

#include <QTest>
#include <QThreadPool>

#include <cstdint>
#include <sched.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// The calling thread's slice of a shared processor as the kernel tells it
// (sched_getattr(2)), in ns; 0 where the kernel tells none.
std::uint64_t ownSlice()
{
    struct
    {
        std::uint32_t size = 48;
        std::uint32_t policy = 0;
        std::uint64_t flags = 0;
        std::int32_t nice = 0;
        std::uint32_t priority = 0;
        std::uint64_t runtime = 0;
        std::uint64_t deadline = 0;
        std::uint64_t period = 0;
    } attr;
    if (syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0 || attr.policy != SCHED_OTHER)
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
