// The named buttons and axes (input.json).
#include "engine/input/bindings.h"
#include "fuzz/fuzz_common.h"

// Parses the bytes as JSON and then as bindings; a FileError is swallowed, while another exception
// escapes as a failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)cr::InputBindings::parse(cr::JsonDoc::parse(cr::fuzz::text(data, size), "input.json"));
    } catch (const cr::FileError&) {
    }
    return 0;
}
