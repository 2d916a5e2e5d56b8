#pragma once
// Small pure helpers for placing parts: where a point on a rounded shape lies, and which Euler
// angles turn a part's long axis (+Y) toward a direction.
#include <glm/glm.hpp>

namespace cr::critters {

/// Euler angles in degrees (pitch x, yaw y; roll 0), applied Z, then X, then Y, that turn +Y onto
/// `direction` (any length but not zero).
glm::vec3 eulerForDirection(const glm::vec3& direction);

/// Point on an ellipsoid of half extents `half` (world units) seen from its centre at `yaw`
/// degrees to the right of +Z and `pitch` degrees above the horizontal.
glm::vec3 ellipsoidPoint(const glm::vec3& half, float yawDegrees, float pitchDegrees);

/// Rounds to 1/10000 and turns -0 into 0, so files print short and the same on every run.
double tidy(double value);

}  // namespace cr::critters
