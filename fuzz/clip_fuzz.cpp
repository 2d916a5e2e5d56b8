// Animation clip files: a bad file is an error, never a crash, a hang or a huge allocation.
#include "engine/anim/clip_events.h"
#include "engine/anim/clip_file.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto clip = cr::anim::parseClip(cr::fuzz::text(data, size), "fuzz.clip.json");
    if (clip) {
        // A frame of playback over whatever the file allows costs a bounded count of events.
        std::vector<cr::anim::EventCrossing> out;
        cr::anim::eventsCrossed(*clip, clip->wrap, 0.0, 1.0 / 60, true, out);
        cr::anim::eventsCrossed(*clip, clip->wrap, 1e6, 1e6 - 100.0, false, out);
    }
    return 0;
}
