#pragma once
// Trees, bushes and rocks: scattered over the ground by the scenery data with the course's own
// random source (the same seed, the same woods), kept off the path, out of the water, apart from
// each other and clear of the start and the finish; plus the boulders that reach into the path and
// the stones beside the ditches.
#include "tools/course/course_layout.h"
#include "tools/course/course_line.h"
#include "tools/course/course_data.h"
#include "tools/course/ground_grid.h"
#include "tools/course/terrain.h"

#include <string>
#include <vector>

namespace cr::course {

struct Prop {
    std::string kind;
    Vec3 position{0};   ///< on the ground
    float yaw = 0;      ///< degrees
    float scale = 1;
    bool obstacle = false;  ///< near enough to the path for the navmesh to go round it
};

std::vector<Prop> scatterProps(const SceneryData& scenery, const CourseLine& line, const Terrain& terrain,
                               const GroundGrid& ground, const Layout& layout);

}  // namespace cr::course
