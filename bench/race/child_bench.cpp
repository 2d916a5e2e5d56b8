/*
 * Runs a benchmark program whose samples are timed by hand and which needs a scratch folder. The
 * flags are parsed first, then the folder is made and its path stored in the caller's workRoot
 * before a benchmark starts, so the registered functions can build paths from it. Bad arguments or
 * a failed mkdtemp return 1 before anything has run.
 */
#include "bench/race/child_bench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace crbench {

double minimumOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double maximumOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

void oneRunASample(benchmark::internal::Benchmark* b) {
    b->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", minimumOf)
        ->ComputeStatistics("max", maximumOf);
}

int runChildBenchmarks(int argc, char** argv, const char* prefix, std::filesystem::path& workRoot,
                       benchmark::BenchmarkReporter* reporter) {
    // Defaults first, so the command line can override them.
    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=3";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, repetitions);
    args.insert(args.begin() + 2, interleave);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    // mkdtemp replaces the six X characters in place, so the path has to be a writable string and
    // is copied to workRoot only afterwards.
    std::string root = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(root.data())) {
        std::perror("cannot make a work folder");
        return 1;
    }
    workRoot = root;
    if (reporter) benchmark::RunSpecifiedBenchmarks(reporter);
    else benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // With an error code, a failed removal does not throw and leaves the result unchanged.
    std::error_code ec;
    std::filesystem::remove_all(workRoot, ec);
    return 0;
}

}  // namespace crbench
