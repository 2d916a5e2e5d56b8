// Animator (state machine) files.
#include "engine/anim/controller_file.h"
#include "fuzz/fuzz_common.h"

// Gives each input to the controller parser and drops the result; no exception is caught here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)cr::anim::parseController(cr::fuzz::text(data, size), "fuzz.animator.json");
    return 0;
}
