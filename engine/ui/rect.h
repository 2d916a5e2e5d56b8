#pragma once
// An axis-aligned rectangle in pixels with the origin at the top left and y growing downward: the
// one rectangle of the retained UI (screen and reference pixels) and the immediate-mode GUI.
#include "engine/math/math.h"

#include <type_traits>

namespace cr {

struct Rect {
    /// Left edge and top edge (pixels).
    float x = 0, y = 0;
    /// Width and height (pixels).
    float width = 0, height = 0;

    constexpr Rect() = default;
    /// Takes any mix of ints and floats, so `Rect(w / 2 - 50, h - 65, 100, 50)` needs no casts.
    template <class X, class Y, class W, class H>
        requires(std::is_arithmetic_v<X> && std::is_arithmetic_v<Y> && std::is_arithmetic_v<W> && std::is_arithmetic_v<H>)
    constexpr Rect(X x_, Y y_, W w_, H h_)
        : x(static_cast<float>(x_)), y(static_cast<float>(y_)), width(static_cast<float>(w_)), height(static_cast<float>(h_)) {}

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    Vec2 position() const { return {x, y}; }
    Vec2 size() const { return {width, height}; }
    Vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Inside or on the left/top edge; the right and bottom edges belong to the next rectangle.
    constexpr bool contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool contains(const Vec2& p) const { return contains(p.x, p.y); }
    /// The same rectangle with every coordinate multiplied by `s`.
    constexpr Rect scaled(float s) const { return Rect(x * s, y * s, width * s, height * s); }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace cr
