#pragma once

#include "Core/data/DataLayer.h"

#include "Core/Json.h"
#include "Core/Task.h"
#include "Core/data/AnswerDecode.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// The outcome of one read in flight, shared by the read that sends the request
// (the leader) and every identical read that joined it (the waiters). The leader
// completes it once, with the answer or its error; a waiter whose own task is
// cancelled stops waiting alone, leaving the leader and the others untouched.
// Main thread only.
class HttpPending
{
public:
    // The leader's answer, or its error; CancelledError for this waiter alone when
    // its task is cancelled first. At once when the outcome is already known.
    static Task<JObj> value(std::shared_ptr<HttpPending> pending);

    // The leader's task was cancelled: `abort` stops its request once no waiter
    // is left (at once when none is). Dropped when the outcome comes.
    void abandon(std::function<void()> abort);

    // Resumes every waiter with the outcome; only the first call counts.
    // bytes: the size of the answer's body, for the waiters that decode it.
    void complete(const JObj &answer, qsizetype bytes = 0);
    void fail(std::exception_ptr error);

    // The record the leader decoded with the parse, by its decoder's key (a
    // decoding function's address), kept before complete(): a waiter that reads
    // with the same function takes that very record instead of decoding the
    // shared answer again. Nothing for another key or none kept.
    void keepRecord(const void *key, AnswerDecode::Record record);
    std::optional<AnswerDecode::Record> recordFor(const void *key) const;

    bool isCompleted() const { return answer.has_value() || error != nullptr; }
    int waiting() const { return int(waiters.size()); }
    qsizetype bytes() const { return size; }

private:
    void wait(quint64 number, const Continuation<JObj> &waiter);
    void cancel(quint64 number);
    void settle(std::optional<JObj> value, std::exception_ptr failure);

    std::optional<JObj> answer;
    qsizetype size = 0;
    const void *recordKey = nullptr;
    AnswerDecode::Record record;
    std::exception_ptr error;
    std::map<quint64, Continuation<JObj>> waiters;
    quint64 lastId = 0;
    std::function<void()> abort;
};
