/*
 * Samples the renderer, physics, navigation and culling counters at the end of a frame and folds
 * them into a running sum and peak, from which summary() derives its figures without any per-frame
 * history. The arrays are tied together by position: kNames, now, sum_ and peak_ share one index
 * order, with the drawing counts at 0 to 6.
 */
#include "app/frame_counts.h"

#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_system.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

namespace cr {

// The drawing counts come first: a run that does not draw reports only the rest.
constexpr int kDrawingCounts = 7;
const char* const FrameCounts::kNames[kCounts] = {"drawCalls", "shadowDrawCalls", "triangles",         "spriteDrawCalls",
                                                  "sprites",   "particleDrawCalls", "particles",       "bodies",
                                                  "colliders", "agents",            "renderersCulled"};

void FrameCounts::endFrame(World&) {
    double now[kCounts] = {};
    if (renderer_) {
        const RenderStats& s = renderer_->stats();
        now[0] = s.drawCalls;
        now[1] = s.shadowDrawCalls;
        now[2] = static_cast<double>(s.triangles);
        now[3] = s.spriteDrawCalls;
        now[4] = s.sprites;
        now[5] = s.particleDrawCalls;
        now[6] = s.particles;
    }
    now[7] = static_cast<double>(physics_.bodyCount());
    now[8] = static_cast<double>(physics_.colliderCount());
    now[9] = navigation_.crowdCount();
    // renderersCulled() is treated as a running total, so the frame's share is the difference from
    // the last reading: 120 after 100 gives 20.
    now[10] = static_cast<double>(render_.renderersCulled() - culledBefore_);
    culledBefore_ = render_.renderersCulled();
    for (int i = 0; i < kCounts; ++i) {
        sum_[i] += now[i];
        peak_[i] = std::max(peak_[i], now[i]);
    }
    ++frames_;
}

nlohmann::json FrameCounts::summary() const {
    // Returning here also keeps the means below from dividing by zero.
    if (frames_ == 0) return nullptr;
    nlohmann::json peak = nlohmann::json::object(), mean = nlohmann::json::object();
    for (int i = 0; i < kCounts; ++i) {
        if (!renderer_ && i < kDrawingCounts) continue;  // nothing was drawn
        peak[kNames[i]] = static_cast<long long>(peak_[i]);
        // Rounds to one decimal: a sum of 100 over 3 frames is 33.33, which becomes 333 tenths and
        // then 33.3.
        mean[kNames[i]] = std::round(sum_[i] / static_cast<double>(frames_) * 10) / 10;
    }
    return {{"frames", frames_}, {"peak", peak}, {"mean", mean}};
}

}  // namespace cr
