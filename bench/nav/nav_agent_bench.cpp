// 500 NavAgent components on scene objects of a World: the frame's navigation step (hand-move
// check, crowd update, poses written to the objects) against the raw Detour crowd update with the
// same agent settings, starts and goals, and against the engine's crowd alone. Agents that arrive
// get a new goal between frames, outside the timed part, so the crowd stays busy.
#include "bench/nav/nav_bench_crowds.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/nav/register_nav.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace cr {

using namespace navbench;

namespace {

// 500 scene objects with a NavAgent each, in a World with its NavigationSystem.
class SceneCrowd {
public:
    SceneCrowd(std::shared_ptr<NavMesh> mesh, int scenario, int quality = kDefaultQuality)
        : points_(11), extent_(extentFor(scenario)) {
        registerNavigationTypes();
        world_.addSystem(&nav_);
        nav_.setNavMesh(std::move(mesh));
        const NavAgentParams p = agentParams(quality);
        while (static_cast<int>(agents_.size()) < kAgents) {
            auto at = nav_.query()->nearestPoint(points_.next(extent_));
            if (!at) continue;
            SceneObject& o = world_.createObject("Critter" + std::to_string(agents_.size()));
            o.transform().setPosition(*at);
            NavAgent& a = o.addComponent<NavAgent>();
            a.setRadius(p.radius);
            a.setHeight(p.height);
            a.setSpeed(p.speed);
            a.setAcceleration(p.acceleration);
            a.setAutoBraking(p.autoBraking);
            a.setAvoidanceQuality(p.avoidanceQuality);
            agents_.push_back(&a);
            retarget(a);
        }
        world_.tick(0);  // the agents start and join the crowd
        if (nav_.crowdCount() != kAgents) std::abort();
    }
    /// Step 7 of a frame.
    void navStep() { nav_.navStep(world_, kDt); }
    /// A whole frame (all the steps, with nothing else in the world).
    void tick() { world_.tick(kDt); }
    void retargetArrived() {
        for (NavAgent* a : agents_)
            if (a->hasArrived() || a->pathStatus() == NavPathStatus::Failed) retarget(*a);
    }

private:
    void retarget(NavAgent& a) {
        while (!a.setDestination(points_.next(extent_))) {}
    }
    World world_;
    NavigationSystem nav_;
    std::vector<NavAgent*> agents_;
    navbench::Points points_;
    float extent_;
};


}  // namespace

static void BM_NavAgentsNavStep(benchmark::State& state) {
    SceneCrowd s(navbench::courseMesh(), static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmupFrames; ++i) { s.navStep(); s.retargetArrived(); }
    for (auto _ : state) {
        s.navStep();
        state.PauseTiming();
        s.retargetArrived();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NavAgentsNavStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A whole world frame with the 500 agents: the behaviour passes around the navigation step.
static void BM_NavAgentsWorldTick(benchmark::State& state) {
    SceneCrowd s(navbench::courseMesh(), static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmupFrames; ++i) { s.tick(); s.retargetArrived(); }
    for (auto _ : state) {
        s.tick();
        state.PauseTiming();
        s.retargetArrived();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NavAgentsWorldTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The three stepped in turn in the same iterations, so drift of the machine hits them alike;
// reports the mean time of each and the components' ratio to the raw crowd. Arguments: the
// scenario (0 spread, 1 dense) and the agents' avoidance quality (2 is the default; 1 shows what
// the cheaper steering saves).
static void BM_NavAgentsSideBySide(benchmark::State& state) {
    const int scenario = static_cast<int>(state.range(0));
    const int quality = static_cast<int>(state.range(1));
    RawCrowd raw(*navbench::courseMesh(), scenario, quality);
    WorldCrowd crowd(navbench::courseMesh(), scenario, quality);
    SceneCrowd scene(navbench::courseMesh(), scenario, quality);
    for (int i = 0; i < kWarmupFrames; ++i) {
        raw.update(); raw.retargetArrived();
        crowd.update(); crowd.retargetArrived();
        scene.navStep(); scene.retargetArrived();
    }
    double rawTotal = 0, crowdTotal = 0, sceneTotal = 0;
    for (auto _ : state) {
        const double r = secondsOf([&] { raw.update(); });
        const double c = secondsOf([&] { crowd.update(); });
        const double s = secondsOf([&] { scene.navStep(); });
        rawTotal += r;
        crowdTotal += c;
        sceneTotal += s;
        state.SetIterationTime(s);
        raw.retargetArrived();
        crowd.retargetArrived();
        scene.retargetArrived();
    }
    const double iters = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = rawTotal * 1e3 / iters;
    state.counters["crowd_ms"] = crowdTotal * 1e3 / iters;
    state.counters["agents_ms"] = sceneTotal * 1e3 / iters;
    state.counters["ratio"] = sceneTotal / rawTotal;
}
BENCHMARK(BM_NavAgentsSideBySide)->Args({0, 2})->Args({1, 2})->Args({0, 1})->Args({1, 1})->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

}  // namespace cr
