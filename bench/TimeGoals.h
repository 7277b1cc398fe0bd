#pragma once

#include "MedianReporter.h"

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// The verdicts of a benchmark whose goals are times: after the usual table, one
// line a goal, the median repetition's wall time over the goal's time, e.g.
//
//     a keystroke in the search box over 10,000 documents / 16 ms frame: 0.42x (goal <= 1.0x: met)
//
// A function run for several arguments is judged by its slowest argument, so
// `what` names the cases ("…, the slowest of five queries"). A goal whose function
// (or one of its arguments) ended with an error is MISSED, with the error, rather
// than silent; one left out by --benchmark_filter prints nothing.
//
//     TimeGoals goals({{"BM_Search", "a keystroke in the search box"},
//                      {"BM_Pdf", "a summary of 20 pages drawn into a PDF", 0.100}});
//     benchmark::RunSpecifiedBenchmarks(&goals);
struct TimeGoal
{
    static constexpr double FRAME_SECONDS = 0.016;

    std::string function;
    std::string what;
    double seconds = FRAME_SECONDS;
};

class TimeGoals : public MedianReporter
{
public:
    TimeGoals(std::initializer_list<TimeGoal> goals) : goals(goals) {}

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const TimeGoal &goal : goals)
            judge(goal);
    }

private:
    void judge(const TimeGoal &goal) const
    {
        const std::string anchor = goal.seconds == TimeGoal::FRAME_SECONDS
                                       ? std::string("16 ms frame")
                                       : std::to_string(int(goal.seconds * 1000 + 0.5)) + " ms goal";
        if (const std::optional<std::string> why = failure(goal.function)) {
            std::printf("%s / %s: not measured, %s (goal <= 1.0x: MISSED)\n", goal.what.c_str(), anchor.c_str(),
                        why->c_str());
        } else if (const std::optional<double> seconds = slowestCase(goal.function)) {
            const double r = *seconds / goal.seconds;
            std::printf("%s / %s: %.2fx (goal <= 1.0x: %s)\n", goal.what.c_str(), anchor.c_str(), r,
                        r <= 1.0 ? "met" : "MISSED");
        }
    }

    std::vector<TimeGoal> goals;
};
