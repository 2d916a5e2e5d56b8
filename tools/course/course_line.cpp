/*
 * Gives the path's half width at any distance along a smoothed centreline, easing between the
 * start, normal and finish widths, and supplies two easing curves.
 */
#include "tools/course/course_line.h"

#include <algorithm>
#include <cmath>

namespace cr::course {

float smoothstep01(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3 - 2 * u);
}

float bump(float u) {
    if (std::fabs(u) >= 1) return 0;
    return 0.5f * (1 + std::cos(3.14159265f * u));
}

CourseLine::CourseLine(const PathData& data)
    : centre_(SmoothPath::through(data.points, data.sampleStep)), widths_(data.widths) {
    // The floor of 1 keeps the finish ahead of the start when the run-out is longer than the path.
    finishS_ = std::max(centre_.length() - data.runout, 1.0f);
}

float CourseLine::halfWidth(float s) const {
    const PathWidths& w = widths_;
    float hw = w.normal;
    // With the default widths, halfway down the taper at 42.5 gives 8.25.
    if (s <= w.startLength) hw = w.start;
    else if (s < w.startLength + w.startTaper)
        hw = w.start + (w.normal - w.start) * smoothstep01((s - w.startLength) / w.startTaper);
    // Widening toward the finish and staying wide through the run-out.
    const float intoFinish = s - (finishS_ - w.finishTaper);
    // Taking the larger width keeps a start taper that overlaps the finish from being narrowed.
    if (intoFinish > 0) hw = std::max(hw, w.normal + (w.finish - w.normal) * smoothstep01(intoFinish / w.finishTaper));
    return hw;
}

float CourseLine::maxHalfWidth() const { return std::max({widths_.normal, widths_.start, widths_.finish}); }

}  // namespace cr::course
