/*
 * Parks each waiter in a map under its own number, and settle() empties that map with either an
 * answer or an error. value() goes through wait(), which parks or answers at once, then ties the
 * task's cancellation to cancel() by that number. A stored `abort` runs only while no outcome has
 * come and the map is empty.
 */
#include "Core/data/HttpPending.h"

Task<JObj> HttpPending::value(std::shared_ptr<HttpPending> pending)
{
    const quint64 number = ++pending->lastId;
    CancelRegistration stop;
    JObj result = co_await Async::withContinuation<JObj>([&](Continuation<JObj> waiter) {
        pending->wait(number, waiter);
        // Registered after wait(): when the task is cancelled already, wait() has
        // answered the waiter and this finds nothing left to cancel.
        stop = Async::onCancel([pending, number] { pending->cancel(number); });
    });
    co_return result;
}

void HttpPending::wait(quint64 number, const Continuation<JObj> &waiter)
{
    if (answer) {
        waiter.resume(*answer);
    } else if (error) {
        waiter.fail(error);
    } else if (Async::isCancelled()) {
        waiter.cancel();
    } else {
        waiters.emplace(number, waiter);
    }
}

void HttpPending::cancel(quint64 number)
{
    const auto found = waiters.find(number);
    // Nothing is parked under this number when settle() has taken the waiter or wait() never
    // stored it; `abort` then stays untouched.
    if (found == waiters.end())
        return;
    const Continuation<JObj> waiter = found->second;
    waiters.erase(found);
    waiter.cancel();
    // With two waiters, the first cancellation leaves one and the request goes on; the second runs
    // `abort`, emptied beforehand so that it cannot run twice.
    if (waiters.empty() && abort)
        std::exchange(abort, {})();
}

void HttpPending::abandon(std::function<void()> stop)
{
    if (isCompleted())
        return;
    abort = std::move(stop);
    if (waiters.empty())
        std::exchange(abort, {})();
}

void HttpPending::complete(const JObj &value, qsizetype bytes)
{
    if (!isCompleted())
        size = bytes;
    settle(value, nullptr);
}

void HttpPending::keepRecord(const void *key, AnswerDecode::Record made)
{
    if (!key || !made.made())
        return;
    recordKey = key;
    record = std::move(made);
}

std::optional<AnswerDecode::Record> HttpPending::recordFor(const void *key) const
{
    // recordKey starts null, so without the first test a null key would match a record never kept.
    if (!key || key != recordKey)
        return std::nullopt;
    return record;
}

void HttpPending::fail(std::exception_ptr failure)
{
    settle(std::nullopt, std::move(failure));
}

void HttpPending::settle(std::optional<JObj> value, std::exception_ptr failure)
{
    if (isCompleted())
        return;
    answer = std::move(value);
    error = std::move(failure);
    abort = {};
    // The map is emptied before anyone is resumed, so a cancel() arriving meanwhile cannot disturb
    // this loop.
    const auto taken = std::exchange(waiters, {});
    for (const auto &[number, waiter] : taken) {
        if (answer)
            waiter.resume(*answer);
        else
            waiter.fail(error);
    }
}
