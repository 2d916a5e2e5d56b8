#pragma once
// The race camera's maths: where it wants to be behind an animal, and frame-rate-independent
// easing toward that, so it follows smoothly and never snaps.
#include "engine/math/math.h"

namespace race {

/// Moves `current` toward `target`, closing the share 1 − e^(−sharpness × dt) of the gap: the
/// same motion whatever the frame rate. `sharpness` is 1/seconds; `dt` seconds.
cr::Vec3 damp(const cr::Vec3& current, const cr::Vec3& target, float sharpness, float dt);
float damp(float current, float target, float sharpness, float dt);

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
