// Input timelines (--input FILE).
#include "app/input_script.h"
#include "fuzz/fuzz_common.h"

// Parses the bytes as JSON and then as an input script, accepting FileError as a normal answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)cr::InputScript::parse(cr::JsonDoc::parse(cr::fuzz::text(data, size), "timeline.json"));
    } catch (const cr::FileError&) {
    }
    return 0;
}
