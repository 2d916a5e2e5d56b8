#pragma once
// Runs the game binary headless as a person or CI does, from a fresh folder of its own, and reads
// back its report and output.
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
};

/// `critter-rally --headless --data-dir DIR/data --report DIR/report.json ARGS`, run inside DIR with
/// `env` (assignments such as "CR_ASSETS=...") set for this run only.
GameRun runHeadless(const std::string& args, const std::string& env = "");

}  // namespace cr::test
