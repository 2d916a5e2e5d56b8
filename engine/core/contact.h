#pragma once
// What a behaviour hears when solid colliders begin or end touching (onContactEntry and
// onContactExit). Valid only during the callback.
#include "engine/math/math.h"

namespace cr {

class Collider;

struct Contact {
    /// The receiver's side of the touch: a collider on its object, or one of the colliders of the
    /// body on its object.
    Collider& collider;
    /// The collider touched.
    Collider& other;
    /// World position of the deepest point of the touch, midway between the two surfaces
    /// (world units). An exit carries the last point seen.
    Vec3 point;
    /// Unit world normal there, pointing out of `other` toward `collider`.
    Vec3 normal;
};

}  // namespace cr
