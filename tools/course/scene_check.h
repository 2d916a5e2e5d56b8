#pragma once
// Checks the assembled scene for what would fail its load by id: an id declared twice, and a
// reference (a reference field of the race behaviours, an event target) to an id nobody declares.
#include "tools/course/scene_json.h"

#include <string>
#include <vector>

namespace cr::course {

std::vector<std::string> checkSceneIds(const Json& scene);

}  // namespace cr::course
