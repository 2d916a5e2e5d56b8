#pragma once
// Frame-rate-independent easing: the same motion whatever the frame rate, so a follower catches up
// smoothly and never snaps.
#include "engine/math/math.h"

namespace cr {

/// Moves `current` toward `target`, closing the share 1 − e^(−sharpness × dt) of the gap.
/// `sharpness` is 1/seconds; `dt` seconds.
Vec3 damp(const Vec3& current, const Vec3& target, float sharpness, float dt);
float damp(float current, float target, float sharpness, float dt);

}  // namespace cr
