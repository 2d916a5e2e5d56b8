/*
 * Switches a frog between walking by root motion with its rotation frozen and tumbling freely
 * under physics. overturned links the two: a jump or a missed ground ray sets it, and only a
 * Released verdict clears it and restores the walking setup. The gyro supplies the upright
 * rotation that righting blends toward.
 */
#include "kits/frog/physical_frog_body.h"

#include "engine/anim/animator_component.h"
#include "engine/assets/field_codecs.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "kits/frog/frog_righting.h"

namespace frogkit {

using namespace cr;

void PhysicalFrogBody::describe(TypeRegistry& registry) {
    registry.component<PhysicalFrogBody>("PhysicalFrogBody")
        .privateField("frogAnimator", &PhysicalFrogBody::frogAnimator)
        .field("groundCheckDistance", &PhysicalFrogBody::groundCheckDistance)
        .field("isGrounded", &PhysicalFrogBody::isGrounded)
        .privateField("frogRigid", &PhysicalFrogBody::frogRigid)
        .field("jumpUp", &PhysicalFrogBody::jumpUp)
        .field("jumpSpeed", &PhysicalFrogBody::jumpSpeed)
        .field("overturned", &PhysicalFrogBody::overturned)
        .privateField("frogGyro", &PhysicalFrogBody::frogGyro)
        .op("Jump", &PhysicalFrogBody::Jump)
        .op("Eat", &PhysicalFrogBody::Eat)
        .op("Swim", &PhysicalFrogBody::Swim);
}

void PhysicalFrogBody::onStart() {
    // Animator and Rigidbody must both sit on this object, since the ground check and Jump use
    // them without a test.
    frogAnimator = Ref<Animator>(object().getComponent<Animator>());
    frogRigid = Ref<Rigidbody>(object().getComponent<Rigidbody>());
    // A root of its own, so it keeps upright whatever the frog's parent does.
    frogGyro = Ref<SceneObject>(&world().createObject("FrogGyro"));
}

void PhysicalFrogBody::onDestroy() {
    // The gyro is a root object, not a child of the frog, so it has to be destroyed here.
    if (frogGyro) world().destroy(*frogGyro);
}

void PhysicalFrogBody::onFrame() {
    const float dt = deltaTime();
    // The check runs before the gyro step, so righting blends toward the gyro's heading of the
    // previous frame.
    groundCheck(dt);
    gyroStep(dt);
}

void PhysicalFrogBody::groundCheck(float dt) {
    Animator& animator = *frogAnimator;
    // Just after take-off the ray can still reach the ground, and a hit would set isGrounded and
    // could freeze rotation again in mid-jump. The check therefore waits for the "Fall" clip and
    // resumes in that same frame.
    if (animator.currentClipName() == "Fall") jumpUp = false;
    else if (jumpUp) return;

    RaycastHit hit;
    const bool found = Physics::raycast(world(), transform().position(), -kUp, groundCheckDistance, hit);
    const GroundVerdict verdict = judgeGround(overturned, found, transform().up(), found ? hit.normal : kUp);
    if (verdict == GroundVerdict::Airborne) {
        isGrounded = false;
        animator.setBool("IsGrounded", false);
        animator.applyRootMotion = false;
        frogRigid->setFreeze(FreezeNone);
        // Landing then has to pass through Righting or Released, the path that turns root motion
        // and the rotation freeze back on.
        overturned = true;
        return;
    }
    isGrounded = true;
    animator.setBool("IsGrounded", true);
    switch (verdict) {
    case GroundVerdict::Righting:
    case GroundVerdict::Released:
        // Covers a fraction of the remaining turn: at a frame time of 0.02 s that is 10 * 0.02 =
        // 0.2. On Released this is the last blend before rotation freezes, so a small tilt may
        // remain.
        transform().setRotation(nlerp(transform().rotation(), frogGyro->transform().rotation(), kRightingRate * dt));
        if (verdict == GroundVerdict::Released) {
            overturned = false;
            frogRigid->setFreeze(FreezeRotation);
            animator.applyRootMotion = true;
        }
        break;
    case GroundVerdict::Overturns:
        // Only marks the frog; the blend starts with the next frame's verdict.
        overturned = true;
        break;
    default:
        break;
    }
}

void PhysicalFrogBody::gyroStep(float dt) {
    Transform& gyro = frogGyro->transform();
    gyro.setPosition(transform().position());
    // Turning about the world's up axis alone changes the gyro's heading and keeps it upright.
    gyro.rotate(kUp, gyroTurn(gyro.forward(), transform().right(), dt), Space::World);
}

void PhysicalFrogBody::Jump() {
    // isGrounded is cleared below, so a second call does nothing until a ground check hits again.
    // overturned isn't tested: a frog still righting may jump once its up axis points above the
    // horizontal.
    if (!isGrounded || transform().up().y <= 0) return;
    frogAnimator->applyRootMotion = false;
    frogRigid->addForce(jumpDirection() * jumpSpeed, ForceMode::Impulse);
    isGrounded = false;
    jumpUp = true;
    frogAnimator->setTrigger("Jump");
    frogRigid->setFreeze(FreezeNone);
    overturned = true;
}

void PhysicalFrogBody::Eat() { frogAnimator->setTrigger("Eat"); }

void PhysicalFrogBody::Swim() { frogAnimator->setTrigger("Swim"); }

void PhysicalFrogBody::Move(float v, float h) {
    frogAnimator->setFloat("Forward", v);
    frogAnimator->setFloat("Turn", h);
}

}  // namespace frogkit
