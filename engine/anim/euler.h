#pragma once
// Clip files keep rotations as Euler angles so a key can turn past 180 degrees (a spinning coin keys
// 0 and 720). They are turned into quaternions only after interpolation.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cr::anim {

/// Rotation from Euler angles in degrees (x pitch, y yaw, z roll), applied Z, then X, then Y:
/// q = qY * qX * qZ. Left-handed world, Y up, +Z forward: a positive yaw turns +Z toward +X.
glm::quat eulerDegreesToQuat(const glm::vec3& degrees);

}  // namespace cr::anim
