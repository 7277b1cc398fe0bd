#pragma once

#include "Core/Task.h"

#include <string>
#include <string_view>
#include <vector>

// The owner of a group of tasks: a store or a view keeps one and starts its work
// through it instead of keeping a task field per job.
//
//   start(fn)        starts fn() (which makes a Task<void>) apart from the caller and
//                    keeps it until it has run to its end;
//   start(key, fn)   the same in a named slot: a newer start of the key cancels the task
//                    the slot held (a newer load replaces the older one);
//   cancel(key)      cancels the slot's task; cancelAll() cancels every task;
//   close()          cancels every task and refuses new ones from then on;
//   release()        closes, and lets go of every task: each runs to its end on its own;
//   join()           runs the event loop until every task has run to its end.
//
// A cancelled task still runs to its end: a request it waits for may be answered
// first, and its frame may still use its owner. So the destructor closes the scope and
// joins it: when it returns, no task of the scope runs any more. An owner whose tasks
// use its other members closes its scope first thing in its own destructor.
//
// A view releases its scope in its destructor instead: the event loop must not run
// while a widget goes (it would delete the widget's siblings under it), so its tasks
// finish after it, as dropped tasks do, and guard it with QPointer.
//
// A failure other than cancellation is written to the log (as for Async::spawn), since
// no one awaits a task of the scope. Main thread only.
//
//     TaskScope tasks;
//     tasks.start("rentals", [this]() -> Task<void> { ... }); // replaces an older load
//     tasks.start([this, id] { return api.alertsSeen(id); });   // runs to its end
class TaskScope
{
public:
    TaskScope() = default;
    ~TaskScope();
    TaskScope(const TaskScope &) = delete;
    TaskScope &operator=(const TaskScope &) = delete;

    template<class F>
    void start(F fn)
    {
        if (closed_)
            return;
        keep(Async::startApart(std::move(fn)));
    }

    template<class F>
    void start(std::string_view key, F fn)
    {
        cancel(key);
        if (closed_)
            return;
        Task<void> task = Async::startApart(std::move(fn));
        if (task.isDone()) {
            report(task);
            return;
        }
        watch(task);
        slot(key) = std::move(task);
    }

    // Keeps a task that was started elsewhere (cancelled at once when the scope is
    // closed, and joined all the same).
    void start(Task<void> task);

    // Whether the slot holds a task that has not yet run to its end.
    bool isRunning(std::string_view key) const;
    void cancel(std::string_view key);
    void cancelAll();

    void close();
    void release();
    bool isClosed() const { return closed_; }
    void join();

    // The tasks kept that have not yet run to their end.
    int running() const;

private:
    struct Slot
    {
        std::string key;
        Task<void> task;
    };

    void keep(Task<void> task);
    void watch(Task<void> &task);
    static void report(Task<void> &task);
    Task<void> &slot(std::string_view key);
    void prune();

    std::vector<Slot> slots;
    std::vector<Task<void>> loose; // started without a key, or cancelled from a slot
    bool closed_ = false;
};
