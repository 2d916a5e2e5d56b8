#pragma once
// The simple frog body: its movement comes from its animations. It passes the forward and turn
// input to the animator unchanged, fires the jump animation only while the frog stands on
// something, and each frame looks for ground under its four limbs.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace cr {
class Animator;
class SceneObject;
class TypeRegistry;
}  // namespace cr

namespace frogs {

class FrogCharacter : public cr::Behaviour {
public:
    /// Working state: the animator on this object, found at the first-run step.
    cr::Ref<cr::Animator> frogAnimator;
    /// Points at the four limbs; the ground rays start there (feet first, then hands).
    cr::Ref<cr::SceneObject> leftFoot, rightFoot, leftHand, rightHand;
    /// Length of each ground ray, world units.
    float groundCheckDistance = 0.15f;
    /// At least one limb was over ground at this frame's check.
    bool isGrounded = false;

    static void describe(cr::TypeRegistry& registry);

    void onStart() override;
    /// The ground check: a ray straight down from each limb in turn, stopping at the first hit.
    void onFrame() override;

    /// Fires "Jump" when grounded; does nothing otherwise.
    void Jump();
    /// "Forward" = v, "Turn" = h, each -1..1 as the input gives them.
    void Move(float v, float h);
};

}  // namespace frogs
