#pragma once
// The rules by which a physical frog body decides, frame by frame, whether it stands upright, is
// in the air, or lies overturned and must be turned back upright; shared by every physical frog
// body so they all right themselves alike. Pure functions of the frame's ground ray.
#include "engine/math/math.h"

namespace frogkit {

/// Squared sine of the angle between the frog's up axis and the ground's normal: 0 standing
/// square, 1 on its side. Both unit vectors.
inline float tiltSquaredSine(const cr::Vec3& up, const cr::Vec3& normal) {
    const cr::Vec3 c = glm::cross(up, normal);
    return glm::dot(c, c);
}

/// Tilt under which an overturned frog counts as upright again: about 5.74 degrees.
inline constexpr float kReleaseTilt = 0.01f;
/// Tilt over which an upright frog counts as overturned: about 18.43 degrees.
inline constexpr float kOverturnTilt = 0.1f;
/// Fraction per second of the way to upright that an overturned frog turns each frame (× frame
/// time, at most all of it).
inline constexpr float kRightingRate = 10;
/// Degrees per second at which the gyro's heading chases the frog's.
inline constexpr float kGyroTurnRate = 100;

enum class GroundVerdict {
    /// No ground under the frog: in the air, overturned, rotation free, root motion off.
    Airborne,
    /// Overturned on the ground: blend toward upright, still overturned.
    Righting,
    /// Overturned on the ground and square enough: blend once more, then upright again (rotation
    /// frozen, root motion on).
    Released,
    /// Was upright, now tilted too far or upside down: overturned from now on.
    Overturns,
    /// Upright and square enough: nothing changes.
    StaysUpright,
};

/// What this frame's ground ray means. `up` is the frog's up axis and `normal` the ground's at
/// the hit, both as measured before any blend this frame; they are ignored without a hit.
GroundVerdict judgeGround(bool overturned, bool hit, const cr::Vec3& up, const cr::Vec3& normal);

/// Degrees to turn the gyro about the world up axis this frame so its heading chases the frog's:
/// negative (to the left) when the gyro's forward points to the frog's right, else positive.
float gyroTurn(const cr::Vec3& gyroForward, const cr::Vec3& frogRight, float dt);

}  // namespace frogkit
