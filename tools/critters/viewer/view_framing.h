#pragma once
// A camera that shows the whole of a box from a chosen height angle, filling most of the frame.
#include "engine/render/camera.h"
#include "tools/critters/viewer/model_bounds.h"

namespace cr::critters {

/// Looks along +Z (turned down by `pitchDegrees`) at the centre of `box`, far enough back that the
/// box fits a frame of `aspect` (width / height) with `margin` (1 = touching the edges) to spare.
CameraDesc frameBox(const Box& box, float aspect, float pitchDegrees, float fieldOfViewDegrees = 30.0f,
                    float margin = 1.15f);

}  // namespace cr::critters
