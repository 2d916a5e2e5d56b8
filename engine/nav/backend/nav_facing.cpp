/*
 * Converts ground directions to yaw and steps one yaw toward another, wrapping results into (-180,
 * 180].
 */
#include "engine/nav/backend/nav_facing.h"

#include <cmath>

namespace cr {

float yawOf(const glm::vec3& d) {
    if (d.x == 0 && d.z == 0) return 0;
    return wrapYaw(glm::degrees(std::atan2(d.x, d.z)));
}

float wrapYaw(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w <= -180.0f) w += 360.0f;
    else if (w > 180.0f) w -= 360.0f;
    return w;
}

float turnYawToward(float current, float target, float maxStep) {
    // Wrapping the difference picks the short way: from 170 to -170 it is -340, which wraps to 20.
    const float delta = wrapYaw(target - current);
    if (std::fabs(delta) <= maxStep) return wrapYaw(target);
    return wrapYaw(current + (delta > 0 ? maxStep : -maxStep));
}

}  // namespace cr
