/*
 * Measures a pile of falling boxes stepped by Bullet directly, and supplies the placings and the
 * mean height used to judge the result. Each iteration builds a new world from the same placings
 * with the timer paused, then times kSteps steps. The timer is paused again to read the heights
 * and take the bodies out of the world.
 */
#include "bench/physics/box_pile.h"

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace crbench {

namespace {
// The engine gives every body and collider this friction, so contacts meet at 0.6; the raw pile
// must do the same to do the same work.
constexpr float kSideFriction = 0.7745967f;
}  // namespace

std::vector<Placing> placings() {
    std::vector<Placing> out;
    out.reserve(kBoxes);
    unsigned seed = 12345;
    auto jitter = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // Uses 16 bits of the state, giving -0.5 to 0.5 with both ends included.
        return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f - 0.5f;
    };
    for (int i = 0; i < kBoxes; ++i) {
        // Layers of 10 by 10: box 237 is column 7, row 3, layer 2, so it starts near x 3.1, y 4.2,
        // z -2.1, shifted by up to 0.1 sideways.
        const int x = i % 10;
        const int z = (i / 10) % 10;
        const int y = i / 100;
        const glm::vec3 p(x * 1.3f - 6.0f + 0.2f * jitter(), 1.0f + y * 1.6f, z * 1.3f - 6.0f + 0.2f * jitter());
        // Tilts by at most 0.15 radians. The fixed 1.0 in the axis keeps it from being zero, which
        // normalize could not handle.
        const glm::quat q = glm::angleAxis(0.3f * jitter(), glm::normalize(glm::vec3(jitter(), 1.0f, jitter())));
        out.push_back({p, q});
    }
    return out;
}

// Divides by the number of positions, so there must be at least one.
float meanHeight(const std::vector<glm::vec3>& positions) {
    float sum = 0;
    for (const auto& p : positions) sum += p.y;
    return sum / static_cast<float>(positions.size());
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
        // Bullet multiplies the two friction values at a contact: 0.7745967 squared is 0.6.
        ground.setFriction(kSideFriction);
        // The slab is 0.5 thick on each side of its centre, so its top lies at y = 0.
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world->addCollisionObject(&ground);
        btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
        btVector3 inertia;
        boxShape.calculateLocalInertia(1.0f, inertia);
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        for (const auto& pl : places) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
            info.m_friction = kSideFriction;
            info.m_startWorldTransform =
                btTransform(btQuaternion(pl.rotation.x, pl.rotation.y, pl.rotation.z, pl.rotation.w),
                            btVector3(pl.position.x, pl.position.y, pl.position.z));
            auto body = std::make_unique<btRigidBody>(info);
            world->addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
        state.ResumeTiming();
        // With 0 substeps allowed, Bullet takes one step of exactly kStep, without splitting or
        // interpolating it.
        for (int s = 0; s < kSteps; ++s) benchmark::DoNotOptimize(world->stepSimulation(kStep, 0));
        state.PauseTiming();
        std::vector<glm::vec3> positions;
        for (const auto& b : bodies) {
            const btVector3 o = b->getWorldTransform().getOrigin();
            positions.emplace_back(o.x(), o.y(), o.z());
        }
        height = meanHeight(positions);
        // The bodies and the ground are destroyed before the world, so they must leave it first.
        for (auto& b : bodies) world->removeRigidBody(b.get());
        world->removeCollisionObject(&ground);
        state.ResumeTiming();
    }
    state.counters["mean_height"] = height;
}

}  // namespace crbench
