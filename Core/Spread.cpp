#include "Core/Spread.h"

#include "Core/ThreadPool.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

thread_local bool spreading = false;

// The parts of one run: claimed in order by whoever comes first, the caller or
// a pool thread; the caller waits for the last one claimed by another thread.
struct Shared
{
    explicit Shared(int count, const std::function<void(int)> &part) : count(count), part(part) {}

    // Runs parts until none is left unclaimed.
    void work()
    {
        const bool was = spreading;
        spreading = false; // a part runs as it is
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            part(i);
            std::lock_guard<std::mutex> locked(lock);
            if (++ended == count)
                allEnded.notify_all();
        }
        spreading = was;
    }

    const int count;
    // Valid while the caller waits: a helper that starts after the last part was
    // claimed touches only `next`.
    const std::function<void(int)> &part;
    std::atomic<int> next{0};
    std::mutex lock;
    std::condition_variable allEnded;
    int ended = 0;
};

} // namespace

namespace Spread {

bool allowed()
{
    return spreading;
}

Allowed::Allowed() : was_(spreading)
{
    spreading = true;
}

Allowed::~Allowed()
{
    spreading = was_;
}

int parts(qsizetype units, qsizetype minPerPart)
{
    if (!spreading || units < 2 * minPerPart)
        return 1;
    const int threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    return int(std::min<qsizetype>(threads, units / minPerPart));
}

void run(int count, const std::function<void(int)> &part)
{
    if (count <= 1) {
        if (count == 1)
            part(0);
        return;
    }
    auto shared = std::make_shared<Shared>(count, part);
    for (int i = 1; i < count; ++i)
        AsyncInternal::startInPool([shared] { shared->work(); });
    shared->work();
    std::unique_lock<std::mutex> locked(shared->lock);
    shared->allEnded.wait(locked, [&] { return shared->ended == count; });
}

} // namespace Spread
