#pragma once
// A top-down picture of the course (land shaded by height, dirt, water, props, checkpoints, coins,
// slow zones, jump spots and the rivals' lines) for checking a change to the data by eye and for
// the course's page in docs/.
#include "tools/course/course_model.h"

#include <string>
#include <vector>

namespace cr::course {

struct MapImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  ///< rows from the top (north, +Z) down
};

/// The map at `pixelsPerUnit` pixels per world unit.
MapImage drawCourseMap(const CourseModel& model, float pixelsPerUnit);
/// PNG bytes of the map.
std::vector<unsigned char> encodePng(const MapImage& image);

}  // namespace cr::course
