#pragma once

#include "Core/Task.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

QT_BEGIN_NAMESPACE
class QObject;
QT_END_NAMESPACE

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
//   whenIdle(fn)     calls fn from the event loop once no task of the scope runs;
//   join()           runs the event loop until every task has run to its end: only for
//                    an explicit shutdown step and tests, NEVER from a destructor.
//
// Lifetime. No destructor runs the event loop: a widget tree being taken apart, or
// any other owner half gone, must not see a task's answer delivered under it. So the
// destructor closes the scope and lets go of its tasks, as release() does; it never
// waits. A cancelled task still runs to its end (a write's answer is awaited, a
// request may be answered first), and may touch its owner after its await. An owner
// is therefore kept in one of two forms:
//
// - It outlives its tasks. A model whose tasks use its members is held through
//   ModelPtr (below): when its holder goes, retire() cancels the tasks at once and
//   deletes the model from the event loop once the last has ended (at once when none
//   runs). Destroying such a scope with tasks still running is a fault: it is logged.
// - It guards itself. A view releases its scope in its destructor (release() says
//   that the tasks were let go on purpose), and each task checks a QPointer of the
//   view after every await, touching nothing of it once it is gone.
//
// What was let go (the tasks of released scopes, retired owners) is still counted
// until it ends: letGo() tells how much, whenNoneLetGo() tells when none is left,
// and drainLetGo() waits for it, for the explicit shutdown of what those tasks use
// (AppModel::shutdown(), test fixtures).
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
    TaskScope();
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

    // start(key, fn) on behalf of `context`, a sheet or view that waits on the task:
    // the slot is the context's own (`kind` and the context), so a newer start for
    // the same context replaces the older, and the context's going cancels the task,
    // so that nothing of its end reaches what went.
    //
    //     tasks.startFor("notes", sheet, [this] { return readNotes(); });
    template<class F>
    void startFor(std::string_view kind, const QObject *context, F fn)
    {
        const std::string key = slotFor(kind, context);
        start(key, std::move(fn));
        cancelWith(key, context);
    }

    // Keeps a task that was started elsewhere (cancelled at once when the scope is
    // closed, and counted all the same).
    void start(Task<void> task);

    // Whether the slot holds a task that has not yet run to its end.
    bool isRunning(std::string_view key) const;
    void cancel(std::string_view key);
    void cancelAll();

    void close();
    void release();
    bool isClosed() const { return closed_; }
    // true when every task ended within the time; a warning says how many did not.
    bool join(std::chrono::milliseconds timeout = std::chrono::seconds(30));

    // Calls fn once, from the event loop, as soon as no task of the scope runs (at the
    // next turn of the loop when none runs now). A later call replaces the earlier fn;
    // the scope's destruction drops it uncalled. fn may destroy the scope's owner.
    void whenIdle(std::function<void()> fn);

    // The tasks kept that have not yet run to their end.
    int running() const;

    // The tasks of released scopes and the retired owners that have not yet ended.
    static int letGo();
    // Calls fn once, from the event loop, as soon as nothing let go is left (at the
    // next turn of the loop when nothing is now).
    static void whenNoneLetGo(std::function<void()> fn);
    // Runs the event loop until nothing let go is left (true), or the time is up.
    static bool drainLetGo(std::chrono::milliseconds timeout = std::chrono::seconds(30));

private:
    struct Slot
    {
        std::string key;
        Task<void> task;
    };
    struct Watch; // shared with the done hooks of the scope's tasks

    static std::string slotFor(std::string_view kind, const QObject *context);
    void cancelWith(const std::string &key, const QObject *context);
    void keep(Task<void> task);
    void watch(Task<void> &task);
    static void report(Task<void> &task);
    Task<void> &slot(std::string_view key);
    void prune();

    std::vector<Slot> slots;
    std::vector<Task<void>> loose; // started without a key, or cancelled from a slot
    std::shared_ptr<Watch> watch_;
    bool closed_ = false;
    bool released_ = false;
};

// Lets go of an owner whose tasks (in `tasks`, a member of it) use it: the owner is
// taken from its parent and disconnected from every receiver of its signals, its
// scope is closed (its tasks cancelled), and it is deleted at once when no task
// runs, else from the event loop once the last one has ended. Never runs the event
// loop itself, so it is safe inside any destructor.
void retire(QObject *owner, TaskScope &tasks);

// The one owner of a model whose tasks use it (see TaskScope): holds it as a
// unique pointer would, and retires it (retire() above) where a plain pointer would
// delete it. A view holds its model this way, never as a QObject child, so that the
// view's going cannot delete a model that is still at work. M is a QObject made
// without a parent and gives its scope through taskScope().
//
//     ModelPtr<ExpensesModel> m;               // a member of the page
//     m(new ExpensesModel(app))                // in the page's constructor
//     m.reset(new ClientsFigures(app));        // the older one is retired
template<class M>
class ModelPtr
{
public:
    ModelPtr() = default;
    explicit ModelPtr(M *model) : model_(model) {}
    ModelPtr(ModelPtr &&other) noexcept : model_(std::exchange(other.model_, nullptr)) {}
    ModelPtr &operator=(ModelPtr &&other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.model_, nullptr));
        return *this;
    }
    ModelPtr(const ModelPtr &) = delete;
    ModelPtr &operator=(const ModelPtr &) = delete;
    ~ModelPtr() { reset(); }

    void reset(M *model = nullptr)
    {
        if (M *old = std::exchange(model_, model))
            retire(old, old->taskScope());
    }

    M *get() const { return model_; }
    M &operator*() const { return *model_; }
    M *operator->() const { return model_; }
    explicit operator bool() const { return model_ != nullptr; }

private:
    M *model_ = nullptr;
};
