#pragma once
// How a canvas authored at a reference resolution fits a window. Pure functions: the layout and the
// tests use the same arithmetic.
#include "engine/math/math.h"

namespace cr::ui {

/// How reference pixels map to window pixels.
enum class ScaleMode {
    /// One scale for both axes, the smaller of width ratio and height ratio: the whole reference
    /// area always fits, and the extra room goes to the longer side (an 800×480 window gives a
    /// 1280×768 canvas; a 2400×1080 one gives 1600×720).
    Expand,
    /// The window's height is always the reference height; the width follows the aspect.
    MatchHeight,
    /// The window's width is always the reference width; the height follows the aspect.
    MatchWidth,
};

struct CanvasScale {
    /// Window pixels per reference pixel.
    float scale = 1;
    /// The canvas in reference pixels (the root rectangle that anchors refer to).
    Vec2 size{1280, 720};
};

/// Scale and canvas size for a window of `screen` pixels and a canvas authored at `reference`
/// pixels. A window with a zero side gives scale 1 and the reference size, so nothing divides by 0.
CanvasScale computeCanvasScale(const Vec2& screen, const Vec2& reference, ScaleMode mode);

}  // namespace cr::ui
