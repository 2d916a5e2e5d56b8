/*
 * Stateless arithmetic that turns a finger's offset into a knob position and a stick value.
 */
#include "kits/touch/stick_math.h"

#include <algorithm>
#include <cmath>

namespace cr {

Vec2 knobOffset(const Vec2& offset, float travel) {
    const float len = glm::length(offset);
    if (travel <= 0 || len <= travel) return travel <= 0 ? Vec2(0) : offset;
    return offset * (travel / len);
}

Vec2 stickValue(const Vec2& offset, float travel, float deadZone) {
    if (travel <= 0) return Vec2(0);
    Vec2 v{offset.x / travel, -offset.y / travel};
    const float len = glm::length(v);
    if (len <= 0) return Vec2(0);
    // The cap at 0.99 keeps the divisor 1 - dz above zero.
    const float dz = std::clamp(deadZone, 0.0f, 0.99f);
    const float clamped = std::min(len, 1.0f);
    if (clamped <= dz) return Vec2(0);
    // With a dead zone of 0.15, a push of 0.575 gives (0.575 - 0.15) / 0.85 = 0.5.
    const float scaled = (clamped - dz) / (1 - dz);
    return v * (scaled / len);
}

}  // namespace cr
