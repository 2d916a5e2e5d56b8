// Ray casts and sphere overlaps with a layer mask.
#include "engine/physics/backend/physics_world.h"

#include "engine/physics/backend/query_callbacks.h"
#include "engine/physics/backend/world_impl.h"

#include <algorithm>
#include <map>

namespace cr::phys {

namespace {

// Long rays lose precision in single-precision fractions; nothing in a level is farther.
constexpr float kMaxRayLength = 10000.0f;
// A ray origin this far inside a collider counts as inside (world units).
constexpr float kInsideMargin = 1e-4f;

// What rays and sphere casts see: the broadphase's first cut by layer and trigger, then the exact
// collider's (a compound body's broadphase group is the union of its colliders' layers).
bool queryMaySee(const btBroadphaseProxy* proxy, const RayQuery& query) {
    // The group is a bit set, so it is compared as unsigned bits. Passing here is not final: a
    // body with one child on the mask gets through whole, and querySees then judges the child that
    // was hit.
    if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & query.layerMask) == 0) return false;
    return query.hitTriggers || !isTriggerObject(proxy);
}
// A hit that maps to no collider record gives null and is refused, so callers can use c freely
// once this returns true.
bool querySees(const ColliderRec* c, const RayQuery& query) {
    return c && (layerBit(c->layer) & query.layerMask) != 0 && (!c->trigger || query.hitTriggers);
}

// Bullet's rayTest drives this: needsCollision screens each broadphase proxy, then addSingleResult
// receives the exact hits. Bullet clips the rest of the ray to m_closestHitFraction, so lowering
// it discards whatever lies farther. With `all` set it is never lowered and every accepted hit is
// kept.
struct RayCollector : btCollisionWorld::RayResultCallback {
    const WorldImpl& w;
    RayQuery query;
    btVector3 from;
    btVector3 to;
    float length;
    bool all;
    std::vector<RayHit> hits;

    RayCollector(const WorldImpl& world, const RayQuery& q, const btVector3& a, const btVector3& b,
                 float len, bool everyHit)
        : w(world), query(q), from(a), to(b), length(len), all(everyHit) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryMaySee(proxy, query); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const btCollisionObject* o = r.m_collisionObject;
        const ColliderRec* c = colliderOfObject(o, childIndexOf(o, r.m_localShapeInfo));
        // Returning the fraction unchanged drops the hit without shortening the ray, so a collider
        // behind a filtered one can still be found.
        if (!querySees(c, query)) return m_closestHitFraction;
        // A ray that starts inside a solid shape does not report that shape. Meshes skip this test
        // and can be hit from any origin.
        if (!isMesh(c->shape)) {
            // The shape may sit off its collider's origin, so centreLocal is applied before the
            // ray origin is brought into the shape's own space.
            const btTransform shapeWorld = w.colliderWorld(*c) * c->centreLocal();
            const glm::vec3 local = toGlm(shapeWorld.invXform(from));
            if (containsPoint(c->shape, local, kInsideMargin)) return m_closestHitFraction;
        }
        // Despite its name, m_hitNormalLocal is already in world space when normalInWorld is set.
        // Otherwise only the rotation is applied, as a direction has no position.
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        // The normal is turned to face the ray's origin. A downward ray meeting a triangle whose
        // normal is (0, -1, 0) therefore reports (0, 1, 0).
        if (n.dot(to - from) > 0) n = -n;
        const float f = r.m_hitFraction;
        RayHit hit;
        hit.point = toGlm(from.lerp(to, f));
        hit.normal = toGlm(n);
        // The fraction runs over the whole segment: 0.2 on a ray of length 50 is a distance of 10.
        hit.distance = f * length;
        hit.collider = c->id;
        hit.body = c->body ? c->body->id : BodyId{};
        hit.userData = c->userData;
        if (all) {
            hits.push_back(hit);
            return m_closestHitFraction;
        }
        if (f < m_closestHitFraction) {
            hits.assign(1, hit);
            m_closestHitFraction = f;
            m_collisionObject = o;
        }
        return m_closestHitFraction;
    }
};

// The nearest collider a swept sphere meets head-on, judged by its exact collider as rays are.
// Surfaces it only grazes or leaves (a normal not facing the motion) are passed over, so a sphere
// that starts touching something can move away from it.
struct SphereSweep : btCollisionWorld::ConvexResultCallback {
    RayQuery query;
    btVector3 dir;
    // Its distance stays unset until sphereCast fills it in, because the callback knows fractions
    // but not the sweep's length.
    std::optional<RayHit> hit;

    SphereSweep(const RayQuery& q, const btVector3& d) : query(q), dir(d) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryMaySee(proxy, query); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        const ColliderRec* c = colliderOfObject(o, childIndexOf(o, r.m_localShapeInfo));
        if (!querySees(c, query)) return m_closestHitFraction;
        btVector3 n;
        // This must come before the fraction is lowered; a grazed surface that shortened the sweep
        // would hide a real obstacle behind it.
        if (!facingNormal(r, normalInWorld, dir, n)) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        RayHit h;
        h.point = toGlm(normalInWorld ? r.m_hitPointLocal : o->getWorldTransform() * r.m_hitPointLocal);
        h.normal = toGlm(n);
        h.collider = c->id;
        h.body = c->body ? c->body->id : BodyId{};
        h.userData = c->userData;
        hit = h;
        return m_closestHitFraction;
    }
};

}  // namespace

std::optional<RayHit> PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                               float maxDistance, const RayQuery& query) const {
    const float dl = glm::length(direction);
    const float len = std::min(maxDistance, kMaxRayLength);
    // The negated comparisons also turn away NaN, which a plain `<= 0` test would let through.
    if (!(dl > 0.0f) || !(len > 0.0f) || !(radius > 0.0f)) return std::nullopt;
    const glm::vec3 unit = direction / dl;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), toBt(origin + unit * len));
    SphereSweep cb(query, toBt(unit));
    impl_->world->convexSweepTest(&sphere, from, to, cb);
    if (!cb.hit) return std::nullopt;
    // This is how far the sphere's centre travels, not the distance to the contact point. A sphere
    // of radius 0.5 swept 20 units towards a wall 10 away stops at fraction 0.475, so the distance
    // is 9.5.
    cb.hit->distance = cb.m_closestHitFraction * len;
    return cb.hit;
}

std::optional<RayHit> PhysicsWorld::rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, const RayQuery& query) const {
    const float dl = glm::length(direction);
    const float len = std::min(maxDistance, kMaxRayLength);
    if (!(dl > 0.0f) || !(len > 0.0f)) return std::nullopt;
    const btVector3 from = toBt(origin);
    // Direction is normalised here, so its length does not matter: (0, 0, 5) with a maxDistance of
    // 20 still ends 20 units away.
    const btVector3 to = toBt(origin + direction / dl * len);
    RayCollector cb(*impl_, query, from, to, len, false);
    impl_->world->rayTest(from, to, cb);
    if (cb.hits.empty()) return std::nullopt;
    // In nearest-only mode each closer hit replaces the one before, so the list holds at most one
    // entry.
    return cb.hits.front();
}

std::vector<RayHit> PhysicsWorld::rayCastAll(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance, const RayQuery& query) const {
    const float dl = glm::length(direction);
    const float len = std::min(maxDistance, kMaxRayLength);
    if (!(dl > 0.0f) || !(len > 0.0f)) return {};
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + direction / dl * len);
    RayCollector cb(*impl_, query, from, to, len, true);
    impl_->world->rayTest(from, to, cb);
    // A mesh reports every triangle it is crossed through; keep each collider's nearest hit.
    std::map<std::uint64_t, RayHit> nearest;
    for (const auto& h : cb.hits) {
        auto [it, added] = nearest.emplace(h.collider.value, h);
        // Hits arrive in no promised order, so a later one replaces the stored one only if it is
        // nearer: 12, 7, 9 for one collider leaves 7.
        if (!added && h.distance < it->second.distance) it->second = h;
    }
    std::vector<RayHit> out;
    out.reserve(nearest.size());
    for (auto& [id, h] : nearest) out.push_back(h);
    // The map yields hits in id order and the sort is stable, so colliders at equal distances stay
    // ordered by id whatever order Bullet found them in.
    std::stable_sort(out.begin(), out.end(), [](const RayHit& a, const RayHit& b) {
        return a.distance < b.distance;
    });
    return out;
}

std::vector<OverlapHit> PhysicsWorld::overlapSphere(const glm::vec3& centre, float radius,
                                                    const OverlapQuery& query) const {
    if (!(radius > 0.0f)) return {};
    btSphereShape sphere(radius);
    // The probe is never added to the world. It only lends contactTest a shape and a pose, and
    // both it and the sphere need to live just for this call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    // Keyed by collider id, so a collider reported more than once appears once, and the results
    // come out in id order, not by nearness.
    std::map<std::uint64_t, OverlapHit> found;
    TouchCollector cb(&probe, query.layerMask, query.hitTriggers, [&](ColliderRec& c) {
        // Layer and trigger are checked on the collider itself, since its body's group may have
        // matched through a sibling.
        if ((layerBit(c.layer) & query.layerMask) == 0) return;
        if (c.trigger && !query.hitTriggers) return;
        found.emplace(c.id.value, OverlapHit{c.id, c.body ? c.body->id : BodyId{}, c.userData});
    });
    impl_->world->contactTest(&probe, cb);
    std::vector<OverlapHit> out;
    out.reserve(found.size());
    for (auto& [id, h] : found) out.push_back(h);
    return out;
}

}  // namespace cr::phys
