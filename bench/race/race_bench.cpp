// A whole race, from the intro to the finish, run headless with the autopilot through the game's own
// runner, at a phone's 60 frames a second and at 30. Every race runs in a forked child, so the CPU
// time (all threads, user and system) and the peak resident memory are the race's alone.
//
// Counters of each run:
//   race_s               simulated race seconds (the game clock stops at the finish)
//   race_per_cpu_s       simulated race seconds per CPU second, start-up and scene load included
//   race_per_cpu_s_play  the same without them: a run that stops before its first frame, in its own
//                        child, gives the start-up and load cost that is taken off
//   load_cpu_ms          that start-up and scene load, CPU milliseconds
//   cpu_ms_per_frame     CPU milliseconds of a frame of play (load taken off)
//   peak_MiB             peak resident memory of the race, MiB; load_peak_MiB the same after the load
// Goal: at least 800 race seconds per CPU second, peak memory under 60 MB. The reported time of an
// iteration is the race's CPU time.
#include "bench/race/child_bench.h"
#include "bench/race/race_runs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

std::filesystem::path gWorkRoot;
int gRunCount = 0;

std::filesystem::path nextRunDir(const char* what) {
    return gWorkRoot / (std::string(what) + "-" + std::to_string(gRunCount++));
}

/// Game time at the finish for each frame rate, found once with a run long enough for any race.
/// A run is deterministic for a seed and a frame time, so the timed runs can stop right after it.
struct Finish {
    double raceSeconds = 0;
    std::string error;
};

const Finish& finishAt(int fps) {
    static std::map<int, Finish> known;
    if (auto it = known.find(fps); it != known.end()) return it->second;
    const crbench::ChildRun run = crbench::runInChild(crbench::raceOptions(1.0 / fps, crbench::kWholeRaceLimit), nextRunDir("finish"));
    const crbench::RaceResult r = crbench::readRace(run);
    Finish f;
    f.raceSeconds = r.raceSeconds;
    if (!r.error.empty()) f.error = r.error;
    else if (!r.won) f.error = "the autopilot did not win the race (game clock stopped at " + std::to_string(r.raceSeconds) + " s)";
    return known[fps] = f;
}

void BM_WholeRace(benchmark::State& state) {
    const int fps = static_cast<int>(state.range(0));
    const double dt = 1.0 / fps;
    const Finish& finish = finishAt(fps);
    if (!finish.error.empty()) {
        state.SkipWithError(finish.error.c_str());
        return;
    }
    for (auto _ : state) {
        const crbench::ChildRun load = crbench::runInChild(crbench::raceOptions(dt, 0), nextRunDir("load"));
        const crbench::RaceResult loaded = crbench::readRace(load);
        const crbench::ChildRun run = crbench::runInChild(crbench::raceOptions(dt, finish.raceSeconds + crbench::kPastFinish), nextRunDir("race"));
        const crbench::RaceResult race = crbench::readRace(run);
        std::string error = !loaded.error.empty() ? "load-only run: " + loaded.error : race.error;
        if (error.empty() && !race.won) error = "the race was not won by the stop at " + std::to_string(finish.raceSeconds + crbench::kPastFinish) + " s";
        if (error.empty() && std::fabs(race.raceSeconds - finish.raceSeconds) > 1e-6)
            error = "the race finished at " + std::to_string(race.raceSeconds) + " s, not " + std::to_string(finish.raceSeconds) + " s as before";
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(run.cpuSeconds);
        const double playCpu = std::max(run.cpuSeconds - load.cpuSeconds, 1e-9);
        state.counters["race_s"] = race.raceSeconds;
        state.counters["frames"] = static_cast<double>(race.frames);
        state.counters["race_per_cpu_s"] = race.raceSeconds / run.cpuSeconds;
        state.counters["race_per_cpu_s_play"] = race.raceSeconds / playCpu;
        state.counters["load_cpu_ms"] = load.cpuSeconds * 1e3;
        state.counters["cpu_ms_per_frame"] = playCpu * 1e3 / static_cast<double>(std::max(race.frames, 1L));
        state.counters["peak_MiB"] = run.peakMiB;
        state.counters["load_peak_MiB"] = load.peakMiB;
    }
}

// One race is a sample: three of them by default, with their min, median and max, as the machine
// is shared and a busy spell slows one run.
BENCHMARK(BM_WholeRace)
    ->ArgName("fps")
    ->Arg(60)
    ->Arg(30)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", crbench::minimumOf)
    ->ComputeStatistics("max", crbench::maximumOf);

}  // namespace

int main(int argc, char** argv) { return crbench::runChildBenchmarks(argc, argv, "cr-race-bench", gWorkRoot); }
