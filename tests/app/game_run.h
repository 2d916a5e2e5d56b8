#pragma once
// Runs the game binary as a person or CI does, from a fresh folder of its own, and reads back its
// report and output.
#include <nlohmann/json.hpp>

#include <string>

namespace cr::test {

struct GameRun {
    int exitCode = -1;
    nlohmann::json report;
    /// Everything the run printed (shown by failing tests).
    std::string output;
    /// The run's folder: relative paths (screenshots) land here; its settings store is in data/.
    std::string dir;
    /// The report's value of one --probe, as it was written on the command line.
    const nlohmann::json& probe(const std::string& p) const { return report["probes"][p]; }
};

/// A fresh folder for one run, with an empty data/ for its settings store; a test that writes an input timeline or a scene file for the
/// run puts it here and passes the folder to runIn.
std::string newRunDir();

/// `critter-rally [--headless] --data-dir DIR/data --report DIR/report.json ARGS`, run inside `dir`
/// with `env` (assignments such as "CR_ASSETS=...") set for this run only. Only the test's own
/// arguments and its temp paths reach the shell.
GameRun runIn(const std::string& dir, const std::string& args, const std::string& env = "", bool headless = true);

/// runIn a fresh folder, headless.
GameRun runHeadless(const std::string& args, const std::string& env = "");

}  // namespace cr::test
