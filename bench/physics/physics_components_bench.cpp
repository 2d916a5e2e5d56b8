// 1,000 boxes dropped in a loose pile onto a plane and stepped until they settle: once as scene
// objects with Rigidbody and BoxCollider components in a World ticking 0.02 s frames (one physics
// step each), once with raw Bullet calls, in the same run. The whole frame counts for the world:
// its passes over the 1,000 collider behaviours, the hand-move checks before each step and the
// write-back of every pose into its transform after it. Goal: at most 1.2 times raw Bullet; the
// ratio is printed at the end.
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics.h"
#include "engine/physics/rigidbody.h"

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

void BM_EngineComponents(benchmark::State& state) {
    cr::registerPhysicsTypes();
    const auto places = placings();
    float height = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<cr::World>();
        auto physics = std::make_unique<cr::PhysicsSystem>();
        world->addSystem(physics.get());
        cr::SceneObject& ground = world->createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<cr::BoxCollider>().setSize({100, 1, 100});
        std::vector<cr::SceneObject*> boxes;
        for (const auto& pl : places) {
            cr::SceneObject& o = world->createObject("Box");
            o.transform().setPositionAndRotation(pl.position, pl.rotation);
            o.addComponent<cr::Rigidbody>().setAngularDrag(0.0f);
            o.addComponent<cr::BoxCollider>();
            boxes.push_back(&o);
        }
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) world->tick(kStep);
        state.PauseTiming();
        std::vector<glm::vec3> positions;
        for (auto* o : boxes) positions.push_back(o->transform().position());
        height = meanHeight(positions);
        world->removeSystem(physics.get());
        physics.reset();
        world.reset();
        state.ResumeTiming();
    }
    // Both worlds must come to the same rest, or they did not do the same work.
    state.counters["mean_height"] = height;
}

BENCHMARK(BM_RawBullet)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(7);
BENCHMARK(BM_EngineComponents)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(7);


}  // namespace

int main(int argc, char** argv) {
    if (!crbench::initialiseInterleaved(argc, argv)) return 1;
    crbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engine = reporter.time("BM_EngineComponents");
    const double raw = reporter.time("BM_RawBullet");
    if (engine > 0 && raw > 0) {
        std::printf("CPU per frame of %d boxes: world with components %.3f ms, raw Bullet step %.3f ms\n", kBoxes,
                    engine / kSteps, raw / kSteps);
        std::printf("components / raw Bullet: %.3f (goal: at most 1.2)\n", engine / raw);
    }
    benchmark::Shutdown();
    return 0;
}
