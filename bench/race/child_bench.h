#pragma once
// What the benchmarks that run the game in forked children share: one sample per run with its
// minimum and maximum beside the median, and a work folder of their own for the runs.
#include <filesystem>
#include <vector>

namespace crbench {

double minimumOf(const std::vector<double>& v);
double maximumOf(const std::vector<double>& v);

/// Runs the registered benchmarks with three repetitions unless the command line says otherwise,
/// each run's folder under a fresh temporary folder named after `prefix` (given to `workRoot`
/// for the runs and removed at the end). Returns the program's exit code.
int runChildBenchmarks(int argc, char** argv, const char* prefix, std::filesystem::path& workRoot);

}  // namespace crbench
