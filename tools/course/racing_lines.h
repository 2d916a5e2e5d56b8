#pragma once
// Each roster animal's loop of waypoints: from its start lane into its own racing line (a gentle
// weave and a taste for the inside of bends), on to points past the finish line so the rival runs
// through the "Finish" trigger. World units.
#include "tools/course/course_layout.h"
#include "tools/course/course_line.h"
#include "tools/course/course_data.h"
#include "tools/course/ground_grid.h"

#include <string>
#include <vector>

namespace cr::course {

/// The line's offset to the right of the centreline at `s` (world units), for an animal that
/// starts `startLateral` from the middle, kept `margin` inside the dirt's edge.
float racingLateral(const AnimalData& animal, const CourseLine& line, float s, float startLateral, float laneFade,
                    float margin);

struct RacingLine {
    std::string animal;
    std::vector<float> s;        ///< distance along the centreline of each point
    std::vector<Vec3> points;    ///< on the ground
};

/// One line per start place, for the animal of that roster index.
std::vector<RacingLine> racingLines(const RacersData& racers, const std::vector<StartPlace>& starts,
                                    const CourseLine& line, const GroundGrid& ground);

}  // namespace cr::course
