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
        const glm::vec3 p(x * 1.3f - 6.0f + 0.2f * jitter(), 1.0f + y * 1.6f, z * 1.3f - 6.0f + 0.2f * jitter());
        const glm::quat q = glm::angleAxis(0.3f * jitter(), glm::normalize(glm::vec3(jitter(), 1.0f, jitter())));
        out.push_back({p, q});
    }
    return out;
}

float meanHeight(const std::vector<glm::vec3>& positions) {
    float sum = 0;
    for (const auto& p : positions) sum += p.y;
    return sum / static_cast<float>(positions.size());
}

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

void BM_RawBullet(benchmark::State& state) {
    const auto places = placings();
    float height = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto config = std::make_unique<btDefaultCollisionConfiguration>();
        auto dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        auto broadphase = std::make_unique<btDbvtBroadphase>();
        auto solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        auto world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                               config.get());
        world->setGravity(btVector3(0, -9.81f, 0));
        btBoxShape groundShape(btVector3(50, 0.5f, 50));
        btCollisionObject ground;
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world->addCollisionObject(&ground);
        btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
        btVector3 inertia;
        boxShape.calculateLocalInertia(1.0f, inertia);
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        for (const auto& pl : places) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
            info.m_startWorldTransform =
                btTransform(btQuaternion(pl.rotation.x, pl.rotation.y, pl.rotation.z, pl.rotation.w),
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
        world->removeCollisionObject(&ground);
        state.ResumeTiming();
    }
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
