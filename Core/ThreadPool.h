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
// its outcome is always answered. fn itself, with what it captured, is destroyed in
// the pool once it has run (or been passed over): a list it held last is not
// freed on the main thread when the task ends there.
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
        AsyncInternal::startInPool([done, work = std::move(work)]() mutable {
            const std::shared_ptr<F> held = std::move(work); // its one holder: freed as the job ends
            if (done.isSettled())
                return; // cancelled before it began
            try {
                if constexpr (std::is_void_v<R>) {
                    std::invoke(*held);
                    done.resume();
                } else {
                    done.resume(std::invoke(*held));
                }
            } catch (...) {
                done.fail(std::current_exception());
            }
        });
    });
}

// Hands value to the thread pool, to be destroyed there: for letting go of a large
// record (a page of thousands of rows) without holding the main thread for its
// freeing. Only when this is the last reference does the freeing itself move; a
// copy still held elsewhere keeps the data where it is. What is handed must be safe
// to destroy on another thread: no QObject, no pixmap, nothing whose destructor
// touches the main thread's objects; implicitly shared Qt values are (their counts
// are atomic). An empty optional is let go at once.
//
//   std::optional<Page> old = page_; // shares the rows
//   assign(page_, std::move(fresh), &Store::pageChanged); // the views take the new page
//   Async::releaseInPool(std::move(old)); // the old rows, if no one else holds them, go there
template<class T>
void releaseInPool(T value)
{
    if constexpr (requires { value.has_value(); }) {
        if (!value.has_value())
            return;
    }
    // A shared holder only because the pool's job is copyable; the job is its one
    // owner. Moved in, not copied: a share left here would go when this returns,
    // and when the job has run by then (it may start at once, on this processor),
    // the freeing would be this thread's after all.
    auto held = std::make_shared<T>(std::move(value));
    AsyncInternal::startInPool([held = std::move(held)]() mutable { held.reset(); });
}

// Makes Index(list) and its prepare(arg) in the pool and hands it to take() on the
// main thread, for what a long list keeps of its records made off the main thread;
// what take() leaves of it (all of it, for an index made from a list replaced since)
// is freed in the pool.
//
//   tasks.start("kept", [this, list = rows, day = today()]() mutable { // the list handed on, freed in the pool
//       return Async::preparedInPool<RowsIndex>(std::move(list), day, [this](RowsIndex &made) { kept.adopt(std::move(made)); });
//   });
template<class Index, class List, class Arg, class Take>
Task<void> preparedInPool(List list, Arg arg, Take take)
{
    auto making = runInPool([list = std::move(list), arg = std::move(arg)] {
        Index made(list);
        made.prepare(arg);
        return made;
    });
    Index made = co_await std::move(making);
    take(made);
    releaseInPool(std::move(made));
}

} // namespace Async
