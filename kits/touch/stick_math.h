#pragma once
// The on-screen stick's value from how far the finger moved: pure, so the tests and the stick agree.
#include "engine/math/math.h"

namespace cr {

/// Stick value for a finger `offset` window pixels from where it went down (y down on screen),
/// with `travel` window pixels for a full push: x right positive, y up positive, the length at most
/// 1. Inside `deadZone` (0..1 of the travel) the value is 0; past it the length is rescaled so it
/// grows from 0 at the dead zone's edge to 1 at full travel, direction kept.
Vec2 stickValue(const Vec2& offset, float travel, float deadZone);

/// The knob's offset from the ring's centre (window pixels): the finger's offset, held inside the
/// travel circle.
Vec2 knobOffset(const Vec2& offset, float travel);

}  // namespace cr
