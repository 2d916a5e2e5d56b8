#include "race/follow_math.h"

namespace race {

using cr::Vec3;

FollowGoal followGoal(const Vec3& animal, const Vec3& forward, float distance, float height, float lookHeight,
                      float lookAhead) {
    Vec3 flat(forward.x, 0, forward.z);
    const float len = glm::length(flat);
    flat = len > 1e-5f ? flat / len : Vec3(0, 0, 1);
    return {animal - flat * distance + Vec3(0, height, 0), animal + flat * lookAhead + Vec3(0, lookHeight, 0)};
}

}  // namespace race
