// Rigid bodies: creation, poses, velocities, forces, switches and sleep.
#include "engine/physics/backend/physics_world.h"

#include "engine/physics/backend/collision_rules.h"
#include "engine/physics/backend/hand_moves.h"
#include "engine/physics/backend/world_impl.h"

#include <algorithm>
#include <cmath>

namespace cr::phys {

namespace {

// Bullet takes a mass of zero for a body that cannot move, so createBody and setMass raise zero
// and negative masses to this floor.
constexpr float kMinMass = 1e-6f;

// Bullet scales forces and impulses by this factor: FreezePositionY alone gives (1, 0, 1).
btVector3 linearFactor(std::uint32_t freeze) {
    return {(freeze & FreezePositionX) ? 0.0f : 1.0f, (freeze & FreezePositionY) ? 0.0f : 1.0f,
            (freeze & FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 angularFactor(std::uint32_t freeze) {
    return {(freeze & FreezeRotationX) ? 0.0f : 1.0f, (freeze & FreezeRotationY) ? 0.0f : 1.0f,
            (freeze & FreezeRotationZ) ? 0.0f : 1.0f};
}

// Bullet damps by (1 - d)^dt per step; our drag multiplies by 1 / (1 + drag * dt).
float bulletDamping(float drag, float dt) {
    // A zero step must leave here, since dt divides the exponent below.
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02, d = 1 - 1.02^-50,
    // about 0.628; a step then keeps 0.372^0.02, about 0.980, which is 1 / 1.02.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

void WorldImpl::applyDrag(BodyRec& b, float dt) {
    btRigidBody& rb = *b.rb;
    rb.setDamping(bulletDamping(b.drag, dt), bulletDamping(b.angularDrag, dt));
    // As btRigidBody::applyDamping computes it, for the bounds swept after each step.
    b.keepLinear = btPow(btScalar(1) - rb.getLinearDamping(), dt);
    b.keepAngular = btPow(btScalar(1) - rb.getAngularDamping(), dt);
}

// Derives Bullet's mass, flags, factors, gravity and damping from the record, so it can be
// repeated after a change to any of those fields. The collision shape must be set first, because
// the inertia is measured from it.
void WorldImpl::applyBodyMassAndFlags(BodyRec& b) {
    btRigidBody& rb = *b.rb;
    int flags = rb.getCollisionFlags();
    if (b.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    rb.setCollisionFlags(flags);

    if (b.kinematic) {
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (!b.solids.empty()) {
            rb.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
        } else {
            // No solid collider to measure: a solid ball of radius 0.5.
            const float i = 0.1f * b.mass;
            // A ball's inertia is 2/5 * m * r^2, here 0.4 * 0.25 * m, so 2 kg gives 0.2 about each
            // axis. Bullet would read zero inertia as a body that cannot turn.
            inertia.setValue(i, i, i);
        }
        rb.setMassProps(b.mass, inertia);
    }
    rb.setLinearFactor(linearFactor(b.freeze));
    rb.setAngularFactor(angularFactor(b.freeze));
    // setMassProps changes the local inertia alone; the world-space tensor has to be recomputed
    // from it.
    rb.updateInertiaTensor();

    int rbFlags = rb.getFlags();
    if (b.useGravity && !b.kinematic) {
        rb.setFlags(rbFlags & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(toBt(gravity));
    } else {
        // Without this flag Bullet would give the body the world's gravity again when it is added
        // to the world.
        rb.setFlags(rbFlags | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    applyDrag(b, dragDt > 0.0f ? dragDt : 0.02f);

    float ccd = 0.0f;
    if (b.continuous && !b.kinematic) {
        // The smallest solid decides, with 0 meaning none seen yet. Radii 0.5 and 0.2 give ccd
        // 0.2, so a motion threshold of 0.1 and a swept sphere of 0.08. A threshold left at 0
        // turns Bullet's continuous test off.
        for (const auto* c : b.solids) {
            const float r = inscribedRadius(c->shape);
            ccd = ccd == 0.0f ? r : std::min(ccd, r);
        }
    }
    rb.setCcdMotionThreshold(ccd * 0.5f);
    rb.setCcdSweptSphereRadius(ccd * 0.4f);
}

// Bullet takes the group and mask, and reads the static and kinematic flags, when a body is added,
// so the body leaves the world before they change. This is also how a pending body enters the
// world for the first time.
void WorldImpl::readdBody(BodyRec& b) {
    btRigidBody& rb = *b.rb;
    if (rb.getBroadphaseHandle()) world->removeRigidBody(&rb);
    applyBodyMassAndFlags(b);
    std::uint32_t group = 0;
    std::uint32_t mask = 0;
    // One Bullet body stands for all its solids, so it gets the union of their layers and masks; a
    // body without solids gets 0 for both.
    for (const auto* c : b.solids) {
        group |= layerBit(c->layer);
        mask |= layers.collisionMask(c->layer);
    }
    world->addRigidBody(&rb, static_cast<int>(group), static_cast<int>(mask));
    // Added at its pose alone; the next step sweeps its motion.
    markStale(b);
    if (!pendingBodies.empty()) {
        pendingBodies.erase(std::remove(pendingBodies.begin(), pendingBodies.end(), &b),
                            pendingBodies.end());
    }
    // Adding puts kinematic bodies to sleep; a sleeping kinematic body would not carry its moves.
    if (b.kinematic) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // activate cannot lift DISABLE_DEACTIVATION, so a body that was kinematic needs the forced
        // change first, or it could not fall asleep again.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
}

// The body starts outside the Bullet world with the shared empty shape, so a missing broadphase
// handle is a normal state, which the other methods test for before they touch the world.
BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
    auto& w = *impl_;
    auto rec = std::make_unique<BodyRec>();
    BodyRec& b = *rec;
    b.world = &w;
    b.mass = std::max(desc.mass, kMinMass);
    b.kinematic = desc.kinematic;
    b.useGravity = desc.useGravity;
    b.drag = std::max(0.0f, desc.drag);
    b.angularDrag = std::max(0.0f, desc.angularDrag);
    b.freeze = desc.freeze;
    b.continuous = desc.continuous;
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, &w.emptyShape);
    info.m_friction = kSideFriction;
    b.rb = std::make_unique<btRigidBody>(info);
    const btTransform t = toBt(desc.pose);
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    b.rb->setUserPointer(&b);
    b.rb->setUserIndex(kTagBody);
    b.sweepFrom = t;
    // The record stays at its heap address when the pointer moves into the slot, so b and the user
    // pointer set above remain valid.
    b.id = BodyId{w.bodies.add(std::move(rec))};
    w.applyBodyMassAndFlags(b);
    w.pendingBodies.push_back(&b);
    return b.id;
}

void PhysicsWorld::removeBody(BodyId id) {
    auto& w = *impl_;
    BodyRec* b = w.body(id);
    if (!b) return;
    for (auto* v : std::vector<VehicleRec*>(b->vehicles)) w.destroyVehicle(*v);
    // A copy, because destroyCollider erases from the body's own list.
    const auto attached = b->colliders;
    for (auto* c : attached) w.destroyCollider(*c);
    // Comes after the colliders: destroying a plugged solid one rebuilds the body, which adds it
    // to the world even if it was still pending.
    if (b->rb->getBroadphaseHandle()) w.world->removeRigidBody(b->rb.get());
    w.pendingBodies.erase(std::remove(w.pendingBodies.begin(), w.pendingBodies.end(), b),
                          w.pendingBodies.end());
    w.bodiesWithTriggers.erase(
        std::remove(w.bodiesWithTriggers.begin(), w.bodiesWithTriggers.end(), b),
        w.bodiesWithTriggers.end());
    // Frees the record. staleBounds may still hold this id, but it no longer resolves to a body.
    w.bodies.take(id.value);
}

bool PhysicsWorld::hasBody(BodyId id) const { return impl_->body(id) != nullptr; }

Pose PhysicsWorld::bodyPose(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? toPose(b->rb->getWorldTransform()) : Pose{};
}

void PhysicsWorld::setBodyPose(BodyId id, const Pose& pose, Placement placement) {
    auto& w = *impl_;
    BodyRec* b = w.body(id);
    if (!b) return;
    btRigidBody& rb = *b->rb;
    btTransform t = toBt(pose);
    // blockedMove has the last word on a hand move of a dynamic solid body. Kinematic bodies,
    // bodies without solids and bodies still pending go exactly where asked.
    if (placement == Placement::Move && !b->kinematic && !b->solids.empty() && rb.getBroadphaseHandle())
        t = blockedMove(w, *b, rb.getCenterOfMassTransform(), t);
    if (b->kinematic) {
        // The step derives the kinematic velocity from the last step's pose to this one.
        rb.setWorldTransform(t);
        // With both poses equal the step derives no velocity. A jump of 0.1 before a step of 0.02
        // s would otherwise count as 5 units per second.
        if (placement == Placement::Teleport) rb.setInterpolationWorldTransform(t);
    } else {
        rb.setCenterOfMassTransform(t);
        rb.activate(true);
    }
    // Trigger sweeps start here, so a teleport skips the triggers in between, while a move keeps
    // the old start and sweeps across them.
    if (placement == Placement::Teleport) b->sweepFrom = t;
    if (rb.getBroadphaseHandle()) w.world->updateSingleAabb(&rb);
    w.markStale(*b);
    w.syncAttachedTriggers(*b);
}

glm::vec3 PhysicsWorld::velocity(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? toGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setVelocity(BodyId id, const glm::vec3& v) {
    BodyRec* b = impl_->body(id);
    if (!b || b->kinematic) return;
    // Setting a velocity bypasses Bullet's own scaling by the factor, so frozen axes are cleared
    // by hand: with Y frozen, (3, 4, 0) becomes (3, 0, 0).
    b->rb->setLinearVelocity(toBt(v) * b->rb->getLinearFactor());
    b->rb->activate(true);
    impl_->markStale(*b);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? glm::degrees(toGlm(b->rb->getAngularVelocity())) : glm::vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(BodyId id, const glm::vec3& degreesPerSecond) {
    BodyRec* b = impl_->body(id);
    if (!b || b->kinematic) return;
    b->rb->setAngularVelocity(toBt(glm::radians(degreesPerSecond)) * b->rb->getAngularFactor());
    b->rb->activate(true);
    impl_->markStale(*b);
}

void PhysicsWorld::addForce(BodyId id, const glm::vec3& force, ForceMode mode) {
    BodyRec* b = impl_->body(id);
    if (!b || b->kinematic) return;
    btRigidBody& rb = *b->rb;
    const btVector3 f = toBt(force);
    // The first two add to the force the next step uses up; the last two change the velocity at
    // once. For 2 kg, a value of 10 and a step of 0.02 s, the speed gained before damping is 0.1,
    // 0.2, 5 and 10.
    switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(f); break;
    case ForceMode::Acceleration: rb.applyCentralForce(f * b->mass); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange:
        rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor());
        break;
    }
    rb.activate(true);
    impl_->markStale(*b);
}

float PhysicsWorld::mass(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? b->mass : 0.0f;
}

// A kinematic body stores the new mass but keeps zero in Bullet until it turns dynamic.
void PhysicsWorld::setMass(BodyId id, float mass) {
    BodyRec* b = impl_->body(id);
    if (!b) return;
    b->mass = std::max(mass, kMinMass);
    impl_->applyBodyMassAndFlags(*b);
}

bool PhysicsWorld::isKinematic(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b && b->kinematic;
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
    BodyRec* b = impl_->body(id);
    if (!b || b->kinematic == kinematic) return;
    b->kinematic = kinematic;
    btRigidBody& rb = *b->rb;
    // Neither direction carries motion over: a body taken over by hand, or handed back, starts still.
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    // Re-adding is needed because Bullet sorts bodies by these flags on entry; it also brings in a
    // pending body.
    impl_->readdBody(*b);
}

bool PhysicsWorld::usesGravity(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b && b->useGravity;
}

void PhysicsWorld::setUseGravity(BodyId id, bool useGravity) {
    BodyRec* b = impl_->body(id);
    if (!b) return;
    b->useGravity = useGravity;
    impl_->applyBodyMassAndFlags(*b);
    // A sleeping body would otherwise hang where it is after gravity comes on.
    if (!b->kinematic) b->rb->activate(true);
}

void PhysicsWorld::setDrag(BodyId id, float drag, float angularDrag) {
    BodyRec* b = impl_->body(id);
    if (!b) return;
    b->drag = std::max(0.0f, drag);
    b->angularDrag = std::max(0.0f, angularDrag);
    impl_->applyDrag(*b, impl_->dragDt > 0.0f ? impl_->dragDt : 0.02f);
    impl_->markStale(*b);
}

std::uint32_t PhysicsWorld::freeze(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b ? b->freeze : 0u;
}

void PhysicsWorld::setFreeze(BodyId id, std::uint32_t freezeBits) {
    BodyRec* b = impl_->body(id);
    if (!b) return;
    b->freeze = freezeBits & FreezeAll;
    impl_->applyBodyMassAndFlags(*b);
    btRigidBody& rb = *b->rb;
    // The new factors hold back later forces but leave present velocity alone, so motion along
    // newly frozen axes is removed here, after the factors are set.
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
    impl_->markStale(*b);
}

bool PhysicsWorld::isSleeping(BodyId id) const {
    const BodyRec* b = impl_->body(id);
    return b && !b->kinematic && b->rb->getActivationState() == ISLAND_SLEEPING;
}

// Velocities and forces are cleared first, or they would carry the body on as soon as something
// woke it.
void PhysicsWorld::sleep(BodyId id) {
    BodyRec* b = impl_->body(id);
    if (!b || b->kinematic) return;
    btRigidBody& rb = *b->rb;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    rb.forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::wakeUp(BodyId id) {
    BodyRec* b = impl_->body(id);
    if (!b || b->kinematic) return;
    b->rb->activate(true);
}

}  // namespace cr::phys
