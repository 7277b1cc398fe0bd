#pragma once

#include "Core/Task.h"
#include "Core/ThreadPool.h"
#include "Core/data/AnswerDecode.h"

#include <QByteArray>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>

// A list from the server's answer to its first frame, as the user waits for it:
// the answer's bytes (the JSON text as the server sends it) go through the
// transport's own decode step (AnswerDecode, with the parse in the thread pool
// for a large answer, at once for a small one, as Http does), then the list's
// record is shown and painted. Each iteration's wall time is its time; beside
// it the longest stretch the main thread was busy on the way (before the pool's
// work, and from its record to the painted frame), which is what a user feels
// as a stalled window. The best of each over the run, in seconds, is kept
// under the key given for the verdicts.
struct AnswerFrameBest
{
    double total = std::numeric_limits<double>::infinity();
    double gui = std::numeric_limits<double>::infinity();
    qsizetype rows = 0;
};

inline std::map<std::string, AnswerFrameBest> &answerFrameBest()
{
    static std::map<std::string, AnswerFrameBest> best;
    return best;
}

// show(record) builds the list from the record and paints its first frame,
// answering how many rows it shows; `after` runs untimed after each iteration
// (closing the page and what the event loop does then). Register the benchmark
// with ->UseManualTime().
template<class Decode, class Show, class After>
void answerToFrame(benchmark::State &state, const std::string &key, const QByteArray &answer, Decode decode, Show show,
                   After after)
{
    using Record = AnswerDecode::RecordOf<Decode>;
    using Clock = std::chrono::steady_clock;
    const AnswerDecode::Decoder decoder = AnswerDecode::erased(decode);
    AnswerFrameBest &best = answerFrameBest()[key];
    double guiSum = 0;
    double poolSum = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        double before = 0;
        Clock::time_point resumed;
        AnswerDecode::Record record;
        if (answer.size() >= AnswerDecode::POOL_BYTES) {
            auto decoding = AnswerDecode::inPool(answer, 200, decoder);
            before = std::chrono::duration<double>(Clock::now() - start).count();
            AnswerDecode::Outcome outcome = Async::waitFor(std::move(decoding));
            resumed = Clock::now();
            record = std::move(outcome.record);
        } else {
            resumed = start;
            record = AnswerDecode::run(answer, 200, decoder).record;
        }
        const qsizetype rows = show(AnswerDecode::take<Record>(record));
        const Clock::time_point painted = Clock::now();
        const double total = std::chrono::duration<double>(painted - start).count();
        const double gui = std::max(before, std::chrono::duration<double>(painted - resumed).count());
        state.SetIterationTime(total);
        guiSum += gui;
        poolSum += std::chrono::duration<double>(resumed - start).count();
        best.total = std::min(best.total, total);
        best.gui = std::min(best.gui, gui);
        best.rows = rows;
        after();
        // What the iteration left to the pool (a replaced page is freed there)
        // ends before the next one's answer is decoded there. Not by the pool's
        // waitForDone(), which also ends its threads: the program's pool keeps them.
        while (Async::jobsInPool() > 0)
            QThread::msleep(1);
    }
    if (state.iterations() > 0) {
        state.counters["gui_ms"] = 1000 * guiSum / double(state.iterations());
        // Until the record came back from the pool: the parse and the decoding.
        state.counters["pool_ms"] = 1000 * poolSum / double(state.iterations());
    }
    state.counters["rows"] = double(best.rows);
}

// "<what> from the answer to its first frame / 16 ms frame: 0.80x (goal <= 1.0x: met); the longest stretch of
// the main thread's work on the way 0.50x (goal <= 1.0x: met)"
inline void printAnswerVerdict(const char *what, const std::string &key, double goalSeconds = 0.016)
{
    const auto found = answerFrameBest().find(key);
    if (found == answerFrameBest().end() || !std::isfinite(found->second.total))
        return;
    const double total = found->second.total / goalSeconds;
    const double gui = found->second.gui / goalSeconds;
    std::printf("%s from the answer to its first frame / 16 ms frame: %.2fx (goal <= 1.0x: %s); the longest stretch of "
                "the main thread's work on the way %.2fx (goal <= 1.0x: %s)\n",
                what, total, total <= 1.0 ? "met" : "MISSED", gui, gui <= 1.0 ? "met" : "MISSED");
}
