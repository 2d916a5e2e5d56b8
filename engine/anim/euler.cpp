#include "engine/anim/euler.h"

#include <cmath>

namespace cr::anim {

glm::quat eulerDegreesToQuat(const glm::vec3& degrees) {
    // Half angles in radians.
    constexpr float kHalfRad = 3.14159265358979323846f / 360.0f;
    float hx = degrees.x * kHalfRad, hy = degrees.y * kHalfRad, hz = degrees.z * kHalfRad;
    float sx = std::sin(hx), cx = std::cos(hx);
    float sy = std::sin(hy), cy = std::cos(hy);
    float sz = std::sin(hz), cz = std::cos(hz);
    // qY * qX * qZ written out; glm's constructor takes (w, x, y, z).
    glm::quat qyx(cy * cx, cy * sx, sy * cx, -sy * sx);
    glm::quat qz(cz, 0.0f, 0.0f, sz);
    return qyx * qz;
}

}  // namespace cr::anim
