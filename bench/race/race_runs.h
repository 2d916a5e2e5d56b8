#pragma once
// The race as the benchmark runs it: the race screen headless with the autopilot at a fixed frame
// time, which ends the run a moment after the result shows, and the check that a run really raced
// to a win.
#include "bench/race/race_child.h"

#include <filesystem>
#include <string>

namespace crbench {

/// The race screen's build index.
inline constexpr int kRaceScene = 3;
/// Unscaled run time no race reaches, seconds: the 6 s intro, the 4.8 s countdown and the whole
/// 180 s race clock, with room to spare; only a run that fails to end by itself gets there.
inline constexpr double kWholeRaceLimit = 200;
/// Run time by which the intro and the countdown are over and the autopilot has pressed go,
/// seconds: what a run costs up to here is taken off to give the racing frames alone.
inline constexpr double kRacingFrom = 11.5;
/// The probe that tells whether the player won.
inline constexpr const char* kWonProbe = "PanelCanvas/WonPanel:SceneObject.active";

/// The options of a headless autopilot race at `dt` seconds a frame, stopped after `stopAfter`
/// seconds of unscaled run time at the latest.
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
