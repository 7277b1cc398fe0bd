#pragma once

#include "Core/Task.h"

#include <QStringList>

#include <vector>

// Shared by the task tests: a count of live coroutine frames, and a gate that tests
// open by hand.

// One in each test coroutine's frame: a count left above zero after a test means a
// frame was never freed.
struct Probe
{
    static inline int live = 0;
    Probe() { ++live; }
    ~Probe() { --live; }
    Probe(const Probe &) = delete;
    Probe &operator=(const Probe &) = delete;
};

// Passed by value into a coroutine, its copy lives exactly as long as the frame.
struct FrameMark
{
    static inline int live = 0;
    FrameMark() { ++live; }
    FrameMark(const FrameMark &) { ++live; }
    ~FrameMark() { --live; }
};

// Tasks wait at the gate until the test opens it. A waiter whose task is cancelled
// fails at once with CancelledError, unless it was asked to hold on.
class Gate
{
public:
    enum Mode { Cancellable, HoldOn };

    int waiting() const { return int(waiters.size()); }

    // Resumes every waiter with the value; answers how many were resumed.
    int open(int value)
    {
        int count = 0;
        for (const auto &waiter : std::exchange(waiters, {}))
            count += waiter.resume(value) ? 1 : 0;
        return count;
    }

    static Task<int> wait(Gate *gate, Mode mode = Cancellable)
    {
        Probe probe;
        CancelRegistration stop;
        const int value = co_await Async::withContinuation<int>([&](Continuation<int> c) {
            gate->waiters.push_back(c);
            if (mode == Cancellable)
                stop = Async::onCancel([c] { c.cancel(); });
        });
        co_return value;
    }

private:
    std::vector<Continuation<int>> waiters;
};

// Awaits another task and logs the outcome.
inline Task<int> relay(Task<int> inner, QStringList *log, QString name)
{
    Probe probe;
    try {
        const int value = co_await std::move(inner);
        log->append(name + QStringLiteral(":value:") + QString::number(value));
        co_return value;
    } catch (const CancelledError &) {
        log->append(name + QStringLiteral(":cancelled"));
        throw;
    }
}
