#include "Core/ThreadPool.h"

#include <QThreadPool>

#include <atomic>

#if defined(Q_OS_LINUX)
#include "Core/SchedAttr.h"

#include <sched.h>
#endif

namespace {

// Jobs handed to the pool and not yet over: a job's own result reaches the main
// thread as a scheduled resumption before it counts down, so "nothing in the pool
// and nothing scheduled" means the work has come to rest.
std::atomic<int> inPool{0};

#if defined(Q_OS_LINUX)
// A pool thread's slice of a processor it shares, in ns: a part of a spread or
// a job's end that wakes it waits for the thread running there to use up its
// slice, and a busy neighbour's default slice (about 3 ms) is most of a frame.
// A shorter slice lets the kernel give it the processor when it wakes (its share
// of the processor stays as it was, only cut finer).
constexpr std::uint64_t SLICE_NS = 500000;
#endif

// A pool thread asks the kernel for short slices once, before its first job; a
// thread given another policy (idle, real-time) keeps it.
void shortSlices()
{
#if defined(Q_OS_LINUX)
    thread_local bool asked = false;
    if (asked)
        return;
    asked = true;
    SchedAttr attr;
    if (!attr.read() || attr.policy != SCHED_OTHER)
        return;
    attr.runtime = SLICE_NS;
    attr.write();
#endif
}

} // namespace

void AsyncInternal::startInPool(std::function<void()> job)
{
    inPool.fetch_add(1, std::memory_order_acq_rel);
    QThreadPool::globalInstance()->start([job = std::move(job)] {
        struct Ended
        {
            ~Ended() { inPool.fetch_sub(1, std::memory_order_acq_rel); }
        } ended;
        shortSlices();
        job();
    });
}

int Async::jobsInPool()
{
    return inPool.load(std::memory_order_acquire);
}
