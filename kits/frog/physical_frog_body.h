#pragma once
// What every physical frog body shares: an animator that walks it by root motion while it stands
// upright, a rigid body whose rotation is frozen meanwhile, a jump that is an impulse, and the
// righting rules (frog_righting.h) with the gyro object that keeps an upright copy of the frog's
// heading. A body says only which way it jumps; the pond's physical frog and the kit's hopping frog
// are the two.
//
// Each frame, in the frame step:
//   1. The ground check (skipped while a jump rises, until the animator plays the clip "Fall"):
//      a ray of groundCheckDistance straight down from the frog's origin, then judgeGround.
//   2. The gyro follows the frog's position and turns toward its heading.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "kits/frog/frog_links.h"

namespace cr {
class Animator;
class Rigidbody;
class SceneObject;
class TypeRegistry;
}  // namespace cr

namespace frogkit {

class PhysicalFrogBody : public cr::Behaviour, public FrogJumpTuning {
public:
    /// Working state: the animator and rigid body on this object, found at the first-run step.
    cr::Ref<cr::Animator> frogAnimator;
    cr::Ref<cr::Rigidbody> frogRigid;
    /// Length of the ground ray from the frog's origin, world units.
    float groundCheckDistance = 0.5f;
    /// The ground ray hit at this frame's check.
    bool isGrounded = false;
    /// A jump is rising: set by Jump, cleared once the "Fall" clip plays.
    bool jumpUp = false;
    /// Scale of the jump impulse: newton-seconds per unit of the jump direction.
    float jumpSpeed = 0.5f;
    /// Being turned back upright, or in the air.
    bool overturned = false;
    /// The gyro object "FrogGyro", made at the first-run step.
    cr::Ref<cr::SceneObject> frogGyro;

    /// Registers the shared fields and operations under "PhysicalFrogBody"; the bodies name it
    /// as their base.
    static void describe(cr::TypeRegistry& registry);

    /// Finds the animator and the body and makes the gyro object, upright.
    void onStart() override;
    /// The ground check and righting, then the gyro step.
    void onFrame() override;
    /// The gyro goes with the frog.
    void onDestroy() override;

    /// Only when grounded with the up axis pointing up: root motion off, an impulse of
    /// jumpDirection() × jumpSpeed, "Jump" fired, isGrounded cleared, jumpUp and overturned set,
    /// rotation released. Otherwise nothing.
    void Jump();
    /// Fires "Eat" / "Swim".
    void Eat();
    void Swim();
    /// "Forward" = v, "Turn" = h, each -1..1 as the input gives them.
    virtual void Move(float v, float h);

    void setJumpSpeed(float speed) override { jumpSpeed = speed; }

protected:
    /// The jump's direction in world axes, from the frog's own axes now (not normalised).
    virtual cr::Vec3 jumpDirection() const = 0;

private:
    void groundCheck(float dt);
    void gyroStep(float dt);
};

}  // namespace frogkit
