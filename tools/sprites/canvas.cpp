/*
 * Draws shapes by deciding which pixels they cover and passing each one to a single clipped
 * setter, so shapes may hang over the edges. A pixel counts as empty when its alpha is 0, and both
 * outlining and pasting rely on that test.
 */
#include "tools/sprites/canvas.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace cr::sprites {

Rgba hex(std::string_view t) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return {255, 0, 255, 255};
    std::uint8_t v[4] = {0, 0, 0, 255};
    // Digits are read in pairs, with i / 2 as the channel: 0, 2 and 4 fill red, green and blue,
    // and 6 fills alpha. Six digits leave alpha at its preset 255.
    for (std::size_t i = 0; i + 1 < t.size(); i += 2) {
        const int hi = nibble(t[i + 1]), lo = nibble(t[i + 2]);
        if (hi < 0 || lo < 0) return {255, 0, 255, 255};
        v[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return {v[0], v[1], v[2], v[3]};
}

void Canvas::set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    std::uint8_t* p = image_.at(x, y);
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

Rgba Canvas::get(int x, int y) const {
    // Outside pixels read as transparent, so they count as empty.
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return {0, 0, 0, 0};
    const std::uint8_t* p = image_.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void Canvas::rect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) set(i, j, c);
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, Rgba c) {
    // A zero radius would divide by zero below.
    if (rx <= 0 || ry <= 0) return;
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
        for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
            const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) set(x, y, c);
        }
}

void Canvas::line(int x0, int y0, int x1, int y1, Rgba c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) return;
        // Both tests use the error from before the move, so one pass can step in x and y together.
        // From (0, 0) to (2, 1) this paints (0, 0), (1, 1) and (2, 1).
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void Canvas::outline(Rgba c, int x, int y, int w, int h) {
    if (w < 0) w = width() - x;
    if (h < 0) h = height() - y;
    // Edge pixels are collected first and painted afterwards. Painted at once, they would count as
    // drawn and the outline would spread across the empty area.
    std::vector<std::pair<int, int>> edge;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            if (!empty(i, j)) continue;
            // Neighbours beyond the rectangle are not looked at, so a shape outside it gets no
            // outline here.
            const bool near = (i > x && !empty(i - 1, j)) || (i + 1 < x + w && !empty(i + 1, j)) ||
                              (j > y && !empty(i, j - 1)) || (j + 1 < y + h && !empty(i, j + 1));
            if (near) edge.emplace_back(i, j);
        }
    for (auto [i, j] : edge) set(i, j, c);
}

void Canvas::paste(const Canvas& other, int x, int y) {
    for (int j = 0; j < other.height(); ++j)
        for (int i = 0; i < other.width(); ++i)
            if (!other.empty(i, j)) set(x + i, y + j, other.get(i, j));
}

}  // namespace cr::sprites
