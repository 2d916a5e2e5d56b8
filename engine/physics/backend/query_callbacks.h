#pragma once
// Bullet result callbacks that speak in colliders. Internal to the back end.
//
// Bullet's own callbacks filter two-sided (the query's group must also be in the target's mask);
// ours filter one-sided on the caller's layer mask and then judge each hit by its exact collider,
// since a compound body's broadphase group is the union of its colliders' layers.
#include "engine/physics/backend/collision_rules.h"
#include "engine/physics/backend/world_impl.h"

#include <functional>

namespace cr::phys {

/// The child index Bullet reports for a hit on a compound body (-1 otherwise).
inline int childIndexOf(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    return (info && bodyOfObject(o)) ? info->m_triangleIndex : -1;
}

/// True when the object behind a broadphase proxy is a standalone trigger of ours.
inline bool isTriggerObject(const btBroadphaseProxy* proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o || o->getUserIndex() != kTagCollider) return false;
    return static_cast<const ColliderRec*>(o->getUserPointer())->trigger;
}

/// True when the object behind a broadphase proxy is a static collider of ours.
inline bool isStaticCollider(const btBroadphaseProxy* proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o || o->getUserIndex() != kTagCollider) return false;
    return static_cast<const ColliderRec*>(o->getUserPointer())->kind == ColliderKind::Static;
}

/// The world normal of a sweep's hit when it faces the motion `dir` (a surface the sweep is not
/// leaving or sliding along); false otherwise.
inline bool facingNormal(const btCollisionWorld::LocalConvexResult& r, bool normalInWorld, const btVector3& dir,
                         btVector3& n) {
    n = normalInWorld ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() < 1e-12f) return false;
    n.normalize();
    return n.dot(dir) < -1e-4f;
}

/// Everything touching (distance <= 0) a query object, by collider.
struct TouchCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    std::uint32_t mask;
    bool triggers;
    std::function<void(ColliderRec&)> found;

    /// Static objects are passed over before the narrow phase (a static trigger reports only
    /// against things that move, and its test against the ground mesh would cost the most).
    bool movingOnly = false;

    TouchCollector(const btCollisionObject* s, std::uint32_t m, bool withTriggers,
                   std::function<void(ColliderRec&)> f)
        : self(s), mask(m), triggers(withTriggers), found(std::move(f)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == self) return false;
        if (movingOnly && isStaticCollider(proxy)) return false;
        if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
        return triggers || !isTriggerObject(proxy);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > 0.0f) return 0;
        const bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObjectWrapper* other = selfFirst ? w1 : w0;
        ColliderRec* c = colliderOfShape(other->getCollisionShape());
        if (!c) c = colliderOfObject(other->getCollisionObject(), selfFirst ? i1 : i0);
        if (c) found(*c);
        return 0;
    }
};

/// Every collider a convex shape passes through on its way, by collider. Hits at the very end of
/// the way (beyond `maxFraction`) are left to the overlap test of the end pose.
struct PassCollector : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self;
    bool onlyTriggers;
    float maxFraction;
    std::function<void(ColliderRec&)> found;

    PassCollector(const btCollisionObject* s, bool triggersOnly, float maxFrac,
                  std::function<void(ColliderRec&)> f)
        : self(s), onlyTriggers(triggersOnly), maxFraction(maxFrac), found(std::move(f)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == self) return false;
        return !onlyTriggers || isTriggerObject(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        if (r.m_hitFraction > maxFraction) return m_closestHitFraction;
        const btCollisionObject* o = r.m_hitCollisionObject;
        if (ColliderRec* c = colliderOfObject(o, childIndexOf(o, r.m_localShapeInfo))) found(*c);
        // Leave the closest fraction alone so every object along the way reports.
        return m_closestHitFraction;
    }
};

}  // namespace cr::phys
