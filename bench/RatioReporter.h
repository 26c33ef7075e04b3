#pragma once

#include "Interleaved.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// The console report, with each benchmark's time over its baseline's: the
// baseline is the benchmark named to the reporter, or else the first one
// reported; a benchmark given a baseline of its own (a start in this process
// against a bare window started in this process, not in a new one) is held
// against that one. A benchmark with arguments is held against the
// baseline's run with the same arguments when there is one (a sort of
// 10,000 parties against the bare sort of 10,000), else against the
// baseline's first run. With repetitions the "min" statistic is compared
// (see withMinimum): on a busy machine the quickest round is the one least
// disturbed by others. The ratios come at the end, once every run is in:
// with the repetitions interleaved (see runBenchmarksWithRatios) the
// baseline is not always the first to finish.
//
// The CPU time compared is the whole process's, and only where both runs
// measured it: a benchmark measures its own process's (withMinimum asks
// for it; the calling thread's alone would miss a job on another thread), a
// launched program's is its benchmark's counter `processCpuCounter`, in
// milliseconds. Without both, no CPU ratio is printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // A launched program's CPU time up to what its benchmark waited for.
    static constexpr const char *processCpuCounter = "process_cpu_ms";

    explicit RatioReporter(std::string baseline = {}, std::map<std::string, std::string> ownBaselines = {})
        : m_baseline(std::move(baseline))
        , m_ownBaselines(std::move(ownBaselines))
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
                processCpu(run) });
        }
    }

    void Finalize() override
    {
        std::map<std::string, std::map<std::string, const Measured *>> baselines;
        std::map<std::string, const Measured *> firstBaseline;
        for (const Measured &run : m_runs) {
            if (!isBaseline(run.function))
                continue;
            baselines[run.function].emplace(run.args, &run);
            firstBaseline.emplace(run.function, &run);
        }
        // The main baseline's ratios first, then each other baseline's.
        std::vector<std::string> order { m_baseline };
        for (const auto &[function, baseline] : m_ownBaselines) {
            if (std::ranges::find(order, baseline) == order.end())
                order.push_back(baseline);
        }
        auto &out = GetOutputStream();
        for (const std::string &baseline : order) {
            const auto first = firstBaseline.find(baseline);
            if (first == firstBaseline.end())
                continue;
            bool headed = false;
            for (const Measured &run : m_runs) {
                if (isBaseline(run.function) || baselineOf(run.function) != baseline)
                    continue;
                const auto same = baselines[baseline].find(run.args);
                const Measured &base = same != baselines[baseline].end() ? *same->second : *first->second;
                if (base.time <= 0)
                    continue;
                if (!headed) {
                    out << "Ratios to " << baseline << ":\n";
                    headed = true;
                }
                out << "  " << run.name() << ": " << run.time / base.time << "x " << base.name();
                // CPU time as well: on a busy machine the wall clock also
                // counts the time others had the core.
                if (run.cpuTime && base.cpuTime && *base.cpuTime > 0)
                    out << " (process CPU time: " << *run.cpuTime / *base.cpuTime << "x)";
                out << "\n";
            }
        }
        ConsoleReporter::Finalize();
    }

    // Repeats a benchmark, adds the quickest and the slowest round to its
    // statistics, and measures the CPU time of the whole process.
    static void withMinimum(benchmark::internal::Benchmark *benchmark)
    {
        benchmark->Repetitions(7)
            ->ReportAggregatesOnly(true)
            ->MeasureProcessCPUTime()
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
        // Seconds of the process's CPU per iteration, when measured.
        std::optional<double> cpuTime;
        [[nodiscard]] std::string name() const { return args.empty() ? function : function + "/" + args; }
    };

    static std::optional<double> processCpu(const Run &run)
    {
        if (const auto launched = run.counters.find(processCpuCounter); launched != run.counters.end())
            return double(launched->second) / 1e3;
        if (run.run_name.time_type.find("process_time") != std::string::npos)
            return run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        return std::nullopt;
    }

    [[nodiscard]] const std::string &baselineOf(const std::string &function) const
    {
        const auto own = m_ownBaselines.find(function);
        return own != m_ownBaselines.end() ? own->second : m_baseline;
    }

    [[nodiscard]] bool isBaseline(const std::string &function) const
    {
        return function == m_baseline
            || std::ranges::any_of(m_ownBaselines, [&](const auto &own) { return own.second == function; });
    }

    std::string m_baseline;
    // A benchmark's own baseline, by its name.
    std::map<std::string, std::string> m_ownBaselines;
    std::vector<Measured> m_runs;
};

// A benchmark program's run with this report, after the program has made
// whatever application object its benchmarks need. With a baseline named,
// the repetitions are interleaved (see initializeInterleaved). Unnamed, the
// baseline is the first benchmark to finish, which only a run in the order
// of registration makes the first one.
inline int runBenchmarksWithRatios(int argc, char **argv, const std::string &baseline = {},
    std::map<std::string, std::string> ownBaselines = {})
{
    if (baseline.empty())
        benchmark::Initialize(&argc, argv);
    else
        initializeInterleaved(argc, argv);
    RatioReporter reporter(baseline, std::move(ownBaselines));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
