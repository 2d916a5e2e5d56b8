#pragma once
// One run of the game in a forked child process. The child calls the same runner as the game's
// command line, so what the run costs (CPU time of all its threads, peak resident memory) is the
// run's own and not the benchmark program's.
#include "app/run_options.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace crbench {

struct ChildRun {
    int exitCode = -1;      // the runner's exit code; -1 when the child did not exit on its own
    double cpuSeconds = 0;  // user + system CPU time of the child, seconds
    double peakMiB = 0;     // peak resident set size of the child, MiB
    nlohmann::json report;  // the run's report; null when none was written
    std::string output;     // what the child printed (the headless runner prints warnings and errors)
};

/// Waits for the child `pid` to end: its exit code (-1 when it did not exit on its own), the signal
/// that ended it (0 for none), CPU seconds (user + system) and peak resident memory in MiB; false
/// when it could not be waited for.
bool waitForChild(int pid, int& exitCode, int& signal, double& cpuSeconds, double& peakMiB);

/// Runs the game with `options` in a forked child and waits for it. The report, the printed output
/// and the data folder (settings store, navigation cache) go into `workDir`, which must not exist
/// yet, so every run starts from the same empty data folder.
ChildRun runInChild(cr::RunOptions options, const std::filesystem::path& workDir);

}  // namespace crbench
