/*
 * Copies the physics and navigation debug lines into the overlay, converting their colours; with
 * the overlay off, neither system is asked for lines.
 */
#include "app/debug_feed.h"

#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_system.h"
#include "engine/render/debug_draw.h"

namespace cr {

static Colour colourOf(const glm::vec4& c) { return {c.x, c.y, c.z, c.w}; }

void DebugFeed::render(World&) {
    if (!draw_.enabled()) return;
    for (const auto& l : physics_.debugLines()) draw_.line(l.from, l.to, colourOf(l.colour));
    for (const auto& l : navigation_.debugLines()) draw_.line(l.start, l.end, colourOf(l.colour));
}

}  // namespace cr
