#pragma once
// The course's centreline with its widths and the race distance on it: everything that places
// things "at a fraction of the race" or "beside the path" goes through here.
#include "tools/course/course_data.h"
#include "tools/course/smooth_path.h"

namespace cr::course {

class CourseLine {
public:
    explicit CourseLine(const PathData& data);

    const SmoothPath& centre() const { return centre_; }
    /// Distance along the centreline of the finish line (the race distance), world units.
    float finishS() const { return finishS_; }
    /// Distance along the centreline of a fraction of the race (0 start, 1 finish).
    float sAt(float at) const { return at * finishS_; }
    /// Half width of the dirt at `s`, world units.
    float halfWidth(float s) const;
    /// The widest half width anywhere.
    float maxHalfWidth() const;

private:
    SmoothPath centre_;
    PathWidths widths_;
    float finishS_ = 0;
};

/// 0 at 0, 1 at 1, flat at both ends (3u² − 2u³), clamped outside [0, 1].
float smoothstep01(float u);
/// A soft bump: 1 at u = 0 falling to 0 at |u| >= 1 (a raised cosine).
float bump(float u);

}  // namespace cr::course
