/*
 * Runs bodies one at a time: withLock() takes the lock through acquire(), awaits the body and
 * releases through unlockNext(), which resumes the first parked task or clears locked_.
 */
#include "Core/ui/editor/SaveMutex.h"

Task<void> SaveMutex::acquire()
{
    if (!locked_) {
        locked_ = true;
        co_return;
    }
    // Parked without a cancellation handler: a cancelled waiter keeps its place.
    co_await Async::withContinuation<void>([&](Continuation<void> c) { waiters.push_back(std::move(c)); });
    if (Async::isCancelled()) {
        unlockNext();
        throw CancelledError();
    }
}

Task<void> SaveMutex::withLock(std::function<Task<void>()> body)
{
    auto taking = acquire();
    co_await std::move(taking);
    std::exception_ptr failure;
    try {
        auto running = body();
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    unlockNext();
    if (failure)
        std::rethrow_exception(failure);
}

void SaveMutex::unlockNext()
{
    if (waiters.empty()) {
        locked_ = false;
        return;
    }
    // locked_ stays true across the hand-over. The waiter leaves the queue before it resumes,
    // since a cancelled one calls unlockNext() itself.
    Continuation<void> next = std::move(waiters.front());
    waiters.pop_front();
    next.resume();
}
