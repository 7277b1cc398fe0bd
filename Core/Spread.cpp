#include "Core/Spread.h"

#include "Core/ThreadPool.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#if defined(Q_OS_LINUX)
#include <sched.h>
#include <unistd.h>
#endif

namespace {

thread_local bool spreading = false;

#if defined(Q_OS_LINUX)
// The processors the threads of one run hold. Beside other busy work no
// processor of the process is idle, and the kernel wakes a helper on its
// waker's, the caller's: the two then share one processor and what else runs
// there, while the process's other processor goes to its other work, and the
// balancer that would part them runs seldom on busy processors. So a helper
// that starts on a processor the run holds already moves, for the run, to one
// the process may run on that the run does not hold; it goes back to its own
// processors when it has done its parts.
class Places
{
public:
    Places()
    {
        CPU_ZERO(&held_);
        CPU_ZERO(&process_);
        if (sched_getaffinity(getpid(), sizeof process_, &process_) != 0)
            CPU_ZERO(&process_);
        hold(sched_getcpu());
    }

    // Called by a helper before its parts: the processors it may run on, when
    // it moved, to go back to after them.
    std::optional<cpu_set_t> moveApart()
    {
        const int cpu = sched_getcpu();
        cpu_set_t free;
        CPU_ZERO(&free);
        {
            std::lock_guard<std::mutex> locked(lock_);
            if (cpu < 0 || cpu >= CPU_SETSIZE || !CPU_ISSET(cpu, &held_)) {
                holdLocked(cpu);
                return std::nullopt;
            }
            for (int c = 0; c < CPU_SETSIZE; ++c) {
                if (CPU_ISSET(c, &process_) && !CPU_ISSET(c, &held_))
                    CPU_SET(c, &free);
            }
        }
        cpu_set_t own;
        if (CPU_COUNT(&free) == 0 || sched_getaffinity(0, sizeof own, &own) != 0
            || sched_setaffinity(0, sizeof free, &free) != 0)
            return std::nullopt;
        hold(sched_getcpu());
        return own;
    }

    static void back(const std::optional<cpu_set_t> &own)
    {
        if (own)
            sched_setaffinity(0, sizeof *own, &*own);
    }

private:
    void hold(int cpu)
    {
        std::lock_guard<std::mutex> locked(lock_);
        holdLocked(cpu);
    }
    void holdLocked(int cpu)
    {
        if (cpu >= 0 && cpu < CPU_SETSIZE)
            CPU_SET(cpu, &held_);
    }

    std::mutex lock_;
    cpu_set_t held_;
    cpu_set_t process_; // the main thread's, as the process was given
};
#endif

// The parts of one run: claimed in order by whoever comes first, the caller or
// a pool thread; the caller waits for the last one claimed by another thread.
struct Shared
{
    explicit Shared(int count, const std::function<void(int)> &part) : count(count), part(part) {}

    // A helper's work: moved apart from the run's other threads while it has
    // parts to run (a helper that finds none left runs none).
    void help()
    {
#if defined(Q_OS_LINUX)
        if (next.load() >= count)
            return;
        const std::optional<cpu_set_t> own = places.moveApart();
        work();
        Places::back(own);
#else
        work();
#endif
    }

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
#if defined(Q_OS_LINUX)
    Places places; // made by the caller, on its processor
#endif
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
        AsyncInternal::startInPool([shared] { shared->help(); });
    shared->work();
    std::unique_lock<std::mutex> locked(shared->lock);
    shared->allEnded.wait(locked, [&] { return shared->ended == count; });
}

} // namespace Spread
