/*
 * Answers ray, sphere and overlap queries for game code, and forwards collision ignores and layer
 * lookups. Each query goes through ready(), which finds the world's system and syncs moved
 * transforms before the backend is asked; the backend's hits are then mapped back to colliders
 * through their user data. Without a system a query comes back empty or false. Layer lookups take
 * no world and read the table from physicsLayers().
 */
#include "engine/physics/physics.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

#include <spdlog/spdlog.h>

#include <cmath>

namespace cr {

namespace {

// The world's system, brought up to date with the scene; null (logged once) when there is none.
PhysicsSystem* ready(World& world) {
    PhysicsSystem* s = PhysicsSystem::of(world);
    if (!s) {
        // Static, so one message covers every world and every kind of query in the process.
        static bool warned = false;
        if (!warned) {
            warned = true;
            spdlog::error("physics query in a world without a PhysicsSystem: nothing is hit");
        }
        return nullptr;
    }
    s->syncTransforms(world);
    return s;
}

// NaN needs its own test because NaN < 0 is false. Both NaN and -5 become 0, while infinity passes
// through unchanged.
float rayLength(float maxDistance) { return std::isnan(maxDistance) || maxDistance < 0 ? 0.0f : maxDistance; }

bool toHit(const phys::RayHit& h, RaycastHit& out) {
    Collider* c = PhysicsSystem::colliderOf(h.userData);
    // Returns before writing, so out is unchanged when the user data leads to no collider.
    if (!c) return false;
    out.point = h.point;
    out.normal = h.normal;
    out.distance = h.distance;
    out.collider = c;
    out.rigidbody = c->attachedRigidbody();
    return true;
}

}  // namespace

SceneObject* RaycastHit::object() const { return collider ? &collider->object() : nullptr; }

bool Physics::raycast(World& world, const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      std::uint32_t layerMask, bool hitTriggers) {
    PhysicsSystem* s = ready(world);
    if (!s) return false;
    auto h = s->backend().rayCast(origin, direction, rayLength(maxDistance), {layerMask, hitTriggers});
    // The && tests h before *h is read. On false, hit keeps whatever the caller had in it.
    return h && toHit(*h, hit);
}

bool Physics::raycast(World& world, const Vec3& origin, const Vec3& direction, float maxDistance,
                      std::uint32_t layerMask, bool hitTriggers) {
    // The hit is filled and dropped; this overload answers by the same rules as the one above.
    RaycastHit hit;
    return raycast(world, origin, direction, maxDistance, hit, layerMask, hitTriggers);
}

bool Physics::sphereCast(World& world, const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                         RaycastHit& hit, std::uint32_t layerMask, bool hitTriggers) {
    PhysicsSystem* s = ready(world);
    if (!s) return false;
    auto h = s->backend().sphereCast(origin, radius, direction, rayLength(maxDistance), {layerMask, hitTriggers});
    return h && toHit(*h, hit);
}

std::vector<RaycastHit> Physics::raycastAll(World& world, const Vec3& origin, const Vec3& direction,
                                            float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
    std::vector<RaycastHit> out;
    PhysicsSystem* s = ready(world);
    if (!s) return out;
    for (const phys::RayHit& h : s->backend().rayCastAll(origin, direction, rayLength(maxDistance),
                                                         {layerMask, hitTriggers})) {
        RaycastHit hit;
        // Hits that lead to no collider are left out, so the list can be shorter than the
        // backend's; the order is kept.
        if (toHit(h, hit)) out.push_back(hit);
    }
    return out;
}

std::vector<Collider*> Physics::overlapSphere(World& world, const Vec3& centre, float radius,
                                              std::uint32_t layerMask, bool hitTriggers) {
    std::vector<Collider*> out;
    PhysicsSystem* s = ready(world);
    if (!s) return out;
    for (const phys::OverlapHit& h : s->backend().overlapSphere(centre, radius, {layerMask, hitTriggers})) {
        if (Collider* c = PhysicsSystem::colliderOf(h.userData)) out.push_back(c);
    }
    return out;
}

bool Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    PhysicsSystem* s = PhysicsSystem::of(a.world());
    // s is tested first, so two worlds that both lack a system do not pass as one shared world.
    if (!s || PhysicsSystem::of(b.world()) != s) {
        spdlog::error("Physics.ignoreCollision between '{}' and '{}': they are not in one physics world",
                      a.object().path(), b.object().path());
        return false;
    }
    s->ignoreCollision(a, b, ignore);
    return true;
}

bool Physics::isIgnoringCollision(const Collider& a, const Collider& b) {
    PhysicsSystem* s = PhysicsSystem::of(a.world());
    // Only a's world is looked up, and without a system there the answer is false.
    return s && s->isIgnoring(a, b);
}

std::uint32_t Physics::layerMask(std::initializer_list<std::string_view> names) { return physicsLayers().mask(names); }

int Physics::nameToLayer(std::string_view name) { return physicsLayers().layerOf(name); }

const std::string& Physics::layerToName(int layer) { return physicsLayers().name(layer); }

bool Physics::layersCollide(int a, int b) { return physicsLayers().collides(a, b); }

}  // namespace cr
