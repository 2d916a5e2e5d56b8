#pragma once
// The shipped course data and the course worked out from it, made once per test program (working it
// out takes a few seconds in a sanitizer build).
#include "tools/course/course_model.h"
#include "tools/course/course_data.h"

#include <string>

namespace coursetest {

inline std::string dataDir() { return std::string(CR_ASSET_DIR) + "/course"; }
const cr::course::CourseData& shippedData();
const cr::course::CourseModel& shippedModel();

}  // namespace coursetest
