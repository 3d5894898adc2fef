// The benchmarks' report: Google Benchmark's console output, then each case's median (or its
// only run) as a ratio to the baseline case, which is how the figures are compared.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace wayfend::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::string baseline)
        : m_baseline(std::move(baseline))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single)
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void PrintRatios() const
    {
        auto baseline = m_medians.find(m_baseline);
        if (baseline == m_medians.end() || baseline->second <= 0)
            return;
        std::printf("\nMedian time per call and ratio to %s:\n", m_baseline.c_str());
        for (const auto& [name, time] : m_medians)
            std::printf("  %-16s %10.1f ns  %6.1f x\n", name.c_str(), time, time / baseline->second);
    }

private:
    std::string m_baseline;
    std::map<std::string, double> m_medians;
};

// The main() of a benchmark that reports ratios to the baseline case.
inline int RunWithRatios(int argc, char** argv, const char* baseline)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(baseline);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

}  // namespace wayfend::bench
