// Model files (parts, shapes, colours), down to the part meshes they build.
#include "engine/render/model.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        cr::ModelDesc model = cr::parseModel(cr::fuzz::text(data, size), "fuzz.model.json");
        for (const auto& part : model.parts) (void)cr::buildPartMesh(part.shape, part.params);
    } catch (const cr::ModelFileError&) {
    }
    return 0;
}
