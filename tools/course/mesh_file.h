#pragma once
// A triangle mesh in the binary `.mesh.bin` form (engine/assets/triangle_mesh.h), with positions
// (and tones) rounded to thousandths so the files are the same on every build.
#include "engine/assets/triangle_mesh.h"

#include <string>

namespace cr::course {

/// The file's bytes (held in a string, as every generated file is).
std::string meshBinary(const TriangleMesh& mesh);

}  // namespace cr::course
