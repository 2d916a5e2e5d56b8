// A whole race, from the intro to the result, run headless with the autopilot through the game's
// own runner at a phone's 60 frames a second and at 30, beside the kart racer peer doing an 8-kart
// race, and the racing frames beside their floor. Every race runs in a forked child, so its CPU time
// (all threads, user and system) and peak resident memory are its own; the repetitions of all of
// them are interleaved, so a busy spell on the shared machine hits each alike, and the medians are
// printed side by side at the end.
//
// BM_WholeRace/fps, per run:
//   race_s               simulated race seconds (the game clock stops at the result)
//   race_per_cpu_s       simulated race seconds per CPU second, the whole run: start-up, scene load,
//                        intro, countdown, race and a moment of the result
//   racing_ms_per_frame  CPU of a racing frame: the whole run less one stopped once the race has
//                        started (kRacingFrom), per frame between the two
//   startup_cpu_ms       start-up and scene load alone (a run stopped before its first frame)
//   peak_MiB             peak resident memory of the whole run
// BM_KartRacerPeer: race_per_cpu_s of the peer's race (its last kart's race time over its CPU
//   time), skipped with a message when the peer is not installed (kart_peer.h).
// BM_RacingFloor/fps: the racing frames measured in this process beside their floor (race_floor.h):
//   frame_ms, floor_ms and its parts bullet_ms, crowd_ms, anim_ms and ui_ms, per frame.
// Goals: the whole run at 60 fps at least 3× the peer's race seconds per CPU second; the racing
// frames within 2× of the floor.
#include "bench/race/child_bench.h"
#include "bench/race/kart_peer.h"
#include "bench/race/race_floor.h"
#include "bench/race/race_runs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

std::filesystem::path gWorkRoot;
int gRunCount = 0;

std::filesystem::path nextRunDir(const char* what) {
    return gWorkRoot / (std::string(what) + "-" + std::to_string(gRunCount++));
}

/// Racing frames measured in this process per repetition.
constexpr int kFloorFrames = 600;

void BM_WholeRace(benchmark::State& state) {
    const int fps = static_cast<int>(state.range(0));
    const double dt = 1.0 / fps;
    for (auto _ : state) {
        const crbench::ChildRun startup = crbench::runInChild(crbench::raceOptions(dt, 0), nextRunDir("startup"));
        const crbench::ChildRun started = crbench::runInChild(crbench::raceOptions(dt, crbench::kRacingFrom), nextRunDir("started"));
        const crbench::ChildRun run = crbench::runInChild(crbench::raceOptions(dt, crbench::kWholeRaceLimit), nextRunDir("race"));
        const crbench::RaceResult race = crbench::readRace(run);
        const crbench::RaceResult before = crbench::readRace(started);
        std::string error = race.error.empty() ? before.error : race.error;
        if (error.empty() && !race.won) error = "the autopilot did not win the race (game clock stopped at " + std::to_string(race.raceSeconds) + " s)";
        if (error.empty() && race.frames * dt >= crbench::kWholeRaceLimit - 1) error = "the run did not end by itself after the result";
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(run.cpuSeconds);
        const long racingFrames = std::max(race.frames - before.frames, 1L);
        state.counters["race_s"] = race.raceSeconds;
        state.counters["frames"] = static_cast<double>(race.frames);
        state.counters["race_per_cpu_s"] = race.raceSeconds / run.cpuSeconds;
        state.counters["racing_ms_per_frame"] = std::max(run.cpuSeconds - started.cpuSeconds, 0.0) * 1e3 / static_cast<double>(racingFrames);
        state.counters["startup_cpu_ms"] = startup.cpuSeconds * 1e3;
        state.counters["peak_MiB"] = run.peakMiB;
    }
}

void BM_KartRacerPeer(benchmark::State& state) {
    static const crbench::KartPeer peer = crbench::findKartPeer(std::filesystem::path(CR_BENCH_DIR) / "race" / "kart_peer.json");
    if (peer.command.empty()) {
        const std::string why = "skipped: " + peer.missing;
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        const crbench::PeerRun r = crbench::runKartPeer(peer, nextRunDir("peer"));
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        state.SetIterationTime(r.cpuSeconds);
        state.counters["race_s"] = r.raceSeconds;
        state.counters["race_per_cpu_s"] = r.raceSeconds / r.cpuSeconds;
        state.counters["peak_MiB"] = r.peakMiB;
    }
}

void BM_RacingFloor(benchmark::State& state) {
    const double dt = 1.0 / static_cast<double>(state.range(0));
    for (auto _ : state) {
        const crbench::FloorRun r = crbench::measureRacingFloor(dt, kFloorFrames, nextRunDir("floor"));
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        state.SetIterationTime(r.frameSeconds);
        const double perFrame = 1e3 / r.frames;
        state.counters["frame_ms"] = r.frameSeconds * perFrame;
        state.counters["floor_ms"] = r.floorSeconds() * perFrame;
        state.counters["bullet_ms"] = r.bulletSeconds * perFrame;
        state.counters["crowd_ms"] = r.crowdSeconds * perFrame;
        state.counters["anim_ms"] = r.animSeconds * perFrame;
        state.counters["ui_ms"] = r.uiSeconds * perFrame;
        state.counters["frame_per_floor"] = r.frameSeconds / std::max(r.floorSeconds(), 1e-12);
    }
}

// One run is a sample: three of each by default, interleaved, with their min, median and max.
BENCHMARK(BM_WholeRace)->ArgName("fps")->Arg(60)->Arg(30)->Apply(crbench::oneRunASample);
BENCHMARK(BM_KartRacerPeer)->Apply(crbench::oneRunASample);
BENCHMARK(BM_RacingFloor)->ArgName("fps")->Arg(60)->Arg(30)->Apply(crbench::oneRunASample);

/// Prints the runs as usual and keeps every counter of each repetition for the summary.
class SideBySide : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            for (const auto& [name, c] : r.counters) values_[r.run_name.str()][name].push_back(c.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    /// Median of a counter over the repetitions; negative when there is none.
    double median(const std::string& run, const std::string& counter) const {
        auto r = values_.find(run);
        if (r == values_.end()) return -1;
        auto c = r->second.find(counter);
        if (c == r->second.end() || c->second.empty()) return -1;
        std::vector<double> v = c->second;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    }

private:
    std::map<std::string, std::map<std::string, std::vector<double>>> values_;
};

void printSummary(const SideBySide& s) {
    std::printf("\nSide by side (medians of the interleaved repetitions):\n");
    const double peer = s.median("BM_KartRacerPeer/iterations:1/manual_time", "race_per_cpu_s");
    if (peer > 0) std::printf("  the kart racer peer, 8 karts: %.1f race seconds per CPU second\n", peer);
    else std::printf("  the kart racer peer: not measured (not installed, or its run failed)\n");
    for (int fps : {60, 30}) {
        const std::string race = "BM_WholeRace/fps:" + std::to_string(fps) + "/iterations:1/manual_time";
        const std::string floor = "BM_RacingFloor/fps:" + std::to_string(fps) + "/iterations:1/manual_time";
        const double whole = s.median(race, "race_per_cpu_s");
        if (whole > 0) {
            std::printf("  %d fps, whole run: %.1f race seconds per CPU second", fps, whole);
            if (peer > 0) std::printf(", %.2fx the peer (goal at 60 fps: at least 3x)", whole / peer);
            std::printf("; start-up %.0f ms CPU; racing frames %.3f ms CPU each; peak %.0f MiB\n",
                        s.median(race, "startup_cpu_ms"), s.median(race, "racing_ms_per_frame"), s.median(race, "peak_MiB"));
        }
        const double frame = s.median(floor, "frame_ms"), base = s.median(floor, "floor_ms");
        if (frame > 0 && base > 0)
            std::printf("  %d fps, racing frames in one process: %.3f ms against a floor of %.3f ms (Bullet %.3f, crowd %.3f, "
                        "animation %.3f, UI %.3f): %.2fx (goal: within 2x)\n",
                        fps, frame, base, s.median(floor, "bullet_ms"), s.median(floor, "crowd_ms"), s.median(floor, "anim_ms"),
                        s.median(floor, "ui_ms"), s.median(floor, "frame_per_floor"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    SideBySide reporter;
    const int code = crbench::runChildBenchmarks(argc, argv, "cr-race-bench", gWorkRoot, &reporter);
    if (code == 0) printSummary(reporter);
    return code;
}
