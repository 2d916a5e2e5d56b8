// Binary triangle mesh files (.mesh.bin), the course tool's ground, path and collision meshes.
#include "engine/assets/triangle_mesh.h"
#include "fuzz/fuzz_common.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cr::TriangleMesh mesh;
    std::string why;
    if (!cr::TriangleMesh::fromBinary(data, size, mesh, why)) return 0;
    // What reads is usable and writes back to the very same bytes.
    if (!mesh.validate().empty()) std::abort();
    const std::vector<unsigned char> back = mesh.toBinary();
    if (back.size() != size || !std::equal(back.begin(), back.end(), data)) std::abort();
    return 0;
}
