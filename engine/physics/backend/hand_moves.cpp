#include "engine/physics/backend/hand_moves.h"

#include "engine/physics/backend/query_callbacks.h"

#include <cmath>

namespace cr::phys {

namespace {

constexpr int kSlides = 3;
// Moves shorter than this are not swept (world units).
constexpr float kMinMove = 1e-5f;

// The nearest static surface facing the motion, for one convex collider of the body.
struct WallSweep : btCollisionWorld::ConvexResultCallback {
    const ColliderRec& self;
    const btRigidBody* own;
    btVector3 dir;
    std::uint32_t mask;
    bool hit = false;
    btVector3 normal{0, 0, 0};

    WallSweep(const ColliderRec& s, const btRigidBody* o, const btVector3& d, std::uint32_t m)
        : self(s), own(o), dir(d), mask(m) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == own) return false;
        if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
        return !isTriggerObject(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        const ColliderRec* other = colliderOfObject(o, childIndexOf(o, r.m_localShapeInfo));
        if (!other || other->kind != ColliderKind::Static || !solidContact(self, *other)) return m_closestHitFraction;
        btVector3 n;
        if (!facingNormal(r, normalInWorld, dir, n)) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
            hit = true;
        }
        return m_closestHitFraction;
    }
};

btTransform childLocal(const BodyRec& b, const ColliderRec& c) {
    if (b.singleLeaf) return btTransform::getIdentity();
    return toBt(c.pose) * c.centreLocal();
}

}  // namespace

btTransform blockedMove(WorldImpl& w, const BodyRec& b, const btTransform& from, const btTransform& to) {
    const float maxNormalY = std::cos(glm::radians(kWallSlopeDegrees));
    btTransform at(to.getBasis(), from.getOrigin());
    btVector3 rest = to.getOrigin() - from.getOrigin();
    for (int slide = 0; slide <= kSlides && rest.length2() > kMinMove * kMinMove; ++slide) {
        const float length = rest.length();
        const btVector3 dir = rest / length;
        float nearest = 1.0f;
        btVector3 surface(0, 0, 0);
        for (const ColliderRec* c : b.solids) {
            if (!c->built.shape->isConvex()) continue;
            const auto* convex = static_cast<const btConvexShape*>(c->built.shape.get());
            const btTransform local = childLocal(b, *c);
            btTransform end = at;
            end.setOrigin(at.getOrigin() + rest);
            WallSweep cb(*c, b.rb.get(), dir, w.layers.collisionMask(c->layer));
            w.world->convexSweepTest(convex, at * local, end * local, cb);
            if (cb.hit && cb.m_closestHitFraction < nearest) {
                nearest = cb.m_closestHitFraction;
                surface = cb.normal;
            }
        }
        if (nearest >= 1.0f) {
            at.setOrigin(at.getOrigin() + rest);
            break;
        }
        const bool floor = surface.y() > maxNormalY;
        // Up to the surface; a wall keeps a skin off it so the next sweep does not start inside,
        // a floor keeps the contact so friction holds the body on a slope.
        at.setOrigin(at.getOrigin() + dir * (nearest * length) + (floor ? btVector3(0, 0, 0) : surface * kWallSkin));
        if (slide == kSlides) break;
        rest *= (1.0f - nearest);
        if (floor) {
            // The rest follows the floor or slope, up or down.
            rest -= surface * rest.dot(surface);
            continue;
        }
        // A wall: the rest goes along it, level, so a slide never climbs it.
        btVector3 flat(surface.x(), 0, surface.z());
        if (flat.length2() < 1e-8f) break;
        flat.normalize();
        rest -= flat * rest.dot(flat);
    }
    return at;
}

}  // namespace cr::phys
