// 1,000 boxes dropped in a loose pile onto a plane and stepped until they settle, built once with
// the engine's physics world and once with raw Bullet calls, in the same run. The engine's
// bookkeeping (ids, filters, trigger pass, sweep origins) should cost at most 1.2 times the raw
// library; the ratio is printed at the end.
#include "engine/physics/backend/physics_world.h"

#include <benchmark/benchmark.h>

#include "bench/physics/ratio_reporter.h"
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBoxes = 1000;
constexpr int kSteps = 250;  // five seconds of 0.02 s steps: the pile comes to rest
constexpr float kStep = 0.02f;

struct Placing {
    glm::vec3 position;
    glm::quat rotation;
};

// A 10 × 10 grid, ten layers high, each box nudged and turned a little so the pile tumbles.
std::vector<Placing> placings() {
    std::vector<Placing> out;
    out.reserve(kBoxes);
    unsigned seed = 12345;
    auto jitter = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f - 0.5f;
    };
    for (int i = 0; i < kBoxes; ++i) {
        const int x = i % 10;
        const int z = (i / 10) % 10;
        const int y = i / 100;
        const glm::vec3 p(x * 1.3f - 6.0f + 0.2f * jitter(), 1.0f + y * 1.6f,
                          z * 1.3f - 6.0f + 0.2f * jitter());
        const glm::quat q = glm::angleAxis(0.3f * jitter(), glm::normalize(glm::vec3(
                                                                jitter(), 1.0f, jitter())));
        out.push_back({p, q});
    }
    return out;
}

float meanHeight(const std::vector<glm::vec3>& positions) {
    float sum = 0;
    for (const auto& p : positions) sum += p.y;
    return sum / static_cast<float>(positions.size());
}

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

void BM_RawBullet(benchmark::State& state) {
    const auto places = placings();
    float height = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto config = std::make_unique<btDefaultCollisionConfiguration>();
        auto dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        auto broadphase = std::make_unique<btDbvtBroadphase>();
        auto solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        auto world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                               solver.get(), config.get());
        world->setGravity(btVector3(0, -9.81f, 0));
        btBoxShape groundShape(btVector3(50, 0.5f, 50));
        btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(
            0, nullptr, &groundShape, btVector3(0, 0, 0)));
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world->addRigidBody(&ground);
        btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
        btVector3 inertia;
        boxShape.calculateLocalInertia(1.0f, inertia);
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        for (const auto& pl : places) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
            info.m_startWorldTransform = btTransform(
                btQuaternion(pl.rotation.x, pl.rotation.y, pl.rotation.z, pl.rotation.w),
                btVector3(pl.position.x, pl.position.y, pl.position.z));
            auto body = std::make_unique<btRigidBody>(info);
            world->addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) benchmark::DoNotOptimize(world->stepSimulation(kStep, 0));
        state.PauseTiming();
        std::vector<glm::vec3> positions;
        for (const auto& b : bodies) {
            const btVector3 o = b->getWorldTransform().getOrigin();
            positions.emplace_back(o.x(), o.y(), o.z());
        }
        height = meanHeight(positions);
        for (auto& b : bodies) world->removeRigidBody(b.get());
        world->removeRigidBody(&ground);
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
