#pragma once
// The whole course worked out from its data: the centreline, the land, the ground grid, where every
// race thing and prop stands, the rivals' lines and the intro camera's keys. Everything the scene
// and the meshes are written from; a pure function of the data.
#include "tools/course/course_layout.h"
#include "tools/course/course_line.h"
#include "tools/course/course_data.h"
#include "tools/course/flyover.h"
#include "tools/course/ground_grid.h"
#include "tools/course/racing_lines.h"
#include "tools/course/scatter.h"
#include "tools/course/terrain.h"

#include <memory>
#include <vector>

namespace cr::course {

struct CourseModel {
    CourseData data;
    std::unique_ptr<CourseLine> line;
    std::unique_ptr<Terrain> terrain;
    std::unique_ptr<GroundGrid> ground;
    Layout layout;
    std::vector<Prop> props;
    std::vector<RacingLine> lines;
    Flyover flyover;
    /// The ground grid's box (world x, z).
    Vec2 groundMin{0}, groundMax{0};
};

CourseModel buildCourse(const CourseData& data);

}  // namespace cr::course
