#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The usual table, and for each benchmark function the fastest of its repeated
// runs (--benchmark_repetitions) in processor time of its one thread: others'
// work on a shared machine stretches the wall clock far more than that. A
// benchmark's own Finalize() prints its verdicts from fastest() (or, for a
// function run for several arguments, slowestCase()); TimeGoals.h does that for
// goals that are times.
//
//     class Goals : public FastestReporter { void Finalize() override { … fastest("BM_X") … } };
class FastestReporter : public benchmark::ConsoleReporter
{
public:
    // Coloured on a terminal only, as the library's own reporter is: a run saved
    // to a file keeps its verdict lines free of escape codes.
    FastestReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            if (run.error_occurred || run.iterations == 0) {
                failures.emplace(run.run_name.function_name, run.error_message);
                continue;
            }
            const double seconds = run.cpu_accumulated_time / double(run.iterations);
            keepFastest(times, run.run_name.function_name, seconds);
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += '/' + run.run_name.args;
            keepFastest(cases[run.run_name.function_name], name, seconds);
        }
    }

protected:
    // Seconds per iteration; nothing when the function did not run.
    std::optional<double> fastest(const std::string &function) const
    {
        const auto it = times.find(function);
        return it == times.end() ? std::nullopt : std::optional<double>(it->second);
    }

    // For a function run for several arguments, its slowest argument's fastest
    // repetition (for one, its fastest); nothing when the function did not run.
    std::optional<double> slowestCase(const std::string &function) const
    {
        const auto it = cases.find(function);
        if (it == cases.end())
            return std::nullopt;
        double slowest = 0;
        for (const auto &[name, seconds] : it->second)
            slowest = std::max(slowest, seconds);
        return slowest;
    }

    // Why a function, or one of its arguments, gave no time (it ended with an
    // error, e.g. no test server); nothing when every run gave one.
    std::optional<std::string> failure(const std::string &function) const
    {
        const auto it = failures.find(function);
        return it == failures.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

private:
    static void keepFastest(std::map<std::string, double> &into, const std::string &name, double seconds)
    {
        auto [it, fresh] = into.emplace(name, seconds);
        if (!fresh)
            it->second = std::min(it->second, seconds);
    }

    std::map<std::string, double> times;
    std::map<std::string, std::map<std::string, double>> cases;
    std::map<std::string, std::string> failures;
};
