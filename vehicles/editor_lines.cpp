/*
 * Draws editor shapes by sending line segments to the world's debug-draw system, and does nothing
 * when that system is absent or switched off. A sphere is six closed loops of 16 segments, each
 * moved from the origin to the centre.
 */
#include "vehicles/editor_lines.h"

#include "engine/core/world.h"
#include "engine/render/debug_draw.h"

#include <cmath>

namespace vehicles {

void drawLine(cr::World& world, const cr::Vec3& from, const cr::Vec3& to, const cr::Colour& colour) {
    if (auto* d = world.system<cr::DebugDraw>(); d && d->enabled()) d->line(from, to, colour);
}

void drawSolidSphere(cr::World& world, const cr::Vec3& centre, float radius, const cr::Colour& colour) {
    auto* d = world.system<cr::DebugDraw>();
    if (!d || !d->enabled()) return;
    constexpr int kSegments = 16;
    constexpr float kTau = 6.2831853f;
    for (int ring = 0; ring < 6; ++ring) {
        // Rings about the vertical at three heights, and three meridians.
        for (int i = 0; i < kSegments; ++i) {
            const float a0 = kTau * static_cast<float>(i) / kSegments;
            const float a1 = kTau * static_cast<float>(i + 1) / kSegments;
            cr::Vec3 p0, p1;
            if (ring < 3) {
                // The 0.7 keeps the outer rings off the poles, where they would shrink to points.
                // For radius 10 the heights are -7, 0 and 7, with ring radii of about 7.14, 10 and
                // 7.14.
                const float y = radius * (static_cast<float>(ring) - 1.0f) * 0.7f;
                const float r = std::sqrt(radius * radius - y * y);
                p0 = {r * std::cos(a0), y, r * std::sin(a0)};
                p1 = {r * std::cos(a1), y, r * std::sin(a1)};
            } else {
                // Turns of 0, 60 and 120 degrees are enough, as each loop also crosses the
                // opposite side.
                const float turn = kTau / 6.0f * static_cast<float>(ring - 3);
                const cr::Vec3 axis{std::cos(turn), 0, std::sin(turn)};
                p0 = axis * (radius * std::cos(a0)) + cr::Vec3(0, radius * std::sin(a0), 0);
                p1 = axis * (radius * std::cos(a1)) + cr::Vec3(0, radius * std::sin(a1), 0);
            }
            d->line(centre + p0, centre + p1, colour);
        }
    }
}

}  // namespace vehicles
