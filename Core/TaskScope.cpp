#include "Core/TaskScope.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// What was let go and has not ended yet: tasks of released scopes, retired owners.
int letGoCount = 0;
// Who waits for none of it to be left (whenNoneLetGo).
std::vector<std::function<void()>> noneLetGoWaiters;

// Calls the waiters from the event loop once nothing let go is left: never from
// inside a task's end.
void lookAtLetGo()
{
    if (letGoCount > 0 || noneLetGoWaiters.empty())
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            if (letGoCount > 0)
                return;
            for (const std::function<void()> &fn : std::exchange(noneLetGoWaiters, {}))
                fn();
        },
        Qt::QueuedConnection);
}

} // namespace

struct TaskScope::Watch : std::enable_shared_from_this<Watch>
{
    explicit Watch(TaskScope *scope) : scope(scope) {}

    TaskScope *scope;      // null once the scope went
    std::function<void()> idle;
    bool posted = false;   // a look at the scope is queued
    bool released = false; // its tasks count as let go

    // One of the scope's tasks has run to its end (inside its final step). Its handle
    // goes from the event loop: a handle kept would keep the task's frame, and with
    // it what the task's callable holds (a model, a page's callback), until the
    // scope's next start, which may never come.
    void ended()
    {
        if (released) {
            --letGoCount;
            lookAtLetGo();
        }
        post();
    }

    // Looks from the event loop, never from inside a task's end or a caller.
    void post()
    {
        if (posted)
            return;
        posted = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self = weak_from_this()] {
                const std::shared_ptr<Watch> w = self.lock();
                if (!w)
                    return;
                w->posted = false;
                if (w->scope)
                    w->scope->prune();
                if (!w->scope || !w->idle || w->scope->running() > 0)
                    return;
                std::exchange(w->idle, {})(); // may destroy the scope
            },
            Qt::QueuedConnection);
    }
};

TaskScope::TaskScope() : watch_(std::make_shared<Watch>(this)) {}

TaskScope::~TaskScope()
{
    // A model's scope goes once its tasks have ended (retire()); a view's scope
    // was released on purpose. Anything else leaves tasks that may resume into an
    // owner that is gone.
    if (!released_ && running() > 0) {
        // The tests make it fatal: the task may resume into freed memory, which only
        // a sanitizer would otherwise catch, and only when the timing is unlucky.
        const char *said = "A task scope went with %d tasks running: its owner should be retired "
                           "(ModelPtr) or release its scope and guard itself";
        if (qEnvironmentVariableIsSet("PELVO_STRICT_TASKS"))
            qFatal(said, running());
        qWarning(said, running());
    }
    release();
    watch_->scope = nullptr;
    watch_->idle = {};
}

std::string TaskScope::slotFor(std::string_view kind, const QObject *context)
{
    return std::string(kind) + '@' + std::to_string(quintptr(context));
}

void TaskScope::cancelWith(const std::string &key, const QObject *context)
{
    // The scope may go first: the watch tells.
    QObject::connect(context, &QObject::destroyed, [w = std::weak_ptr<Watch>(watch_), key] {
        if (const std::shared_ptr<Watch> watch = w.lock(); watch && watch->scope)
            watch->scope->cancel(key);
    });
}

void TaskScope::start(Task<void> task)
{
    if (!task.isValid())
        return;
    // Already running: a closed scope cancels it, yet counts it until it ends.
    if (closed_)
        task.cancel();
    keep(std::move(task));
}

void TaskScope::keep(Task<void> task)
{
    if (task.isDone()) {
        report(task);
        return;
    }
    watch(task);
    prune();
    loose.push_back(std::move(task));
}

void TaskScope::watch(Task<void> &task)
{
    // Nobody awaits a task of the scope: its failure would go unseen.
    AsyncInternal::TaskCore *core = TaskAccess::core(task);
    core->setDoneHook([core, w = watch_] {
        AsyncInternal::reportUnseenFailure(core->error);
        w->ended();
    });
}

void TaskScope::report(Task<void> &task)
{
    AsyncInternal::reportUnseenFailure(TaskAccess::core(task)->error);
}

Task<void> &TaskScope::slot(std::string_view key)
{
    for (Slot &s : slots) {
        if (s.key == key)
            return s.task;
    }
    slots.push_back(Slot{std::string(key), Task<void>()});
    return slots.back().task;
}

bool TaskScope::isRunning(std::string_view key) const
{
    for (const Slot &s : slots) {
        if (s.key == key)
            return s.task.isValid() && !s.task.isDone();
    }
    return false;
}

void TaskScope::cancel(std::string_view key)
{
    for (Slot &s : slots) {
        if (s.key != key || !s.task.isValid())
            continue;
        // Kept until it has run to its end, so that it still counts as running.
        s.task.cancel();
        Task<void> retired = std::exchange(s.task, Task<void>());
        if (!retired.isDone()) {
            prune();
            loose.push_back(std::move(retired));
        }
        return;
    }
}

void TaskScope::cancelAll()
{
    for (Slot &s : slots)
        s.task.cancel();
    for (Task<void> &task : loose)
        task.cancel();
}

void TaskScope::close()
{
    closed_ = true;
    cancelAll();
}

void TaskScope::release()
{
    close();
    if (!released_) {
        released_ = true;
        watch_->released = true;
        letGoCount += running();
    }
    // Dropped handles: each frame frees itself once it has run to its end. A frame
    // freed here may free what its callable held, and that may start or cancel work
    // of this very scope: the lists are emptied before the handles go.
    std::vector<Slot> slotsLetGo = std::exchange(slots, {});
    std::vector<Task<void>> looseLetGo = std::exchange(loose, {});
}

int TaskScope::running() const
{
    const auto live = [](const Task<void> &t) { return t.isValid() && !t.isDone(); };
    int count = int(std::count_if(loose.begin(), loose.end(), live));
    for (const Slot &s : slots)
        count += live(s.task) ? 1 : 0;
    return count;
}

void TaskScope::whenIdle(std::function<void()> fn)
{
    watch_->idle = std::move(fn);
    if (watch_->idle && running() == 0)
        watch_->post();
}

namespace {

// Runs the event loop until done() holds or the deadline passes.
bool turnUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!done() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

} // namespace

bool TaskScope::join(std::chrono::milliseconds timeout)
{
    const bool ended = turnUntil([this] { return running() == 0; }, timeout);
    if (!ended)
        qWarning("A task scope was joined, and %d of its tasks did not end", running());
    prune();
    return ended;
}

int TaskScope::letGo()
{
    return letGoCount;
}

void TaskScope::whenNoneLetGo(std::function<void()> fn)
{
    noneLetGoWaiters.push_back(std::move(fn));
    lookAtLetGo();
}

bool TaskScope::drainLetGo(std::chrono::milliseconds timeout)
{
    const bool ended = turnUntil([] { return letGoCount == 0; }, timeout);
    if (!ended)
        qWarning("%d tasks or owners let go did not end", letGoCount);
    return ended;
}

void TaskScope::prune()
{
    // An ended task's frame goes with its handle, and with it what its callable held:
    // a model whose destructor may start or cancel work of this scope. So the handles
    // leave the lists first, and go once the lists are whole again.
    std::vector<Task<void>> ended;
    for (Task<void> &t : loose) {
        if (t.isDone())
            ended.push_back(std::move(t));
    }
    std::erase_if(loose, [](const Task<void> &t) { return !t.isValid(); });
    for (Slot &s : slots) {
        if (s.task.isValid() && s.task.isDone())
            ended.push_back(std::exchange(s.task, Task<void>()));
    }
    // A slot named for one owner (an editor's waiting save) is not kept once empty.
    std::erase_if(slots, [](const Slot &s) { return !s.task.isValid(); });
}

void retire(QObject *owner, TaskScope &tasks)
{
    // Nothing it does from here on reaches anyone; it starts nothing more.
    QObject::disconnect(owner, nullptr, nullptr, nullptr);
    owner->setParent(nullptr);
    tasks.close();
    if (tasks.running() == 0) {
        delete owner;
        return;
    }
    ++letGoCount;
    tasks.whenIdle([owner] {
        --letGoCount;
        delete owner;
        lookAtLetGo();
    });
}
