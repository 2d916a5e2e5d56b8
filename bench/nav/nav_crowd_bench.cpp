// 500 agents on the course: the engine's NavWorld against the same crowd driven by raw Detour
// calls, with identical agent settings, starts and goals. Agents that arrive get a new goal
// between frames (outside the timed part) so the crowd stays busy.
#include "bench/nav/nav_bench_crowds.h"

#include <benchmark/benchmark.h>

namespace cr {

using namespace navbench;

static void BM_CrowdRaw(benchmark::State& state) {
    RawCrowd raw(*navbench::courseMesh(), static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmupFrames; ++i) { raw.update(); raw.retargetArrived(); }
    for (auto _ : state) {
        raw.update();
        state.PauseTiming();
        raw.retargetArrived();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CrowdRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

static void BM_CrowdNavWorld(benchmark::State& state) {
    WorldCrowd w(navbench::courseMesh(), static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmupFrames; ++i) { w.update(); w.retargetArrived(); }
    for (auto _ : state) {
        w.update();
        state.PauseTiming();
        w.retargetArrived();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CrowdNavWorld)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Both crowds stepped in turn in the same iterations, so drift of the machine hits both alike;
// reports the mean update time of each and their ratio.
static void BM_CrowdSideBySide(benchmark::State& state) {
    const int scenario = static_cast<int>(state.range(0));
    RawCrowd raw(*navbench::courseMesh(), scenario);
    WorldCrowd w(navbench::courseMesh(), scenario);
    for (int i = 0; i < kWarmupFrames; ++i) {
        raw.update(); raw.retargetArrived();
        w.update(); w.retargetArrived();
    }
    double rawTotal = 0, worldTotal = 0;
    for (auto _ : state) {
        const double r = secondsOf([&] { raw.update(); });
        const double n = secondsOf([&] { w.update(); });
        rawTotal += r;
        worldTotal += n;
        state.SetIterationTime(r + n);
        raw.retargetArrived();
        w.retargetArrived();
    }
    const double iters = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = rawTotal * 1e3 / iters;
    state.counters["world_ms"] = worldTotal * 1e3 / iters;
    state.counters["ratio"] = worldTotal / rawTotal;
}
BENCHMARK(BM_CrowdSideBySide)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

// The cost of asking every agent its remaining distance once a frame (as rivals do).
static void BM_RemainingDistanceAll(benchmark::State& state) {
    WorldCrowd w(navbench::courseMesh(), static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmupFrames; ++i) { w.update(); w.retargetArrived(); }
    for (auto _ : state) {
        state.PauseTiming();
        w.update();
        w.retargetArrived();
        state.ResumeTiming();
        float sum = 0;
        for (NavAgentId id : w.ids()) sum += w.world().remainingDistance(id);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RemainingDistanceAll)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace cr
