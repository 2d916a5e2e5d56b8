#pragma once
// A triangle mesh in the `.mesh.json` form (engine/assets/triangle_mesh.h), with positions rounded
// to millimetres so the files are short and the same on every build.
#include "engine/assets/triangle_mesh.h"

#include <string>

namespace cr::course {

std::string meshText(const TriangleMesh& mesh);

}  // namespace cr::course
