#pragma once
// The intro camera's path as plain maths: keys of time, position and look-at point, passed through
// smoothly (Catmull-Rom), easing into the last key so the hand-over to the race camera is still.
#include "engine/math/math.h"

#include <vector>

namespace race {

struct CameraPose {
    cr::Vec3 position{0};  ///< world units
    cr::Vec3 lookAt{0};    ///< world units
};

/// The pose at `t` seconds along keys at `times` (increasing); before the first key the first
/// pose, after the last the last. The three lists have the same length (at least one).
CameraPose flyoverPose(const std::vector<float>& times, const std::vector<cr::Vec3>& positions,
                       const std::vector<cr::Vec3>& lookAts, float t);

/// Catmull-Rom through p1 and p2 with neighbours p0 and p3, at u in [0, 1].
cr::Vec3 catmullRom(const cr::Vec3& p0, const cr::Vec3& p1, const cr::Vec3& p2, const cr::Vec3& p3, float u);

}  // namespace race
