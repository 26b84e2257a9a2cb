// The console reporter of the benchmark programs, keeping each benchmark's
// mean real time per iteration and its counters so that a program can print
// comparisons (ratios, per-instance costs) as summary lines after the run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    struct Figure {
        double nsPerIteration = 0;     // real time; means over repetitions
        double cpuNsPerIteration = 0;  // CPU time of the running thread
        std::map<std::string, double> counters;
        int runs = 0;
    };

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            Figure& f =
                figures_[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)];
            const double ns = run.GetAdjustedRealTime() * toNs(run.time_unit);
            f.nsPerIteration = (f.nsPerIteration * f.runs + ns) / (f.runs + 1);
            const double cpu = run.GetAdjustedCPUTime() * toNs(run.time_unit);
            f.cpuNsPerIteration = (f.cpuNsPerIteration * f.runs + cpu) / (f.runs + 1);
            for (const auto& [name, counter] : run.counters)
                f.counters[name] = (f.counters[name] * f.runs + counter.value) / (f.runs + 1);
            ++f.runs;
        }
    }

    // The figure of "Function" or "Function/args"; null when it did not run.
    const Figure* find(const std::string& name) const {
        auto it = figures_.find(name);
        return it == figures_.end() ? nullptr : &it->second;
    }

private:
    static double toNs(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond:
                return 1e9;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kMicrosecond:
                return 1e3;
            default:
                return 1;
        }
    }
    std::map<std::string, Figure> figures_;
};

// Runs the benchmarks selected on the command line with the summary reporter.
inline int runAll(int argc, char** argv, SummaryReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    return 0;
}

}  // namespace bench
