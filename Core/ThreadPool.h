#pragma once

#include "Core/Task.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace AsyncInternal {
void startInPool(std::function<void()> job);
}

namespace Async {

// How many jobs given to the pool have not ended yet (for tests that wait until the
// program's work comes to rest).
int jobsInPool();

// Runs fn() on Qt's global thread pool and answers its result (or its error) on the
// main thread: for parsing large answers, decoding images, making PDFs.
//
//   auto decode = Async::runInPool([bytes] { return QImage::fromData(bytes); });
//   QImage image = co_await std::move(decode); // not inline: see the g++ 12 rule in Task.h
//
// fn must own what it uses (capture by value): it runs on another thread, sees no
// task-local values and must not touch the main thread's objects. Cancellation, with
// OnCancel::Throw: a task cancelled before the work has begun never runs it; a task
// cancelled while it runs stops waiting at once with CancelledError, and the work's
// result is dropped when it ends. With OnCancel::KeepWaiting the work always runs and
// its outcome is always answered.
template<class F>
auto runInPool(F fn, OnCancel whenCancelled = OnCancel::Throw) -> Task<std::invoke_result_t<F &>>
{
    using R = std::invoke_result_t<F &>;
    if (whenCancelled == OnCancel::Throw)
        checkCancelled();
    auto work = std::make_shared<F>(std::move(fn));
    CancelRegistration stop;
    co_return co_await withContinuation<R>([&](Continuation<R> done) {
        if (whenCancelled == OnCancel::Throw)
            stop = onCancel([done] { done.cancel(); });
        AsyncInternal::startInPool([done, work] {
            if (done.isSettled())
                return; // cancelled before it began
            try {
                if constexpr (std::is_void_v<R>) {
                    std::invoke(*work);
                    done.resume();
                } else {
                    done.resume(std::invoke(*work));
                }
            } catch (...) {
                done.fail(std::current_exception());
            }
        });
    });
}

} // namespace Async
