// 1,000 boxes dropped in a loose pile onto a plane and stepped until they settle, built once with
// the engine's physics world and once with raw Bullet calls, in the same run. The engine's
// bookkeeping (ids, filters, trigger pass, sweep origins) should cost at most 1.2 times the raw
// library; the ratio is printed at the end.
#include "engine/physics/backend/physics_world.h"

#include <benchmark/benchmark.h>

#include "bench/physics/box_pile.h"
#include "bench/physics/ratio_reporter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace crbench;

void BM_EngineWorld(benchmark::State& state) {
    const auto places = placings();
    float height = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<cr::phys::PhysicsWorld>();
        cr::phys::ColliderDesc ground;
        ground.shape = cr::phys::BoxShape{{100.0f, 1.0f, 100.0f}};
        ground.pose.position = {0, -0.5f, 0};
        world->createCollider(ground);
        std::vector<cr::phys::BodyId> bodies;
        for (const auto& pl : places) {
            cr::phys::BodyDesc bd;
            bd.pose = {pl.position, pl.rotation};
            bd.angularDrag = 0.0f;
            const auto b = world->createBody(bd);
            cr::phys::ColliderDesc cd;
            cd.shape = cr::phys::BoxShape{glm::vec3(1.0f)};
            cd.body = b;
            world->createCollider(cd);
            bodies.push_back(b);
        }
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) benchmark::DoNotOptimize(world->step(kStep).size());
        state.PauseTiming();
        std::vector<glm::vec3> positions;
        for (auto b : bodies) positions.push_back(world->bodyPose(b).position);
        height = meanHeight(positions);
        world.reset();
        state.ResumeTiming();
    }
    // Both worlds must come to the same rest, or they did not do the same work.
    state.counters["mean_height"] = height;
}

BENCHMARK(BM_RawBullet)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(7);
BENCHMARK(BM_EngineWorld)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(7);


}  // namespace

int main(int argc, char** argv) {
    if (!crbench::initialiseInterleaved(argc, argv)) return 1;
    crbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engine = reporter.time("BM_EngineWorld");
    const double raw = reporter.time("BM_RawBullet");
    if (engine > 0 && raw > 0) {
        std::printf("CPU per step of %d boxes: engine %.3f ms, raw Bullet %.3f ms\n", kBoxes,
                    engine / kSteps, raw / kSteps);
        std::printf("engine / raw Bullet: %.3f (goal: at most 1.2)\n", engine / raw);
    }
    benchmark::Shutdown();
    return 0;
}
