#include "engine/render/debug_draw.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace cr {

void DebugDraw::line(const Vec3& start, const Vec3& end, const Colour& colour) {
    if (enabled_) lines_.push_back({start, end, colour});
}

void DebugDraw::setEnabled(bool on) {
    enabled_ = on;
    if (!on) lines_.clear();
}

void DebugDraw::pollInput(World& world) {
    if (world.input().getKeyDown("f2")) setEnabled(!enabled_);
}

DebugDraw* debugDraw(World& world) { return world.system<DebugDraw>(); }

}  // namespace cr
