/*
 * Sets up an autopilot race and, after the child process ends, turns its exit code and JSON report
 * into figures or an error text.
 */
#include "bench/race/race_runs.h"

namespace crbench {

cr::RunOptions raceOptions(double dt, double stopAfter) {
    cr::RunOptions o;
    o.headless = true;
    o.scene = std::to_string(kRaceScene);
    o.autopilot = true;
    o.dt = dt;
    o.seed = 1;
    o.seconds = stopAfter;
    o.probes = {kWonProbe};
    return o;
}

RaceResult readRace(const ChildRun& run) {
    RaceResult r;
    const nlohmann::json& rep = run.report;
    if (!rep.is_object()) {
        r.error = "no report (exit code " + std::to_string(run.exitCode) + "): " + run.output;
        return r;
    }
    r.raceSeconds = rep.value("gameTime", 0.0);
    r.frames = rep.value("frames", 0L);
    // The key must be the same string raceOptions put in the probe list; a value that isn't a
    // boolean counts as not won.
    const nlohmann::json& won = rep["probes"][kWonProbe];
    r.won = won.is_boolean() && won.get<bool>();
    // A report without an error count gives -1, which fails the check below instead of passing as
    // zero errors.
    const int errors = rep.value("errors", -1);
    if (run.exitCode != 0 || errors != 0) {
        r.error = "exit code " + std::to_string(run.exitCode) + ", " + std::to_string(errors) + " errors logged";
        for (const auto& line : rep["log"]) r.error += "\n  " + line.get<std::string>();
    }
    return r;
}

}  // namespace crbench
