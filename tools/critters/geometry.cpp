#include "tools/critters/geometry.h"

#include <cmath>

namespace cr::critters {

glm::vec3 eulerForDirection(const glm::vec3& direction) {
    const glm::vec3 d = glm::normalize(direction);
    // Pitch about X tips +Y toward +Z by the angle from vertical; yaw about Y then swings it round.
    const float pitch = std::acos(glm::clamp(d.y, -1.0f, 1.0f));
    const float yaw = (std::abs(d.x) < 1e-6f && std::abs(d.z) < 1e-6f) ? 0.0f : std::atan2(d.x, d.z);
    return {glm::degrees(pitch), glm::degrees(yaw), 0.0f};
}

glm::vec3 ellipsoidPoint(const glm::vec3& half, float yawDegrees, float pitchDegrees) {
    const float yaw = glm::radians(yawDegrees), pitch = glm::radians(pitchDegrees);
    return {half.x * std::sin(yaw) * std::cos(pitch), half.y * std::sin(pitch),
            half.z * std::cos(yaw) * std::cos(pitch)};
}

double tidy(double value) {
    double r = std::round(value * 10000.0) / 10000.0;
    return r == 0.0 ? 0.0 : r;
}

}  // namespace cr::critters
