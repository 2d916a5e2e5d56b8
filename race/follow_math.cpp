/*
 * Stateless functions that work out the race camera's framing: the caller keeps the eased reach
 * and passes it back in on the next frame. Angles are degrees outside and radians only around the
 * trigonometry.
 */
#include "race/follow_math.h"

#include <algorithm>
#include <cmath>

namespace race {

using cr::Vec3;

FollowGoal followGoal(const Vec3& animal, const Vec3& forward, float distance, float height, float lookHeight,
                      float lookAhead) {
    Vec3 flat(forward.x, 0, forward.z);
    const float len = glm::length(flat);
    // A forward pointing straight up or down has no ground direction; +Z stands in for it and
    // avoids dividing by zero.
    flat = len > 1e-5f ? flat / len : Vec3(0, 0, 1);
    return {animal - flat * distance + Vec3(0, height, 0), animal + flat * lookAhead + Vec3(0, lookHeight, 0)};
}

float framingDistance(float animalHeight, float share, float fieldOfView) {
    if (!(animalHeight > 0) || !(share > 0) || !(fieldOfView > 0)) return 0;
    const float halfTan = std::tan(glm::radians(std::min(fieldOfView, 170.0f)) * 0.5f);
    return animalHeight / (2 * std::min(share, 1.0f) * halfTan);
}

float fieldOfViewForAspect(float fieldOfView, float minHorizontal, float aspect) {
    if (!(aspect > 0) || !(minHorizontal > 0)) return fieldOfView;
    const float halfH = glm::radians(std::min(minHorizontal, 170.0f)) * 0.5f;
    const float needed = glm::degrees(2 * std::atan(std::tan(halfH) / aspect));
    // 90 degrees across at aspect 0.5 needs about 127, so a 60 degree view becomes 120. The inner
    // max keeps the range valid when fieldOfView itself is above 120.
    return std::clamp(std::max(fieldOfView, needed), fieldOfView, std::max(fieldOfView, 120.0f));
}

float pullIn(float reach, float clear, float dt, float inSharpness, float outSharpness) {
    if (!(dt > 0)) return reach;
    return damp(reach, clear, clear < reach ? inSharpness : outSharpness, dt);
}

}  // namespace race
