#pragma once
// The player of the action scenes, seen from behind by the follow camera: the stick (on-screen,
// WASD, arrows or a gamepad) walks it relative to the camera, a full push runs, "Jump" hops. It
// moves through its CharacterController, so walls stop it and it follows the ground, and it holds
// still while freezeAll or freezePlayer is set. Its clips follow how fast it really moves,
// whatever moves it (the stick or a scripted walk), so its feet never slide.
#include "engine/anim/clip.h"
#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace cr {
class TypeRegistry;
}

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
    /// Clips for standing, walking and running.
    cr::AssetRef<cr::anim::Clip> idleClip, walkClip, runClip;
    /// Ground speed (world units per second) at which each clip plays at its own rate.
    float walkClipSpeed = 2.2f;
    float runClipSpeed = 5;
    /// Below this ground speed the player stands (world units per second).
    float standBelow = 0.2f;

    // Working state.
    /// Vertical speed, world units per second (up positive).
    float verticalSpeed = 0;
    /// Ground speed measured over the last frame, world units per second.
    float groundSpeed = 0;

    /// The world direction (ground plane, length 0..1) a stick of `h` right and `v` forward asks
    /// for, seen from a camera looking along `cameraForward`.
    static cr::Vec3 moveDirection(float h, float v, const cr::Vec3& cameraForward);

    void onStart() override;
    void onFrame() override;

    static void describe(cr::TypeRegistry& registry);

private:
    void animate(float dt);
    cr::Vec3 lastPosition_{0};
    int clipShown_ = -1;
};

}  // namespace action
