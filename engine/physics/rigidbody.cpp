/*
 * Keeps a body's tuning and passes it, with motion calls, to the physics world whenever the body
 * is in it. A set id_ means "in the world" and is tested before system_ is used; the system owns
 * both, through joinBody() and leaveBody(). Setters store the value first, so one made while the
 * body is out is not lost. Hand placement goes another way: movePosition(), moveRotation() and
 * root motion leave a request or a changed transform for the next physics step.
 */
#include "engine/physics/rigidbody.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace cr {

Rigidbody::~Rigidbody() {
    // Torn down with its world (no callbacks then) or removed after the system went.
    if (system_ && id_) system_->leaveBody(*this, false);
}

// The system that already holds the body wins; otherwise it is looked up through the world, which
// needs an owner. Null means there is nothing to join yet.
PhysicsSystem* Rigidbody::findSystem() const {
    if (system_) return system_;
    return owner_ ? PhysicsSystem::of(world()) : nullptr;
}

void Rigidbody::onLiveStateChanged() {
    const bool want = alive() && object().isLive() && object().activeInHierarchy() && !object().isBeingDestroyed();
    // Wanted and actual state agree, so a repeated notification neither joins nor leaves twice.
    if (want == static_cast<bool>(id_)) return;
    PhysicsSystem* s = findSystem();
    if (!s) return;
    if (want) s->joinBody(*this);
    else s->leaveBody(*this, true);
}

// --- tuning ------------------------------------------------------------------------------------

void Rigidbody::setMass(float kilograms) {
    mass_ = std::max(kilograms, 1e-6f);
    if (id_) system_->backend().setMass(id_, mass_);
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    if (id_) system_->backend().setUseGravity(id_, on);
}

void Rigidbody::setKinematic(bool on) {
    kinematic_ = on;
    applyKinematic();
}

void Rigidbody::holdKinematic() {
    ++holds_;
    applyKinematic();
}

void Rigidbody::releaseKinematic() {
    // A release too many is ignored. If the count fell to -1, the next hold would only bring it to
    // 0 and would not hold at all.
    if (holds_ > 0) --holds_;
    applyKinematic();
}

void Rigidbody::applyKinematic() {
    // Only a change of the combined state goes on. With the body's own switch on, a hold and its
    // release (holds_ 0, 1, 0) leave it kinematic throughout, so the physics world is not told.
    if (!id_ || isKinematicNow() == kinematicInWorld_) return;
    // A body handed over to physics starts where its transform is now, not where it was placed last.
    PhysicsSystem& s = *system_;
    Transform& t = transform();
    // The pose has to go in before the switch below, or a body turning dynamic would start from
    // its old place. Version and parent are noted so that this pose counts as placed.
    if (t.poseVersion() != seenVersion_) {
        s.backend().setBodyPose(id_, phys::Pose{t.position(), t.rotation()}, phys::Placement::Move);
        seenVersion_ = t.poseVersion();
        seenParent_ = t.parent();
    }
    s.backend().setKinematic(id_, isKinematicNow());
    kinematicInWorld_ = isKinematicNow();
}

void Rigidbody::setDrag(float perSecond) {
    // A negative drag would speed the body up: -10 at a step of 0.02 s gives a factor of 1 / (1 -
    // 0.2) = 1.25.
    drag_ = std::max(0.0f, perSecond);
    if (id_) system_->backend().setDrag(id_, drag_, angularDrag_);
}

void Rigidbody::setAngularDrag(float perSecond) {
    angularDrag_ = std::max(0.0f, perSecond);
    if (id_) system_->backend().setDrag(id_, drag_, angularDrag_);
}

void Rigidbody::setFreeze(std::uint32_t bits) {
    // Bits outside the six axes are dropped.
    freeze_ = bits & FreezeAll;
    if (id_) system_->backend().setFreeze(id_, freeze_);
}

void Rigidbody::setContinuous(bool on) {
    continuous_ = on;
    // The physics world takes this only when the body is made; a change meanwhile makes it anew.
    if (id_) {
        // Taken before leaving, since system_ is the system's to change once the body is out.
        PhysicsSystem& s = *system_;
        s.leaveBody(*this, true);
        // Leaving hands out exits, and a behaviour told of one may switch the object off or cause
        // the body to join again, so both are checked anew.
        if (!id_ && alive() && object().activeInHierarchy()) s.joinBody(*this);
    }
}

// --- motion ------------------------------------------------------------------------------------

Vec3 Rigidbody::velocity() const { return id_ ? system_->backend().velocity(id_) : Vec3(0); }

void Rigidbody::setVelocity(const Vec3& v) {
    if (id_) system_->backend().setVelocity(id_, v);
}

Vec3 Rigidbody::angularVelocity() const { return id_ ? system_->backend().angularVelocity(id_) : Vec3(0); }

void Rigidbody::setAngularVelocity(const Vec3& degreesPerSecond) {
    if (id_) system_->backend().setAngularVelocity(id_, degreesPerSecond);
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (id_) system_->backend().addForce(id_, force, mode);
}

void Rigidbody::sleep() {
    if (id_) system_->backend().sleep(id_);
}

void Rigidbody::wakeUp() {
    if (id_) system_->backend().wakeUp(id_);
}

bool Rigidbody::isSleeping() const { return id_ && system_->backend().isSleeping(id_); }

// Only stores the target; the last call before the step wins. The transform has not changed, so
// its watch would not queue the body by itself: notice() does that. Out of the world there is no
// mirror and the request just waits.
void Rigidbody::movePosition(const Vec3& position) {
    movePosition_ = position;
    hasMovePosition_ = true;
    if (mirror_) mirror_->notice();
}

void Rigidbody::moveRotation(const Quat& rotation) {
    // Normalized so that a scaled quaternion still gives a pure rotation.
    moveRotation_ = glm::normalize(rotation);
    hasMoveRotation_ = true;
    if (mirror_) mirror_->notice();
}

void Rigidbody::applyRootMotion(const Vec3& worldDelta, const Quat& rotationDelta) {
    // The animator reports every step, also "stand still"; touching the transform then would make
    // it look moved by hand and keep a resting body awake.
    if (worldDelta == Vec3(0) && rotationDelta == Quat(1, 0, 0, 0)) return;
    // Any other delta, however small, is written to the transform and so wakes the watch like a
    // hand move.
    Transform& t = transform();
    t.setPositionAndRotation(t.position() + worldDelta, t.rotation() * rotationDelta);
}

// While simulated this is the physics pose, so a transform moved by hand shows here only after it
// has been placed.
Vec3 Rigidbody::position() const { return id_ ? system_->backend().bodyPose(id_).position : transform().position(); }

Quat Rigidbody::rotation() const { return id_ ? system_->backend().bodyPose(id_).rotation : transform().rotation(); }

// The freeze bits appear as six switches; each goes through setFreeze() and leaves the other five
// as they are.
void Rigidbody::describe(TypeRegistry& registry) {
    registry.component<Rigidbody>("Rigidbody")
        .property("mass", &Rigidbody::mass, &Rigidbody::setMass)
        .property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
        .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic)
        .property("drag", &Rigidbody::drag, &Rigidbody::setDrag)
        .property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag)
        .property("freezePositionX", &Rigidbody::frozen<FreezePositionX>, &Rigidbody::setFrozen<FreezePositionX>)
        .property("freezePositionY", &Rigidbody::frozen<FreezePositionY>, &Rigidbody::setFrozen<FreezePositionY>)
        .property("freezePositionZ", &Rigidbody::frozen<FreezePositionZ>, &Rigidbody::setFrozen<FreezePositionZ>)
        .property("freezeRotationX", &Rigidbody::frozen<FreezeRotationX>, &Rigidbody::setFrozen<FreezeRotationX>)
        .property("freezeRotationY", &Rigidbody::frozen<FreezeRotationY>, &Rigidbody::setFrozen<FreezeRotationY>)
        .property("freezeRotationZ", &Rigidbody::frozen<FreezeRotationZ>, &Rigidbody::setFrozen<FreezeRotationZ>)
        .property("continuous", &Rigidbody::continuous, &Rigidbody::setContinuous)
        .op("sleep", &Rigidbody::sleep)
        .op("wakeUp", &Rigidbody::wakeUp);
}

}  // namespace cr
