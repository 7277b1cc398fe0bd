#include "Core/ThreadPool.h"

#include <QThreadPool>

#include <atomic>

namespace {

// Jobs handed to the pool and not yet over: a job's own result reaches the main
// thread as a scheduled resumption before it counts down, so "nothing in the pool
// and nothing scheduled" means the work has come to rest.
std::atomic<int> inPool{0};

} // namespace

void AsyncInternal::startInPool(std::function<void()> job)
{
    inPool.fetch_add(1, std::memory_order_acq_rel);
    QThreadPool::globalInstance()->start([job = std::move(job)] {
        struct Ended
        {
            ~Ended() { inPool.fetch_sub(1, std::memory_order_acq_rel); }
        } ended;
        job();
    });
}

int Async::jobsInPool()
{
    return inPool.load(std::memory_order_acquire);
}
