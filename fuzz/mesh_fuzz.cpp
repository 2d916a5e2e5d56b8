// Triangle mesh files (.mesh.json), the ground and collision meshes.
#include "engine/assets/triangle_mesh.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)cr::TriangleMesh::fromJson(cr::JsonDoc::parse(cr::fuzz::text(data, size), "fuzz.mesh.json"));
    } catch (const cr::FileError&) {
    }
    return 0;
}
