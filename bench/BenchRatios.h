#pragma once
// Prints, after the usual table, each benchmark's time over the time of its baseline, runs
// paired by their arguments (the part of the name from the first "/"), and every "ratio"
// counter a benchmark that measures both sides in turn sets.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string work;      // benchmark name without arguments
        std::string baseline;  // the cheapest way to do the same work
        double target;         // the ratio the work should stay within
    };
    explicit RatioReporter(std::vector<Pair> pairs) : m_pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
            const auto ratio = run.counters.find("ratio");
            if (ratio != run.counters.end())
                m_lines.push_back(run.benchmark_name() + ", measured in turn: " +
                                  std::to_string(double(ratio->second)));
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Pair& pair : m_pairs) {
            for (const auto& [name, time] : m_times) {
                if (name.compare(0, pair.work.size(), pair.work) != 0)
                    continue;
                const std::string args = name.substr(pair.work.size());
                if (!args.empty() && args[0] != '/')
                    continue;
                const auto base = m_times.find(pair.baseline + args);
                if (base == m_times.end() || base->second <= 0)
                    continue;
                std::printf("%s / %s%s: %.3f (target <= %.2f)\n", pair.work.c_str(),
                            pair.baseline.c_str(), args.c_str(), time / base->second, pair.target);
            }
        }
        for (const std::string& line : m_lines)
            std::printf("%s\n", line.c_str());
    }

private:
    std::vector<Pair> m_pairs;
    std::map<std::string, double> m_times;
    std::vector<std::string> m_lines;
};

// Runs the benchmarks given on the command line and prints the ratios after the table.
inline int RunBenchmarks(int& argc, char** argv, std::vector<RatioReporter::Pair> pairs = {})
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
