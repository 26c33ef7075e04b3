#pragma once

#include "Interleaved.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// The console report, with each benchmark's time over its baseline's: the
// baseline is the benchmark named to the reporter, or else the first one
// reported. A benchmark with arguments is held against the baseline's run
// with the same arguments when there is one (a sort of 10,000 parties
// against the bare sort of 10,000), else against the baseline's first run.
// With repetitions the "min" statistic is compared (see withMinimum): on a
// busy machine the quickest round is the one least disturbed by others.
// The ratios come at the end, once every run is in: with the repetitions
// interleaved (see runBenchmarksWithRatios) the baseline is not always the
// first to finish.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::string baseline = {})
        : m_baseline(std::move(baseline))
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool repeated = run.repetitions > 1;
            if (run.error_occurred
                || (repeated ? run.aggregate_name != "min" : run.run_type != Run::RT_Iteration))
                continue;
            if (m_baseline.empty())
                m_baseline = run.run_name.function_name;
            m_runs.push_back({ run.run_name.function_name, run.run_name.args, run.GetAdjustedRealTime(),
                run.GetAdjustedCPUTime() });
        }
    }

    void Finalize() override
    {
        std::map<std::string, const Measured *> baselines;
        const Measured *firstBaseline = nullptr;
        for (const Measured &run : m_runs) {
            if (run.function != m_baseline)
                continue;
            baselines.emplace(run.args, &run);
            if (!firstBaseline)
                firstBaseline = &run;
        }
        if (!firstBaseline)
            return;
        auto &out = GetOutputStream();
        out << "Ratios to " << m_baseline << ":\n";
        for (const Measured &run : m_runs) {
            if (run.function == m_baseline)
                continue;
            const auto same = baselines.find(run.args);
            const Measured &base = same != baselines.end() ? *same->second : *firstBaseline;
            if (base.time <= 0 || base.cpuTime <= 0)
                continue;
            // CPU time as well: on a busy machine the wall clock also counts
            // the time others had the core.
            out << "  " << run.name() << ": " << run.time / base.time << "x " << base.name()
                << " (CPU time: " << run.cpuTime / base.cpuTime << "x)\n";
        }
        ConsoleReporter::Finalize();
    }

    // Repeats a benchmark and adds the quickest and the slowest round to its
    // statistics.
    static void withMinimum(benchmark::internal::Benchmark *benchmark)
    {
        benchmark->Repetitions(7)
            ->ReportAggregatesOnly(true)
            ->ComputeStatistics(
                "min", [](const std::vector<double> &v) { return *std::ranges::min_element(v); })
            ->ComputeStatistics(
                "max", [](const std::vector<double> &v) { return *std::ranges::max_element(v); });
    }

private:
    struct Measured {
        std::string function;
        std::string args;
        double time;
        double cpuTime;
        [[nodiscard]] std::string name() const { return args.empty() ? function : function + "/" + args; }
    };

    std::string m_baseline;
    std::vector<Measured> m_runs;
};

// A benchmark program's run with this report, after the program has made
// whatever application object its benchmarks need. With a baseline named,
// the repetitions are interleaved (see initializeInterleaved). Unnamed, the
// baseline is the first benchmark to finish, which only a run in the order
// of registration makes the first one.
inline int runBenchmarksWithRatios(int argc, char **argv, const std::string &baseline = {})
{
    if (baseline.empty())
        benchmark::Initialize(&argc, argv);
    else
        initializeInterleaved(argc, argv);
    RatioReporter reporter(baseline);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
