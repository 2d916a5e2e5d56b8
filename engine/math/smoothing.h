#pragma once
// Critically damped smoothing toward a moving goal, its angle form, and blends of rotations. Angles
// in degrees, times in seconds; the rate a smoothing carries between calls is in units per second.
#include "engine/math/math.h"

#include <limits>

namespace cr {

inline constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

/// Moves `current` toward `target` as a critically damped spring whose natural frequency is
/// 2 / `smoothTime` (so it settles in about `smoothTime` seconds; under 0.0001 s counts as that),
/// updating `velocity` (units per second, carried over between calls: keep one per followed value,
/// start it at 0), closing in at most `maxSpeed` units per second, over `dt` seconds. The spring
/// is solved exactly over each call, so any split of the same time gives the same motion. It never
/// passes the target: landing on or past it gives the target and a rate of 0. A dt of 0 or less
/// (a paused game) moves nothing and keeps the rate.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed = kNoSpeedLimit,
                 float dt = 0.02f);
/// The same for a point or direction (world units, units per second); `maxSpeed` caps the length
/// of the velocity toward the target, and only the part of the way in is stopped at the target, so
/// a point that also drifts sideways does not jump.
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed = kNoSpeedLimit,
                float dt = 0.02f);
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
