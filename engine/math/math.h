#pragma once
// Game-side maths on top of glm. The world is left-handed, Y up, +Z forward, +X right; a positive
// yaw turns right (seen from above). Angles are degrees at every public interface. Euler angles
// apply Z (roll), then X (pitch), then Y (yaw).
#include <glm/glm.hpp>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>

namespace cr {

using Vec3 = glm::vec3;
using Vec2 = glm::vec2;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// RGBA colour, each channel 0..1.
struct Colour {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Colour&) const = default;
    glm::vec4 vec() const { return {r, g, b, a}; }
};

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

/// Rotation from Euler angles in degrees (x pitch, y yaw, z roll), applied Z, then X, then Y.
Quat eulerToQuat(const Vec3& degrees);
/// Euler angles in degrees, each in [0, 360), that give back `q` through eulerToQuat.
Vec3 quatToEuler(const Quat& q);
/// Rotation that turns +Z toward `forward` with +Y as close to `up` as possible (left-handed, so +X
/// ends up on the right of the new forward seen from above). Identity for a zero forward; an `up`
/// along `forward` is replaced by +Y, or +Z when forward is vertical.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
/// Rotation of `degrees` about `axis` (a positive angle about +Y turns +Z toward +X).
Quat angleAxis(float degrees, const Vec3& axis);
/// Angle between two rotations in degrees (0..180).
float angleBetween(const Quat& a, const Quat& b);
/// Step from `from` toward `to` by at most `maxDegrees`.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
/// Normalised linear blend of two rotations by `t` (clamped to 0..1), the short way round: cheaper
/// than a slerp and the same at the ends; used for easing a rotation a fraction of the way.
Quat nlerp(const Quat& from, const Quat& to, float t);
/// Step from `from` toward `to` by at most `maxDistance` (world units).
Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxDistance);
/// Step from `from` toward `to` by at most `maxDelta` (a negative step moves away).
float moveTowards(float from, float to, float maxDelta);
/// Step from the angle `from` toward `to` (degrees) by at most `maxDegrees`, the short way round
/// (deltaAngle, engine/math/smoothing.h); it lands on `to` exactly once within reach.
float moveTowardsAngle(float from, float to, float maxDegrees);
/// Signed angle (degrees) from `from` to `to` about `axis`.
float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
/// Blends the angles `a` to `b` (degrees) by `t`, the short way round.
float lerpAngle(float a, float b, float t);
/// Wraps to (-180, 180].
float wrapDegrees(float d);
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
/// a + b held at the int range instead of overflowing: a stored total (the coins) that someone or
/// something pushed near the top stays there rather than wrapping to a negative number.
constexpr int saturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : static_cast<int>(sum));
}

/// `v` cut toward zero to an int, held at the int range and `whenNan` for NaN: a float from a file
/// or a message converted as it is would be undefined beyond that range.
inline int saturatingInt(float v, int whenNan = 0) {
    // 2^31 is the first float past INT32_MAX; every float below it converts exactly.
    if (v != v) return whenNan;
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int>(v);
}

/// Local-to-parent matrix from position, rotation and scale.
Mat4 trs(const Vec3& p, const Quat& r, const Vec3& s);

}  // namespace cr
