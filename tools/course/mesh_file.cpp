#include "tools/course/mesh_file.h"

#include <cmath>
#include <cstdio>

namespace cr::course {

namespace {

void appendNumber(std::string& out, float v) {
    long long milli = std::llround(static_cast<double>(v) * 1000.0);
    if (milli < 0) {
        out += '-';
        milli = -milli;
    }
    out += std::to_string(milli / 1000);
    long long frac = milli % 1000;
    if (frac) {
        char buf[8];
        std::snprintf(buf, sizeof buf, ".%03lld", frac);
        std::string f(buf);
        while (f.back() == '0') f.pop_back();
        out += f;
    }
}

}  // namespace

std::string meshText(const TriangleMesh& mesh) {
    std::string out = "{\"positions\": [";
    out.reserve(mesh.positions.size() * 24 + mesh.indices.size() * 7);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3& p = mesh.positions[i];
        if (i) out += (i % 8 == 0) ? ",\n" : ", ";
        appendNumber(out, p.x);
        out += ", ";
        appendNumber(out, p.y);
        out += ", ";
        appendNumber(out, p.z);
    }
    out += "],\n\"indices\": [";
    for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
        if (i) out += (i % 24 == 0) ? ",\n" : ",";
        out += std::to_string(mesh.indices[i]);
    }
    out += "]}\n";
    return out;
}

}  // namespace cr::course
