#pragma once
// Shared by the physics benchmarks: the engine and raw Bullet run interleaved in one process and
// this reporter keeps their times for the ratio printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace crbench {

// Prints the runs as usual and keeps their times for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            // Each repetition, or (with --benchmark_report_aggregates_only) their median.
            if (r.run_type == Run::RT_Iteration || (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")) {
                times_[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    /// Median CPU time of the named benchmark's runs (milliseconds), 0 when it did not run. The
    /// machine is shared: CPU time leaves out waits for other processes, and the median of
    /// interleaved repetitions shrugs off a busy moment.
    double time(const std::string& prefix) const {
        std::vector<double> all;
        for (const auto& [name, t] : times_) {
            if (name.rfind(prefix, 0) == 0) all.insert(all.end(), t.begin(), t.end());
        }
        if (all.empty()) return 0;
        std::sort(all.begin(), all.end());
        const std::size_t n = all.size();
        return n % 2 ? all[n / 2] : 0.5 * (all[n / 2 - 1] + all[n / 2]);
    }

private:
    std::map<std::string, std::vector<double>> times_;
};

/// Initialises Google Benchmark with the repetitions of the two runs interleaved, so a busy spell
/// on the machine hits both alike. Returns false on unrecognised arguments.
inline bool initialiseInterleaved(int argc, char** argv) {
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    return !benchmark::ReportUnrecognizedArguments(n, args.data());
}

}  // namespace crbench
