#pragma once
// Between glm and Bullet values. Internal to the back end. Both libraries apply a quaternion the
// same way, so poses pass through unchanged in our left-handed world.
#include "engine/physics/backend/types.h"

#include <LinearMath/btTransform.h>

#include <cmath>

namespace cr::phys {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
// Only rotations off unit length are normalised: re-normalising a unit quaternion still moves its
// last bits, and a caller's exact pose should reach Bullet exactly.
inline btTransform toBt(const Pose& p) {
    const float n2 = glm::dot(p.rotation, p.rotation);
    const glm::quat q = std::abs(n2 - 1.0f) > 1e-6f && n2 > 0.0f ? glm::normalize(p.rotation)
                        : n2 > 0.0f                              ? p.rotation
                                                                 : glm::quat(1, 0, 0, 0);
    return btTransform(toBt(q), toBt(p.position));
}
inline Pose toPose(const btTransform& t) { return {toGlm(t.getOrigin()), toGlm(t.getRotation())}; }

}  // namespace cr::phys
