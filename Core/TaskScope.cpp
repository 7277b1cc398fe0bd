#include "Core/TaskScope.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

TaskScope::~TaskScope()
{
    close();
    join();
}

void TaskScope::start(Task<void> task)
{
    if (!task.isValid())
        return;
    // Already running: a closed scope cancels it, yet join() still waits for it.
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
    core->setDoneHook([core] { AsyncInternal::reportUnseenFailure(core->error); });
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
        // Kept until it has run to its end, so that join() still waits for it.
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
    // Dropped handles: each frame frees itself once it has run to its end.
    slots.clear();
    loose.clear();
}

int TaskScope::running() const
{
    const auto live = [](const Task<void> &t) { return t.isValid() && !t.isDone(); };
    int count = int(std::count_if(loose.begin(), loose.end(), live));
    for (const Slot &s : slots)
        count += live(s.task) ? 1 : 0;
    return count;
}

void TaskScope::join()
{
    QDeadlineTimer deadline(30s);
    while (running() > 0 && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    Q_ASSERT_X(running() == 0, "TaskScope::join", "a task of the scope did not end");
    prune();
}

void TaskScope::prune()
{
    std::erase_if(loose, [](const Task<void> &t) { return t.isDone(); });
}
