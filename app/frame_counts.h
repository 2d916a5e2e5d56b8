#pragma once
// What each frame of a run asked of the machine, in the counts that carry over from this machine to
// a phone: draw calls, triangles, sprites, particles, physics bodies and colliders, navigation agents,
// and the renderers culled against the cameras (none in a headless run unless something asks what a
// camera sees). The report gives the peak and the mean of each over the run's frames.
#include <nlohmann/json.hpp>

#include "engine/core/system.h"

#include <cstdint>

namespace cr {

class Renderer;
class RenderSystem;
class PhysicsSystem;
class NavigationSystem;

class FrameCounts : public System {
public:
    /// `renderer` is null in a run that does not draw: then only the simulation's counts are kept.
    FrameCounts(const Renderer* renderer, const RenderSystem& render, const PhysicsSystem& physics,
                const NavigationSystem& navigation)
        : renderer_(renderer), render_(render), physics_(physics), navigation_(navigation) {}

    void endFrame(World&) override;
    /// {"frames": n, "peak": {...}, "mean": {...}}, or null before the first frame.
    nlohmann::json summary() const;

private:
    static constexpr int kCounts = 11;
    static const char* const kNames[kCounts];
    const Renderer* renderer_;
    const RenderSystem& render_;
    std::uint64_t culledBefore_ = 0;
    const PhysicsSystem& physics_;
    const NavigationSystem& navigation_;
    long frames_ = 0;
    double sum_[kCounts] = {};
    double peak_[kCounts] = {};
};

}  // namespace cr
