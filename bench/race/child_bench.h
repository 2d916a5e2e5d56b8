#pragma once
// What the benchmarks that run the game in forked children share: one sample per run with its
// minimum and maximum beside the median, and a work folder of their own for the runs.
#include <filesystem>
#include <vector>

namespace benchmark {
class BenchmarkReporter;
namespace internal {
class Benchmark;
}
}

namespace crbench {

double minimumOf(const std::vector<double>& v);
double maximumOf(const std::vector<double>& v);

/// Makes `b` one sample per run: one iteration timed by hand (the run's CPU seconds), in
/// milliseconds, with the minimum and maximum of the repetitions beside the median.
void oneRunASample(benchmark::internal::Benchmark* b);

/// Runs the registered benchmarks with three repetitions, interleaved, unless the command line says
/// otherwise, each run's folder under a fresh temporary folder named after `prefix` (given to
/// `workRoot` for the runs and removed at the end), through `reporter` when one is given. Returns
/// the program's exit code.
int runChildBenchmarks(int argc, char** argv, const char* prefix, std::filesystem::path& workRoot,
                       benchmark::BenchmarkReporter* reporter = nullptr);

}  // namespace crbench
