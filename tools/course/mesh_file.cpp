#include "tools/course/mesh_file.h"

#include <cmath>

namespace cr::course {

namespace {

// The float nearest the millimetre: the same value the JSON form's "1.234" read back as.
float millimetres(float v) { return static_cast<float>(static_cast<double>(std::llround(static_cast<double>(v) * 1000.0)) / 1000.0); }

}  // namespace

std::string meshBinary(const TriangleMesh& mesh) {
    TriangleMesh rounded = mesh;
    for (Vec3& p : rounded.positions) p = {millimetres(p.x), millimetres(p.y), millimetres(p.z)};
    for (float& t : rounded.tones) t = millimetres(t);
    const std::vector<unsigned char> bytes = rounded.toBinary();
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace cr::course
