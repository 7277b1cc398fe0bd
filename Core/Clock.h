#pragma once

#include "Core/Task.h"

#include <QtGlobal>

#include <chrono>
#include <functional>

// The time source of timed waits (Async::sleep). The program runs on the system clock,
// a monotonic clock driven by Qt timers; tests put a FakeClock in its place and move
// time forward themselves. Main thread only.
class Clock
{
public:
    using Duration = std::chrono::milliseconds;

    virtual ~Clock();

    // Time since the clock's own start; never goes back.
    virtual Duration now() const = 0;
    // Calls fn once, on the main thread, when delay has passed; answers an id for cancelCall.
    virtual quint64 callAfter(Duration delay, std::function<void()> fn) = 0;
    // Forgets a call that has not run yet; an id already run or unknown changes nothing.
    virtual void cancelCall(quint64 id) = 0;

    // The clock in use: the system clock unless a test has put another in its place.
    static Clock &current();
    // Puts a clock in place (nullptr: the system clock again); answers the previous one.
    static Clock *setCurrent(Clock *clock);
};

namespace Async {

// Waits for the delay on Clock::current(). Cancellable: a cancelled task stops waiting
// at once and fails with CancelledError, as does a task already cancelled. A delay of
// zero or less still goes once through the event loop.
Task<void> sleep(Clock::Duration delay);

} // namespace Async
