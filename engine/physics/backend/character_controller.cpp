/*
 * Walks an upright capsule through the world with Bullet queries instead of forces. A move first
 * pushes the capsule out of overlaps, then tries the path up, along and down with the step lift,
 * and tries again without the lift if that left it raised on something that is not a step. The
 * helpers on that path are const and hand capsule centres along by value; place() alone stores the
 * outcome, converting between centre and controller origin happens around it. The three query
 * callbacks leave out the capsule itself and triggers, and let solidContact() settle the rest.
 */
#include "engine/physics/backend/character_controller.h"

#include "engine/physics/backend/query_callbacks.h"
#include "engine/physics/backend/world_impl.h"

#include <algorithm>
#include <cmath>

namespace cr::phys {

namespace {

// One round deals with one surface. Distance still left after the last round is dropped, not
// carried into the next move.
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
// Penetrations shallower than this are left alone (world units).
constexpr float kPenetrationSlop = 1e-4f;

// Takes the capsule's centre, not the controller's origin. The identity rotation keeps the capsule
// upright in each sweep and contact test.
btTransform at(const glm::vec3& p) { return btTransform(btQuaternion::getIdentity(), toBt(p)); }

// Nearest solid surface facing the motion; surfaces the capsule slides along or leaves are not hits.
struct SolidSweep : btCollisionWorld::ConvexResultCallback {
    const ColliderRec& self;
    btVector3 dir;
    std::uint32_t mask;
    bool hit = false;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};

    SolidSweep(const ColliderRec& s, const btVector3& d, std::uint32_t m)
        : self(s), dir(d), mask(m) {}

    // Replaces Bullet's two-way group test with a cheap first pass on the other object's group.
    // Ignored pairs and disabled colliders are sorted out per collider in addSingleResult().
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == self.object.get()) return false;
        if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
        return !isTriggerObject(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        const ColliderRec* other = colliderOfObject(o, childIndexOf(o, r.m_localShapeInfo));
        // Returning the fraction unchanged discards this hit and lets the search go on, so an
        // ignored collider does not hide a solid one behind it.
        if (!other || !solidContact(self, *other)) return m_closestHitFraction;
        btVector3 n;
        if (!facingNormal(r, normalInWorld, dir, n)) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
            point = normalInWorld ? r.m_hitPointLocal
                                  : o->getWorldTransform() * r.m_hitPointLocal;
            hit = true;
        }
        return m_closestHitFraction;
    }
};

// Nearest solid surface under a short ray, for the normal of the face the capsule stands on.
struct SolidRay : btCollisionWorld::RayResultCallback {
    const ColliderRec& self;
    std::uint32_t mask;
    btVector3 normal{0, 1, 0};

    SolidRay(const ColliderRec& s, std::uint32_t m) : self(s), mask(m) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == self.object.get()) return false;
        if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
        return !isTriggerObject(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const btCollisionObject* o = r.m_collisionObject;
        const ColliderRec* other = colliderOfObject(o, childIndexOf(o, r.m_localShapeInfo));
        if (!other || !solidContact(self, *other)) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            // hasHit() looks at this pointer, so without it supportNormal() would take each ray
            // for a miss.
            m_collisionObject = o;
            // A normal is a direction, so only the object's rotation applies, not its position.
            normal = normalInWorld ? r.m_hitNormalLocal
                                   : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        }
        return m_closestHitFraction;
    }
};

// How far each solid the capsule overlaps wants to push it out.
struct PushOut : btCollisionWorld::ContactResultCallback {
    const ColliderRec& self;
    std::uint32_t mask;
    btVector3 push{0, 0, 0};
    bool any = false;

    PushOut(const ColliderRec& s, std::uint32_t m) : self(s), mask(m) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == self.object.get()) return false;
        if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
        return !isTriggerObject(proxy);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Negative while the shapes overlap: a distance of -0.05 adds a push of 0.05 along the
        // normal.
        const float d = cp.getDistance();
        if (d >= -kPenetrationSlop) return 0;
        // Bullet may hand over the capsule as either object, so the side is found by comparing
        // pointers; the normal's sign and the child index both depend on it.
        const bool selfFirst = w0->getCollisionObject() == self.object.get();
        const btCollisionObjectWrapper* ow = selfFirst ? w1 : w0;
        // The leaf shape names its collider directly when it carries our tag. Otherwise the object
        // and its child index lead to it.
        const ColliderRec* other = colliderOfShape(ow->getCollisionShape());
        if (!other) other = colliderOfObject(ow->getCollisionObject(), selfFirst ? i1 : i0);
        if (!other || !solidContact(self, *other)) return 0;
        // The normal is on the second object, pointing at the first.
        const btVector3 n = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        push += n * (-d);
        any = true;
        return 0;
    }
};

}  // namespace

// The fraction is a share of the delta given to sweep(), including the skin or probe length the
// caller added, so callers take the skin off again. Normal and point mean something only when hit
// is set.
struct CharacterController::Sweep {
    bool hit = false;
    float fraction = 1.0f;
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec3 point{0.0f};
};

// The outcome of one try, kept apart from the controller so that move() can throw it away and
// start again from the same centre.
struct CharacterController::Attempt {
    glm::vec3 centre{0.0f};
    std::uint32_t flags = CollidedNone;
    bool rejectStep = false;
};

CharacterController::CharacterController(WorldImpl& world, ColliderRec& collider,
                                         const ControllerDesc& desc)
    : world_(world), collider_(collider) {
    stepOffset_ = std::max(0.0f, desc.stepOffset);
    setSlopeLimit(desc.slopeLimit);
    skinWidth_ = std::max(1e-4f, desc.skinWidth);
    minMove_ = std::max(0.0f, desc.minMoveDistance);
    // The pose has to be set before setCapsule(), which plugs the collider into the world.
    collider_.pose = Pose{desc.position, glm::quat(1, 0, 0, 0)};
    setCapsule(desc.radius, desc.height, desc.centre);
}

CharacterController::~CharacterController() = default;

void CharacterController::setCapsule(float radius, float height, const glm::vec3& centre) {
    radius_ = std::max(1e-3f, radius);
    // The height includes both caps, so it cannot be less than two radii: radius 0.5 with height
    // 0.6 gives height 1.0, a sphere.
    height_ = std::max(height, 2.0f * radius_);
    centre_ = centre;
    // A collider without a shape counts as plugged, so the call from the constructor puts it into
    // the world. A disabled controller has a shape but is not plugged, and stays out after a
    // resize.
    const bool wasPlugged = collider_.plugged || collider_.built.shape == nullptr;
    world_.unplug(collider_);
    // The object lets go of the old shape before collider_.built, which owns it, is replaced.
    if (collider_.object) collider_.object->setCollisionShape(nullptr);
    collider_.shape = CapsuleShape{radius_, height_, Axis::Y, centre_};
    collider_.built = buildShape(collider_.shape, nullptr);
    collider_.tagShape();
    if (wasPlugged) world_.plug(collider_);
}

void CharacterController::setSlopeLimit(float degrees) {
    // Within 0 to 90 degrees the cosine only falls as the angle grows, so "normal.y at least the
    // cosine" means walkable. A limit of 45 gives about 0.707.
    slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f);
    cosSlopeLimit_ = std::cos(glm::radians(slopeLimit_));
}

glm::vec3 CharacterController::position() const { return collider_.pose.position; }

ColliderId CharacterController::collider() const { return collider_.id; }

bool CharacterController::enabled() const { return collider_.enabled; }

void CharacterController::setEnabled(bool enabled) {
    if (collider_.enabled == enabled) return;
    if (!enabled) {
        // Pairs end and the collider is unplugged while it still counts as enabled; on the way
        // back it is enabled before it is plugged.
        world_.endPairsOf(collider_);
        world_.unplug(collider_);
        collider_.enabled = false;
    } else {
        collider_.enabled = true;
        world_.plug(collider_);
    }
}

void CharacterController::place(const glm::vec3& origin) {
    collider_.pose.position = origin;
    // Unplugged, only the pose is kept. Plugged, the object and its bounding box must follow at
    // once, or later queries would look for the capsule at its old place.
    if (collider_.plugged) {
        collider_.object->setWorldTransform(at(origin + centre_));
        world_.world->updateSingleAabb(collider_.object.get());
    }
}

void CharacterController::setPosition(const glm::vec3& position, Placement placement) {
    place(position);
    // Only a teleport brings sweepFrom along to the new pose; a plain move leaves it as it was.
    if (placement == Placement::Teleport && collider_.controller) {
        collider_.controller->sweepFrom = toBt(collider_.pose);
    }
}

CharacterController::Sweep CharacterController::sweep(const glm::vec3& centre,
                                                      const glm::vec3& delta) const {
    Sweep out;
    const float len = glm::length(delta);
    // Too short to have a direction; this also keeps the division below away from zero.
    if (len < 1e-7f) return out;
    SolidSweep cb(collider_, toBt(delta / len), world_.layers.collisionMask(collider_.layer));
    auto* capsule = static_cast<btConvexShape*>(collider_.built.shape.get());
    world_.world->convexSweepTest(capsule, at(centre), at(centre + delta), cb);
    if (cb.hit) {
        out.hit = true;
        out.fraction = cb.m_closestHitFraction;
        out.normal = toGlm(cb.normal);
        out.point = toGlm(cb.point);
    }
    return out;
}

glm::vec3 CharacterController::supportNormal(const Sweep& s) const {
    // On an edge the contact normal leans toward the capsule however flat the face beyond it is.
    // A short ray just past the contact, away from the capsule, finds the face itself.
    glm::vec3 away(-s.normal.x, 0.0f, -s.normal.z);
    // With a nearly vertical normal there is no sideways direction, so the ray drops straight
    // through the contact point, from 0.05 above it to 0.05 below.
    const float al = glm::length(away);
    away = al > 1e-4f ? away / al : glm::vec3(0.0f);
    const glm::vec3 from = s.point + away * 0.01f + glm::vec3(0.0f, 0.05f, 0.0f);
    const glm::vec3 to = from - glm::vec3(0.0f, 0.1f, 0.0f);
    SolidRay cb(collider_, world_.layers.collisionMask(collider_.layer));
    world_.world->rayTest(toBt(from), toBt(to), cb);
    // If the ray finds no face, the sweep's own normal has to do.
    if (!cb.hasHit() || cb.normal.length2() < 1e-12f) return s.normal;
    glm::vec3 n = glm::normalize(toGlm(cb.normal));
    return n.y < 0.0f ? -n : n;
}

glm::vec3 CharacterController::depenetrate(glm::vec3 centre) const {
    btCollisionObject& o = *collider_.object;
    // contactTest() reads the pose from the object itself, so the real object is moved for each
    // round and put back at the end. It must exist, which move() ensures by checking plugged
    // first.
    const btTransform saved = o.getWorldTransform();
    for (int i = 0; i < kDepenetrationIterations; ++i) {
        o.setWorldTransform(at(centre));
        // A fresh callback each round, since the push adds up inside it.
        PushOut cb(collider_, world_.layers.collisionMask(collider_.layer));
        world_.world->contactTest(&o, cb);
        if (!cb.any) break;
        centre += toGlm(cb.push);
    }
    o.setWorldTransform(saved);
    return centre;
}

glm::vec3 CharacterController::slide(glm::vec3 centre, const glm::vec3& horizontal,
                                     std::uint32_t& flags) const {
    const glm::vec3 original = horizontal;
    glm::vec3 remaining = horizontal;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float len = glm::length(remaining);
        if (len < 1e-6f) break;
        const glm::vec3 dir = remaining / len;
        // Sweep one skin further so the capsule stops a skin short of what it meets.
        const Sweep s = sweep(centre, dir * (len + skinWidth_));
        if (!s.hit) {
            centre += remaining;
            break;
        }
        // With len 1, skin 0.02 and a hit at fraction 0.5 the capsule moves 0.5 * 1.02 - 0.02 =
        // 0.49. Already closer than a skin, the result would be negative; the clamp makes it 0 so
        // the capsule does not back off.
        const float moved = std::clamp(s.fraction * (len + skinWidth_) - skinWidth_, 0.0f, len);
        centre += dir * moved;
        glm::vec3 n = s.normal;
        if (n.y < cosSlopeLimit_) {
            // At a limit of 45 degrees a normal.y of -0.8 counts as a ceiling and -0.3 as a side.
            flags |= (n.y <= -cosSlopeLimit_) ? CollidedAbove : CollidedSides;
            // Too steep to walk: slide along it as along a wall, never up it.
            n.y = 0.0f;
            const float nl = glm::length(n);
            if (nl < 1e-4f) break;
            n /= nl;
        }
        const glm::vec3 leftover = dir * (len - moved);
        // Removes the part running into the surface. On walkable ground n keeps its y, so the rest
        // climbs: leftover (1, 0, 0) against normal (-0.6, 0.8, 0) becomes (0.64, 0.48, 0).
        remaining = leftover - n * glm::dot(leftover, n);
        // Never turn back against the wanted direction (corners would shake the capsule).
        if (glm::dot(remaining, original) <= 1e-7f) break;
    }
    return centre;
}

CharacterController::Attempt CharacterController::attempt(const glm::vec3& startCentre,
                                                          const glm::vec3& delta,
                                                          float lift) const {
    Attempt out;
    glm::vec3 p = startCentre;
    const float rise = std::max(delta.y, 0.0f);
    const float fall = std::max(-delta.y, 0.0f);
    const glm::vec3 horizontal(delta.x, 0.0f, delta.z);
    // A purely vertical move gets no lift, so there is no step to undo or reject.
    const float liftWanted = glm::length(horizontal) > 1e-6f ? lift : 0.0f;

    // Up: the caller's rise, then the step lift.
    const float upWanted = rise + liftWanted;
    float upDone = 0.0f;
    if (upWanted > 0.0f) {
        const float probe = upWanted + skinWidth_;
        const Sweep s = sweep(p, glm::vec3(0.0f, probe, 0.0f));
        upDone = s.hit ? std::clamp(s.fraction * probe - skinWidth_, 0.0f, upWanted) : upWanted;
        // With no rise asked for, a low ceiling that merely shortens the step lift is not
        // reported.
        if (s.hit && rise > 0.0f && upDone < upWanted) out.flags |= CollidedAbove;
        p.y += upDone;
    }
    // The caller's rise is served first and only the excess is lift: rise 0.1, lift 0.3 and 0.25
    // achieved leave a lift of 0.15.
    const float liftDone = upDone - std::min(upDone, rise);

    // Along: collide and slide.
    p = slide(p, horizontal, out.flags);

    // Down: undo the lift and take the fall; a probe of two skins finds ground we stand on.
    const float downWanted = liftDone + fall;
    const float probe = downWanted + 2.0f * skinWidth_;
    const Sweep s = sweep(p, glm::vec3(0.0f, -probe, 0.0f));
    float downDone = downWanted;
    bool standsOnStep = false;
    if (s.hit) {
        // May exceed downWanted by up to one skin, which settles the capsule a skin above the
        // ground: with skin 0.02 and nothing to undo, the probe is 0.04, and a hit at 0.75 lowers
        // it by 0.01.
        downDone = std::max(0.0f, s.fraction * probe - skinWidth_);
        out.flags |= CollidedBelow;
        // A step is walkable ground no higher than the lift reached: not an edge the rounded
        // capsule merely hangs on.
        const float footAtStart = startCentre.y - height_ * 0.5f;
        // Both tests have a small tolerance: with the foot at 0, no rise and a lift of 0.3,
        // contact up to 0.301 passes.
        standsOnStep = supportNormal(s).y >= cosSlopeLimit_ - 1e-4f &&
                       s.point.y <= footAtStart + rise + lift + 1e-3f;
    }
    p.y -= downDone;

    // Standing higher than without the lift is only allowed on a step.
    const float stepClimb = liftDone - downDone;
    out.rejectStep = liftDone > 0.0f && stepClimb > 1e-4f && !standsOnStep;
    out.centre = p;
    return out;
}

std::uint32_t CharacterController::move(const glm::vec3& delta) {
    if (!collider_.plugged) {
        lastMove_ = glm::vec3(0.0f);
        flags_ = CollidedNone;
        return flags_;
    }
    const glm::vec3 startCentre = collider_.pose.position + centre_;
    const glm::vec3 c = depenetrate(startCentre);
    // A tiny move only resolves overlaps. The flags of the previous move stay, so a resting
    // controller remains grounded.
    if (glm::length(delta) < minMove_) {
        place(c - centre_);
        lastMove_ = c - startCentre;
        return flags_;
    }
    Attempt a = attempt(c, delta, stepOffset_);
    // Starts again from the same centre. Without lift liftDone is 0, so this second result cannot
    // be rejected.
    if (a.rejectStep) a = attempt(c, delta, 0.0f);
    place(a.centre - centre_);
    flags_ = a.flags;
    // Measured from before the push out of overlaps, so it can differ from delta even in open
    // space.
    lastMove_ = a.centre - startCentre;
    return flags_;
}

}  // namespace cr::phys
