#pragma once
// The race camera's maths: where it wants to be behind an animal (it eases there with cr::damp).
#include "engine/math/damp.h"
#include "engine/math/math.h"

namespace race {

using cr::damp;

struct FollowGoal {
    cr::Vec3 position{0};
    cr::Vec3 lookAt{0};
};

/// Behind an animal at `animal` facing `forward` (only its ground direction counts):
/// `distance` back, `height` up; looking at a point `lookAhead` in front and `lookHeight` up.
/// World units.
FollowGoal followGoal(const cr::Vec3& animal, const cr::Vec3& forward, float distance, float height, float lookHeight,
                      float lookAhead);

}  // namespace race
