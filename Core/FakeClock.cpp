/*
 * Pending calls sit in an unsorted vector, and advance() searches it afresh for the earliest one
 * on every round, because a call it runs, or a task that call wakes, may add or cancel others.
 */
#include "Core/FakeClock.h"

#include <algorithm>

FakeClock::FakeClock() : previous_(Clock::setCurrent(this)) {}

FakeClock::~FakeClock()
{
    Clock::setCurrent(previous_);
}

quint64 FakeClock::callAfter(Duration delay, std::function<void()> fn)
{
    const quint64 id = ++lastId_;
    // A negative delay counts as zero, so no call falls due before now_.
    calls_.push_back({now_ + std::max(delay, Duration::zero()), id, std::move(fn)});
    return id;
}

void FakeClock::cancelCall(quint64 id)
{
    std::erase_if(calls_, [id](const Call &call) { return call.id == id; });
}

bool FakeClock::dueIn(Duration in) const
{
    return std::any_of(calls_.begin(), calls_.end(), [this, in](const Call &call) { return call.due == now_ + in; });
}

void FakeClock::advance(Duration by)
{
    const Duration until = now_ + std::max(by, Duration::zero());
    for (;;) {
        Async::drain();
        auto next = std::min_element(calls_.begin(), calls_.end(),
                                     [](const Call &a, const Call &b) {
                                         return a.due != b.due ? a.due < b.due : a.id < b.id;
                                     });
        if (next == calls_.end() || next->due > until)
            break;
        now_ = std::max(now_, next->due);
        // Moved out and erased before it runs: fn may use callAfter() or cancelCall(), which
        // change calls_ and would leave next dangling.
        auto fn = std::move(next->fn);
        calls_.erase(next);
        fn();
    }
    now_ = until;
    Async::drain();
}
