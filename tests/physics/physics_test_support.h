#pragma once
// Small fixture worlds for the physics tests.
#include "engine/physics/backend/physics_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace cr::phys::test {

inline constexpr float kStep = 0.02f;

/// A static 100 × 1 × 100 floor whose top face is at `top` (world units).
inline ColliderId addFloor(PhysicsWorld& w, float top = 0.0f, int layer = 0) {
    ColliderDesc d;
    d.shape = BoxShape{{100.0f, 1.0f, 100.0f}};
    d.pose.position = {0.0f, top - 0.5f, 0.0f};
    d.layer = layer;
    d.userData = 1000;
    return w.createCollider(d);
}

/// A dynamic body with one box collider of edge `size` at `position`.
struct BoxBody {
    BodyId body;
    ColliderId collider;
};

inline BoxBody addBox(PhysicsWorld& w, const glm::vec3& position, float size = 1.0f,
                      float mass = 1.0f, int layer = 0, std::uint64_t user = 0) {
    BodyDesc bd;
    bd.pose.position = position;
    bd.mass = mass;
    BoxBody out;
    out.body = w.createBody(bd);
    ColliderDesc cd;
    cd.shape = BoxShape{glm::vec3(size)};
    cd.body = out.body;
    cd.layer = layer;
    cd.userData = user;
    out.collider = w.createCollider(cd);
    return out;
}

/// A static box collider.
inline ColliderId addStaticBox(PhysicsWorld& w, const glm::vec3& position, const glm::vec3& size,
                               bool trigger = false, int layer = 0, std::uint64_t user = 0,
                               const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
    ColliderDesc d;
    d.shape = BoxShape{size};
    d.pose = Pose{position, rotation};
    d.trigger = trigger;
    d.layer = layer;
    d.userData = user;
    return w.createCollider(d);
}

/// Runs `steps` steps of 0.02 s and returns every trigger event of them, in order.
inline std::vector<TriggerEvent> run(PhysicsWorld& w, int steps) {
    std::vector<TriggerEvent> all;
    for (int i = 0; i < steps; ++i) {
        const auto& e = w.step(kStep);
        all.insert(all.end(), e.begin(), e.end());
    }
    return all;
}

inline int count(const std::vector<TriggerEvent>& events, TriggerEvent::Kind kind) {
    int n = 0;
    for (const auto& e : events) n += e.kind == kind ? 1 : 0;
    return n;
}

}  // namespace cr::phys::test
