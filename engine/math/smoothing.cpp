#include "engine/math/smoothing.h"

#include <algorithm>
#include <cmath>

namespace cr {

namespace {

// The critically damped spring x'' = −ω²(x − g) − 2ωx', solved exactly over dt from offset
// x0 = current − goal and rate v0:
//   x(t) = (x0 + (v0 + ω x0) t) e^(−ωt)
//   v(t) = (v0 − ω (v0 + ω x0) t) e^(−ωt)
// It is linear in (x0, v0), so the vector form is the same per component.
template <class V>
void spring(V& offset, V& velocity, float omega, float dt) {
    const float e = std::exp(-omega * dt);
    const V c = velocity + omega * offset;
    offset = (offset + c * dt) * e;
    velocity = (velocity - omega * dt * c) * e;
}

float lengthOf(float v) { return std::abs(v); }
float lengthOf(const Vec3& v) { return glm::length(v); }
float along(float a, float b) { return a * b; }
float along(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }

template <class V>
V springTowards(const V& current, const V& target, V& velocity, float smoothTime, float dt, float maxSpeed) {
    if (!(dt > 0)) return current;
    smoothTime = std::max(smoothTime, 1e-4f);
    const float omega = 2.0f / smoothTime;
    // A speed limit keeps the goal within the distance the limit covers in one smoothing time, so
    // the spring's own pull never asks for more than `maxSpeed`.
    const V start = current - target;
    const float startLength = lengthOf(start);
    V offset = start;
    V goal = target;
    if (startLength > maxSpeed * smoothTime) {
        offset = start * (maxSpeed * smoothTime / startLength);
        goal = current - offset;
    }
    spring(offset, velocity, omega, dt);
    V result = goal + offset - target;
    // Past the target along the way in: stop on it. Only the part along the way in is taken out,
    // so a point that also drifts sideways does not jump.
    if (startLength > 0) {
        const V in = start * (1.0f / startLength);
        const float past = along(in, result);
        if (past < 0) {
            result = result - in * past;
            velocity = velocity - in * along(in, velocity);
        }
    }
    return target + result;
}

}  // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    return springTowards(current, target, velocity, smoothTime, dt, maxSpeed);
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed, float dt) {
    return springTowards(current, target, velocity, smoothTime, dt, maxSpeed);
}

float deltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, maxSpeed, dt);
}

Quat nlerpRotation(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    const Quat c = glm::dot(a, b) < 0 ? -b : b;
    const Quat q = a * (1 - t) + c * t;
    const float len = glm::length(q);
    return len > 0 ? q / len : b;
}

Quat slerpRotation(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, clamp01(t))); }

}  // namespace cr
