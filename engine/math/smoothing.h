#pragma once
// Critically damped smoothing toward a moving goal, its angle form, and blends of rotations. Angles
// in degrees, times in seconds; the rate a smoothing carries between calls is in units per second.
#include "engine/math/math.h"

#include <limits>

namespace cr {

/// Moves `current` toward `target` as a critically damped spring that settles in about
/// `smoothTime` seconds, updating `velocity` (carried over between calls), by at most `maxSpeed`
/// units per second, over `dt` seconds. Never overshoots a target it was approaching.
float smoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed = std::numeric_limits<float>::infinity(), float dt = 0.02f);
/// The same toward an angle, the shorter way round: the goal is `current` + deltaAngle(current, target).
float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed = std::numeric_limits<float>::infinity(), float dt = 0.02f);
/// The signed shortest difference from `current` to `target`, in (-180, 180]: the difference
/// taken modulo 360 into [0, 360), less 360 when above 180.
float deltaAngle(float current, float target);
/// Normalised linear blend of rotations (the shorter way), `t` clamped to [0, 1].
Quat nlerpRotation(const Quat& a, const Quat& b, float t);
/// Spherical blend of rotations (the shorter way), `t` clamped to [0, 1].
Quat slerpRotation(const Quat& a, const Quat& b, float t);

}  // namespace cr
