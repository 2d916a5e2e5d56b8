#pragma once
// The player of the action scenes, seen from behind by the follow camera: the stick (on-screen,
// WASD, arrows or a gamepad) walks it relative to the camera, a full push runs, "Jump" hops. It
// moves through its CharacterController, so walls stop it and it follows the ground, and it holds
// still while freezeAll or freezePlayer is set. A LocomotionAnimator beside it picks the clips.
// Walking into an object whose event starts on a collision starts it (a controller is moved by
// hand, so the physics step reports no contact for it).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

#include <vector>

namespace cr {
class CharacterController;
class SceneObject;
class TypeRegistry;
}  // namespace cr

namespace action {

class ThirdPersonPlayer : public cr::Behaviour {
public:
    /// Ground speeds, world units per second.
    float walkSpeed = 2.2f;
    float runSpeed = 5;
    /// Stick push (0..1) from which the player runs.
    float runFrom = 0.7f;
    /// Turning toward the walking direction, degrees per second.
    float turnSpeed = 720;
    /// World units per second squared, downward.
    float gravity = 20;
    /// Upward speed of a hop, world units per second; 0 disables hopping.
    float jumpSpeed = 6;

    // Working state.
    /// Vertical speed, world units per second (up positive).
    float verticalSpeed = 0;

    /// The world direction (ground plane, length 0..1) a stick of `h` right and `v` forward asks
    /// for, seen from a camera looking along `cameraForward`.
    static cr::Vec3 moveDirection(float h, float v, const cr::Vec3& cameraForward);

    void onFrame() override;

    static void describe(cr::TypeRegistry& registry);

private:
    /// Tells the event activators of what the capsule now touches at its sides, once per touch.
    void bump(const cr::CharacterController& cc, bool sides);
    std::vector<cr::Ref<cr::SceneObject>> touching_;
};

}  // namespace action
