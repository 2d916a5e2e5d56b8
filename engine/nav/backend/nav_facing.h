#pragma once
// Facing of an agent as a yaw angle: degrees about +Y, 0 looking along +Z, positive turning right
// (toward +X, clockwise seen from above), as everywhere in the left-handed world.
#include <glm/glm.hpp>

namespace cr {

/// Yaw that looks along `direction` in the ground plane, degrees in (-180, 180]; 0 for a
/// direction with no ground-plane part.
float yawOf(const glm::vec3& direction);

/// Wraps an angle to (-180, 180], degrees.
float wrapYaw(float degrees);

/// Turns `currentYaw` toward `targetYaw` the short way round by at most `maxStepDegrees` (>= 0).
/// Result in (-180, 180].
float turnYawToward(float currentYaw, float targetYaw, float maxStepDegrees);

}  // namespace cr
