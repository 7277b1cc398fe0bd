#pragma once

#include "Core/Task.h"

#include <vector>

// A value produced once and awaited by any number of tasks: the answer of a prompt,
// the end of a save. Copies share one state (a reference object). Main thread only.
//
//   Deferred<bool> answer;
//   sheet->ask(answer);                       // the sheet calls answer.complete(true/false)
//   const bool accepted = co_await answer.get();
//
// Waiting is not cancellable: a task waiting in get() stays there until complete() is
// called, whatever happens to it meanwhile, so the producer completes on every path.
// Should every copy go without a completion (the waiters' own copies count), the
// waiters fail with std::logic_error instead of waiting for ever.
template<class T = void>
class Deferred
{
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    Deferred() : state_(std::make_shared<State>()) {}

    // Sets the value and resumes every waiter, in the order in which they began to wait,
    // through the event loop. True on the first call; false, changing nothing, later.
    template<class U = T>
        requires(!std::is_void_v<U>)
    bool complete(U value) const
    {
        return settle(Stored(std::move(value)));
    }
    template<class U = T>
        requires std::is_void_v<U>
    bool complete() const
    {
        return settle(Stored());
    }

    bool isCompleted() const { return state_->result.has_value(); }

    // The value: at once when completed, else once complete() has been called.
    Task<T> get() const { return wait(state_); }

private:
    struct State
    {
        std::optional<Stored> result;
        std::vector<Continuation<T>> waiters;
    };

    bool settle(Stored value) const
    {
        Q_ASSERT(AsyncInternal::onMainThread());
        if (state_->result)
            return false;
        state_->result.emplace(std::move(value));
        auto waiters = std::exchange(state_->waiters, {});
        for (const auto &waiter : waiters) {
            if constexpr (std::is_void_v<T>)
                waiter.resume();
            else
                waiter.resume(*state_->result);
        }
        return true;
    }

    // The waiting frame does not hold the state, so that dropping every Deferred
    // drops the continuations, which then fail their waiters.
    static Task<T> wait(std::shared_ptr<State> state)
    {
        Q_ASSERT(AsyncInternal::onMainThread());
        if (state->result) {
            if constexpr (std::is_void_v<T>)
                co_return;
            else
                co_return *state->result;
        }
        State *raw = state.get();
        state.reset();
        co_return co_await Async::withContinuation<T>(
            [&raw](Continuation<T> waiter) { raw->waiters.push_back(std::move(waiter)); });
    }

    std::shared_ptr<State> state_;
};
