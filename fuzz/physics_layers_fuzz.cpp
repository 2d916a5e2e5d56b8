// The physics layer file (physics.json).
#include "engine/physics/physics_layers.h"
#include "fuzz/fuzz_common.h"

// Parses the bytes as physics layers, taking errors through a string and catching no exception.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    (void)cr::parsePhysicsLayers(cr::fuzz::text(data, size), "physics.json", &error);
    return 0;
}
