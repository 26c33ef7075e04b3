#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

// The console report, with each benchmark's time over the first one's: the
// first benchmark of a program is the baseline the others are held against.
// With repetitions the "min" statistic is compared (see withMinimum): on a
// busy machine the quickest round is the one least disturbed by others.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool repeated = run.repetitions > 1;
            if (run.error_occurred
                || (repeated ? run.aggregate_name != "min" : run.run_type != Run::RT_Iteration))
                continue;
            const double time = run.GetAdjustedRealTime();
            const double cpuTime = run.GetAdjustedCPUTime();
            if (m_baseline.empty()) {
                m_baseline = run.benchmark_name();
                m_baselineTime = time;
                m_baselineCpuTime = cpuTime;
            } else if (m_baselineTime > 0 && m_baselineCpuTime > 0) {
                // CPU time as well: on a busy machine the wall clock also
                // counts the time others had the core.
                GetOutputStream() << "  " << run.benchmark_name() << ": " << time / m_baselineTime << "x "
                                  << m_baseline << " (CPU time: " << cpuTime / m_baselineCpuTime << "x)\n";
            }
        }
    }

    // Repeats a benchmark and adds the quickest round to its statistics.
    static void withMinimum(benchmark::internal::Benchmark *benchmark)
    {
        benchmark->Repetitions(7)->ReportAggregatesOnly(true)->ComputeStatistics(
            "min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });
    }

private:
    std::string m_baseline;
    double m_baselineTime = 0;
    double m_baselineCpuTime = 0;
};

// A benchmark program's run with this report, after the program has made
// whatever application object its benchmarks need.
inline int runBenchmarksWithRatios(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
