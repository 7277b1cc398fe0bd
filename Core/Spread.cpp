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

// Parts per thread. A thread of a small machine is often busy with other work
// when a spread begins: with one part per thread the caller would finish its
// own and wait for the late one, slower than no spread at all. Smaller parts,
// claimed in order by whoever is free, leave the late thread at most one.
constexpr int PARTS_PER_THREAD = 4;

int threads()
{
    return std::max(1, QThreadPool::globalInstance()->maxThreadCount());
}

int parts(qsizetype units, qsizetype minPerPart)
{
    const int pool = threads();
    if (!spreading || pool < 2 || units < 2 * minPerPart)
        return 1;
    return int(std::min<qsizetype>(qsizetype(pool) * PARTS_PER_THREAD, units / minPerPart));
}

void run(int count, const std::function<void(int)> &part)
{
    if (count <= 1) {
        if (count == 1)
            part(0);
        return;
    }
    auto shared = std::make_shared<Shared>(count, part);
    // One helper per other thread at most: each claims parts until none is left.
    const int helpers = std::min(count, threads()) - 1;
    for (int i = 0; i < helpers; ++i)
        AsyncInternal::startInPool([shared] { shared->work(); });
    shared->work();
    std::unique_lock<std::mutex> locked(shared->lock);
    shared->allEnded.wait(locked, [&] { return shared->ended == count; });
}

} // namespace Spread
