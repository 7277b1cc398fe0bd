#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The usual table, and for each benchmark function the median of its repeated
// runs (--benchmark_repetitions) in wall time per iteration: what the user
// waits for, the waiting and the other threads' work included. A processor time
// of the benchmark's thread alone leaves out the thread pool and every wait,
// and the best of several runs is a figure no user sees. A benchmark's own
// Finalize() prints its verdicts from median() (or, for a function run for
// several arguments, slowestCase()); TimeGoals.h does that for goals that are
// times.
//
//     class Goals : public MedianReporter { void Finalize() override { … median("BM_X") … } };
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    // Coloured on a terminal only, as the library's own reporter is: a run saved
    // to a file keeps its verdict lines free of escape codes.
    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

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
            // With UseManualTime() the library keeps the times the benchmark gave here.
            const double seconds = run.real_accumulated_time / double(run.iterations);
            times[run.run_name.function_name].push_back(seconds);
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += '/' + run.run_name.args;
            cases[run.run_name.function_name][name].push_back(seconds);
        }
    }

    // The middle one of the times (the mean of the middle two for an even count).
    static double medianOf(std::vector<double> seconds)
    {
        if (seconds.empty())
            return 0;
        std::sort(seconds.begin(), seconds.end());
        const size_t half = seconds.size() / 2;
        return seconds.size() % 2 ? seconds[half] : (seconds[half - 1] + seconds[half]) / 2;
    }

protected:
    // Wall seconds per iteration, the median of the function's runs (of all its
    // arguments together); nothing when the function did not run.
    std::optional<double> median(const std::string &function) const
    {
        const auto it = times.find(function);
        return it == times.end() ? std::nullopt : std::optional<double>(medianOf(it->second));
    }

    // For a function run for several arguments, its slowest argument's median
    // (for one, its median); nothing when the function did not run.
    std::optional<double> slowestCase(const std::string &function) const
    {
        const auto it = cases.find(function);
        if (it == cases.end())
            return std::nullopt;
        double slowest = 0;
        for (const auto &[name, seconds] : it->second)
            slowest = std::max(slowest, medianOf(seconds));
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
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, std::map<std::string, std::vector<double>>> cases;
    std::map<std::string, std::string> failures;
};
