#pragma once

#include "Core/Task.h"

#include <deque>
#include <functional>

// The first-in-first-out lock of one editor's saves. Not a thread lock: it lives on
// the main thread, and a task that finds it held is parked, not blocked.
//
//   Task<void> save = lock.withLock([this] { return sendAndApply(body); });
//
// The lock passes straight from its holder to the oldest waiter, so a task arriving
// in between queues behind. A waiter cancelled while parked keeps its place: when its
// turn comes it passes the lock on and fails with CancelledError without running its
// body. Main thread only.
class SaveMutex
{
public:
    SaveMutex() = default;
    SaveMutex(const SaveMutex &) = delete;
    SaveMutex &operator=(const SaveMutex &) = delete;

    // Runs body() (a Task<void>) while holding the lock; passes its failure on.
    Task<void> withLock(std::function<Task<void>()> body);
    // Releases the lock, or hands it to the oldest waiter.
    void unlockNext();

    bool locked() const { return locked_; }
    int waiting() const { return int(waiters.size()); }

private:
    Task<void> acquire();

    bool locked_ = false;
    std::deque<Continuation<void>> waiters;
};
