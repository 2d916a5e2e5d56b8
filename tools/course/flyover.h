#pragma once
// The intro camera's path: keys given along the course ("40 % of the way, 60 to the left, 50 up")
// become world positions and look-at points; the last key can be the race camera's own place
// behind the player's start, so the hand-over from the intro is seamless.
#include "tools/course/course_layout.h"
#include "tools/course/course_line.h"
#include "tools/course/course_data.h"
#include "tools/course/ground_grid.h"

#include <vector>

namespace cr::course {

struct Flyover {
    std::vector<float> times;      ///< seconds from the intro's start
    std::vector<Vec3> positions;   ///< world units
    std::vector<Vec3> lookAts;
};

/// Where the race camera rests behind an animal standing at `place` facing `yawDegrees`.
void followRest(const FollowTuning& follow, Vec3 place, float yawDegrees, Vec3& position, Vec3& lookAt);

Flyover resolveFlyover(const RaceData& race, const CourseLine& line, const GroundGrid& ground, const StartPlace& playerStart);

}  // namespace cr::course
