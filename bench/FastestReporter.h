#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The usual table, and for each benchmark function the fastest of its repeated
// runs (--benchmark_repetitions) in processor time of its one thread: others'
// work on a shared machine stretches the wall clock far more than that. A
// benchmark's own Finalize() prints its verdicts from fastest().
//
//     class Goals : public FastestReporter { void Finalize() override { … fastest("BM_X") … } };
class FastestReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            const double seconds = run.cpu_accumulated_time / double(run.iterations);
            auto [it, fresh] = times.emplace(run.run_name.function_name, seconds);
            if (!fresh)
                it->second = std::min(it->second, seconds);
        }
    }

protected:
    // Seconds per iteration; nothing when the function did not run.
    std::optional<double> fastest(const std::string &function) const
    {
        const auto it = times.find(function);
        return it == times.end() ? std::nullopt : std::optional<double>(it->second);
    }

private:
    std::map<std::string, double> times;
};
