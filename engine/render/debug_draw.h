#pragma once
// The frame's debug lines. Any system or behaviour adds world-space segments while the overlay is
// on (F2 toggles it); the render system draws them over every camera's view at the render step, and
// they are forgotten at the end of the frame, so a producer adds its lines again every frame.
// Free of GL, so physics and navigation can feed it without linking the renderer.
#include "engine/core/system.h"
#include "engine/math/math.h"

#include <vector>

namespace cr {

class World;

struct DebugLine {
    /// World units.
    Vec3 start{0};
    Vec3 end{0};
    Colour colour;
};

class DebugDraw final : public System {
public:
    /// Adds a segment for this frame; dropped while the overlay is off, so producers pay nothing
    /// then (check enabled() first to skip computing them at all).
    void line(const Vec3& start, const Vec3& end, const Colour& colour);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// The segments added this frame, in order.
    const std::vector<DebugLine>& lines() const { return lines_; }

    /// F2 switches the overlay on and off.
    void pollInput(World& world) override;
    void endFrame(World& world) override { lines_.clear(); }

private:
    bool enabled_ = false;
    std::vector<DebugLine> lines_;
};

/// The world's debug lines, or nullptr when the world has none (then nothing is drawn).
DebugDraw* debugDraw(World& world);

}  // namespace cr
