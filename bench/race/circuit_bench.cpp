// The circuit demo headless with the autopilot for three laps, through the game's own runner, at 60
// and at 30 frames a second, each run in a forked child for its CPU time and peak memory (the same
// measure as the whole-race benchmark, whose figures it sits beside).
//
// Counters of each run:
//   game_s               simulated seconds (the 3 s countdown and three laps)
//   laps                 laps the autopilot completed (must be 3)
//   sim_per_cpu_s        simulated seconds per CPU second, start-up and scene load included
//   sim_per_cpu_s_play   the same without them (a run stopped before its first frame is taken off)
//   cpu_ms_per_frame     CPU milliseconds of a frame of play
//   peak_MiB             peak resident memory, MiB
#include "bench/race/child_bench.h"
#include "bench/race/race_child.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::filesystem::path gWorkRoot;
int gRunCount = 0;

// The countdown, a first lap of about 33 s from a standing start and two of about 25 s; well short
// of a fourth.
constexpr double kGameSeconds = 95;

cr::RunOptions circuitOptions(double dt, long frames) {
    cr::RunOptions o;
    o.headless = true;
    o.scene = "circuit";
    o.autopilot = true;
    o.seed = 5;
    o.dt = dt;
    o.frames = frames;
    o.probes = {"RedCar:AIVehicle.currentLap", "RedCar:AIVehicle.playerBestTime"};
    return o;
}

void BM_CircuitThreeLaps(benchmark::State& state) {
    const int fps = static_cast<int>(state.range(0));
    const double dt = 1.0 / fps;
    const long frames = static_cast<long>(kGameSeconds * fps);
    for (auto _ : state) {
        const auto dir = [](const char* what) { return gWorkRoot / (std::string(what) + std::to_string(gRunCount++)); };
        const crbench::ChildRun load = crbench::runInChild(circuitOptions(dt, 0), dir("load"));
        const crbench::ChildRun run = crbench::runInChild(circuitOptions(dt, frames), dir("run"));
        if (run.exitCode != 0 || run.report.is_null() || run.report.value("errors", 1) != 0) {
            state.SkipWithError(("the circuit run failed: " + run.output).c_str());
            return;
        }
        const int laps = run.report["probes"].value("RedCar:AIVehicle.currentLap", 0);
        if (laps != 3) {
            state.SkipWithError(("the autopilot completed " + std::to_string(laps) + " laps, not 3").c_str());
            return;
        }
        const double game = run.report.value("gameTime", 0.0);
        const double playCpu = std::max(run.cpuSeconds - load.cpuSeconds, 1e-9);
        state.SetIterationTime(run.cpuSeconds);
        state.counters["game_s"] = game;
        state.counters["laps"] = laps;
        state.counters["best_lap_s"] = run.report["probes"].value("RedCar:AIVehicle.playerBestTime", 0.0);
        state.counters["sim_per_cpu_s"] = game / run.cpuSeconds;
        state.counters["sim_per_cpu_s_play"] = game / playCpu;
        state.counters["cpu_ms_per_frame"] = playCpu * 1e3 / static_cast<double>(frames);
        state.counters["peak_MiB"] = run.peakMiB;
    }
}

BENCHMARK(BM_CircuitThreeLaps)->ArgName("fps")->Arg(60)->Arg(30)->Apply(crbench::oneRunASample);

}  // namespace

int main(int argc, char** argv) { return crbench::runChildBenchmarks(argc, argv, "cr-circuit-bench", gWorkRoot); }
