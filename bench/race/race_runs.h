#pragma once
// The race as the benchmark runs it: the race screen headless with the autopilot at a fixed frame
// time, stopped just after the finish, and the check that a run really raced to a win.
#include "bench/race/race_child.h"

#include <filesystem>
#include <string>

namespace crbench {

/// The race screen's build index.
inline constexpr int kRaceScene = 3;
/// Unscaled run time that covers any race, seconds: the 6 s intro, the 4.8 s countdown and the
/// whole 180 s race clock, with room to spare. A race that ends, won or lost, stops the game clock.
inline constexpr double kWholeRaceLimit = 200;
/// How long a run goes on past the finish, seconds: a few frames of the frozen result screen.
inline constexpr double kPastFinish = 0.25;
/// The probe that tells whether the player won.
inline constexpr const char* kWonProbe = "PanelCanvas/WonPanel:SceneObject.active";

/// The options of a headless autopilot race at `dt` seconds a frame, stopped after `stopAfter`
/// seconds of unscaled run time; `stopAfter` 0 stops before the first frame (start-up and the
/// scene load alone).
cr::RunOptions raceOptions(double dt, double stopAfter);

/// What one run left behind, read from its report.
struct RaceResult {
    double raceSeconds = 0;  // simulated game time of the run, seconds
    long frames = 0;
    bool won = false;
    std::string error;  // empty when the run exited cleanly with no error logged
};

RaceResult readRace(const ChildRun& run);

}  // namespace crbench
