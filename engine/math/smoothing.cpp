#include "engine/math/smoothing.h"

#include <algorithm>
#include <cmath>

namespace cr {

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (!(dt > 0)) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // The exponential of the closed form, to within 0.1% for x below 1 (a Padé-like series).
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    float change = std::clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // No overshoot past a target that was ahead.
    if ((originalTarget - current > 0.0f) == (out > originalTarget)) {
        out = originalTarget;
        velocity = (out - originalTarget) / dt;
    }
    return out;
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
