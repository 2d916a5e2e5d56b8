#pragma once
// Checks that the course data makes a race the game's behaviours can run: the start line where
// rivals line up, four checkpoints in path order ending at the finish, a start place for every
// roster animal, the slow zones and jump spots on the course, distinct rival speeds, and a path
// that never runs into itself. Each problem is one sentence; none means the course is usable.
#include "tools/course/course_layout.h"
#include "tools/course/course_line.h"
#include "tools/course/course_data.h"
#include "tools/course/racing_lines.h"

#include <string>
#include <vector>

namespace cr::course {

/// Every rival's first-run step puts it at this world depth: the start line must be there.
inline constexpr float kRivalStartDepth = 377.23f;
/// The roster has eight animals, in this order.
inline const char* const kRosterOrder[] = {"wolf", "fox", "deer", "bear", "rabbit", "tiger", "horse", "elephant"};

/// Problems of the data alone.
std::vector<std::string> checkData(const CourseData& data);
/// Problems of the worked-out course.
std::vector<std::string> checkCourse(const CourseData& data, const CourseLine& line, const Layout& layout,
                                     const std::vector<RacingLine>& lines);

}  // namespace cr::course
