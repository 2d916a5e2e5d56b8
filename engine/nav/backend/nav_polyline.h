#pragma once
// Lengths along short corner lists, as the crowd keeps them (x, y, z floats per corner).
#include <glm/glm.hpp>

namespace cr {

/// Length from `from` through `count` corners, world units; `planar` measures in the ground plane
/// (y ignored).
float polylineLength(const glm::vec3& from, const float* corners, int count, bool planar);

/// Ground-plane distance between two points, world units.
inline float planarDistance(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return glm::sqrt(dx * dx + dz * dz);
}

/// Ground-plane distance from `p` to the segment a..b, world units.
float planarDistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                              float* along = nullptr);

}  // namespace cr
