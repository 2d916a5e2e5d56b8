#include "engine/math/math.h"

#include "engine/math/smoothing.h"

#include <glm/gtx/euler_angles.hpp>

#include <cmath>

namespace cr {

Quat eulerToQuat(const Vec3& d) {
    Quat qx = glm::angleAxis(glm::radians(d.x), kRight);
    Quat qy = glm::angleAxis(glm::radians(d.y), kUp);
    Quat qz = glm::angleAxis(glm::radians(d.z), kForward);
    return glm::normalize(qy * qx * qz);
}

static float wrap360(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9995f) d = 0;
    return d;
}

Vec3 quatToEuler(const Quat& qIn) {
    // Rotation matrix R = Ry * Rx * Rz; read pitch from m[2][1] (row 1, column 2) and the others
    // from the entries it leaves.
    Mat4 m = glm::mat4_cast(glm::normalize(qIn));
    // glm is column-major: m[col][row].
    float r12 = m[2][1];
    float pitch = std::asin(glm::clamp(-r12, -1.0f, 1.0f));
    float yaw, roll;
    if (std::abs(r12) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return {wrap360(glm::degrees(pitch)), wrap360(glm::degrees(yaw)), wrap360(glm::degrees(roll))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 u = up;
    if (std::abs(glm::dot(f, glm::normalize(u))) > 0.9999f) u = std::abs(f.y) < 0.9f ? kUp : kForward;
    // Left-handed basis: right = up x forward.
    Vec3 r = glm::normalize(glm::cross(u, f));
    Vec3 realUp = glm::cross(f, r);
    glm::mat3 basis(r, realUp, f);
    return glm::normalize(glm::quat_cast(basis));
}

Quat angleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

float angleBetween(const Quat& a, const Quat& b) {
    float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

Quat nlerp(const Quat& from, const Quat& to, float t) {
    t = clamp01(t);
    // q and -q are the same rotation: blend toward whichever lies on from's side.
    const Quat target = glm::dot(from, to) < 0 ? -to : to;
    const Quat q(from.w + (target.w - from.w) * t, from.x + (target.x - from.x) * t, from.y + (target.y - from.y) * t,
                 from.z + (target.z - from.z) * t);
    const float len = glm::length(q);
    return len > 1e-12f ? q / len : to;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxDistance) {
    Vec3 d = to - from;
    float len = glm::length(d);
    if (len <= maxDistance || len < 1e-7f) return to;
    return from + d / len * maxDistance;
}

float moveTowards(float from, float to, float maxDelta) {
    if (std::abs(to - from) <= maxDelta) return to;
    return from + (to > from ? maxDelta : -maxDelta);
}

float moveTowardsAngle(float from, float to, float maxDegrees) {
    const float d = deltaAngle(from, to);
    if (std::abs(d) <= maxDegrees) return from + d;
    return from + (d > 0 ? maxDegrees : -maxDegrees);
}

float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    Vec3 a = glm::normalize(from), b = glm::normalize(to);
    float unsignedAngle = glm::degrees(std::acos(glm::clamp(glm::dot(a, b), -1.0f, 1.0f)));
    // In this left-handed world a turn from +Z to +X about +Y is positive, which is the right-hand
    // cross-product sign of cross(+Z, +X) = +Y.
    float sign = glm::dot(axis, glm::cross(a, b)) < 0 ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

float wrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d <= 0) d += 360.0f;
    return d - 180.0f;
}

float lerpAngle(float a, float b, float t) { return a + wrapDegrees(b - a) * t; }

Mat4 trs(const Vec3& p, const Quat& r, const Vec3& s) {
    Mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(p, 1);
    return m;
}

}  // namespace cr
