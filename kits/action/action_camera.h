#pragma once
// The follow camera of the action scenes: it orbits a point above its target at a set distance
// (the right stick, or a mouse or finger drag on the right side of the screen, turns it), pulls in
// when a wall comes between it and the target so the target stays in view, holds its place while
// freezeCam is set, and shakes on request (hits, explosions).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

#include <cstdint>

namespace cr {
class SceneObject;
class TypeRegistry;
}  // namespace cr

namespace action {

class ActionCamera : public cr::Behaviour {
public:
    /// Followed object; none means the registered player (mainPlayer, else the "Player" tag).
    cr::Ref<cr::SceneObject> target;
    /// From the orbit point to the camera, world units.
    float distance = 4.5f;
    /// The closest a wall may pull the camera in, world units.
    float minDistance = 0.8f;
    /// The orbit point's height above the target's position, world units.
    float pivotHeight = 1.1f;
    /// Looking down, degrees (negative looks up), kept within minPitch..maxPitch.
    float pitch = 18;
    float minPitch = -10;
    float maxPitch = 60;
    /// Orbit rate at a full stick push, degrees per second.
    float orbitSpeed = 150;
    /// Orbit per pixel of a drag, degrees.
    float dragDegreesPerPixel = 0.3f;
    /// Space kept between the camera and a wall, world units.
    float collisionRadius = 0.25f;
    /// What pulls the camera in (layer mask; default every layer but "Ignore Raycast").
    std::int32_t collisionMask = -5;
    /// How quickly the orbit point follows the target and the camera eases back out after a pull-in, 1/seconds.
    float followSharpness = 12;
    /// Shake length used by the one-argument Shake operation, seconds.
    float defaultShakeDuration = 0.3f;

    // Working state.
    /// Heading of the orbit, degrees.
    float yaw = 0;
    /// Shake left, seconds, and its strength, world units.
    float shakeTimeLeft = 0;
    float shakeValue = 0;

    /// Shakes for `duration` seconds with offsets up to `magnitude` world units, fading out. Ignored
    /// while a shake is running.
    void shake(float magnitude, float duration);
    /// The same with defaultShakeDuration (for messages and animation events).
    void Shake(float magnitude) { shake(magnitude, defaultShakeDuration); }

    /// Distance to keep from the orbit point when a ray toward the camera hits something
    /// `hitDistance` away (pass a negative value for no hit).
    static float pulledIn(float wanted, float hitDistance, float radius, float minimum);

    void onStart() override;
    void onLateFrame() override;

    static void describe(cr::TypeRegistry& registry);

private:
    cr::SceneObject* followed();
    void orbitInput(float dt);
    cr::Vec3 pivot_{0};
    float currentDistance_ = 0;
    float shakeDuration_ = 0;
    bool placed_ = false;
    long long dragId_ = -2;
    cr::Vec2 dragLast_{0};
};

}  // namespace action
