#pragma once

#include "Core/Clock.h"

#include <vector>

// A clock for tests: time stands still until the test moves it. It puts itself in
// place of the current clock when made and puts the previous one back when destroyed.
//
//   FakeClock clock;
//   auto task = someTaskThatSleeps();
//   clock.advance(std::chrono::seconds(5)); // everything due within 5 s has happened
class FakeClock final : public Clock
{
public:
    FakeClock();
    ~FakeClock() override;
    FakeClock(const FakeClock &) = delete;
    FakeClock &operator=(const FakeClock &) = delete;

    Duration now() const override { return now_; }
    quint64 callAfter(Duration delay, std::function<void()> fn) override;
    void cancelCall(quint64 id) override;

    // Moves time forward by the given amount. Calls fall due in the order of their time
    // (then of their making), each with now() at its own time; between them the tasks
    // they wake run (Async::drain), so a task that sleeps again within the span wakes
    // again within it. Ends with now() at the new time and no resumption pending.
    void advance(Duration by);

    // Calls made and not yet run.
    int pendingCalls() const { return int(calls_.size()); }
    // Whether a call made and not yet run falls due exactly `in` from now(): what a
    // test checks before it moves the clock for a wait the program sets only once it
    // has read an answer (tests/TestClock.h).
    bool dueIn(Duration in) const;

private:
    struct Call
    {
        Duration due;
        quint64 id;
        std::function<void()> fn;
    };

    Duration now_{0};
    quint64 lastId_ = 0;
    std::vector<Call> calls_;
    Clock *previous_;
};
