#pragma once
// What a ray cast found.
#include "engine/math/math.h"

namespace cr {

class Collider;
class Rigidbody;
class SceneObject;

struct RaycastHit {
    /// World position of the hit.
    Vec3 point{0};
    /// Unit surface normal at the hit, facing the ray.
    Vec3 normal{0, 1, 0};
    /// World units from the ray's origin.
    float distance = 0;
    /// The collider hit, and the body it belongs to (null for static colliders and character
    /// controllers). Valid until the end of the frame; a collider destroyed since reads
    /// alive() == false.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;

    /// The hit collider's object, or null.
    SceneObject* object() const;
};

}  // namespace cr
