#include "engine/ui/canvas_scale.h"

#include <algorithm>

namespace cr::ui {

CanvasScale computeCanvasScale(const Vec2& screen, const Vec2& reference, ScaleMode mode) {
    // Guards both divisions below, and the one by s.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return {1, reference};
    const float sx = screen.x / reference.x;
    const float sy = screen.y / reference.y;
    float s = 1;
    switch (mode) {
        case ScaleMode::Expand: s = std::min(sx, sy); break;
        case ScaleMode::MatchHeight: s = sy; break;
        case ScaleMode::MatchWidth: s = sx; break;
    }
    // A 1920×1200 window over 1280×720 has ratios 1.5 and 1.667: Expand gives 1280×800,
    // MatchHeight 1152×720.
    return {s, screen / s};
}

}  // namespace cr::ui
