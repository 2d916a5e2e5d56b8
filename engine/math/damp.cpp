/*
 * Eases by exponential decay: the gaps left multiply, so two half steps toward a fixed target
 * equal one whole.
 */
#include "engine/math/damp.h"

#include <cmath>

namespace cr {

Vec3 damp(const Vec3& current, const Vec3& target, float sharpness, float dt) {
    const float k = 1 - std::exp(-sharpness * dt);
    return current + (target - current) * k;
}

float damp(float current, float target, float sharpness, float dt) {
    const float k = 1 - std::exp(-sharpness * dt);
    return current + (target - current) * k;
}

}  // namespace cr
