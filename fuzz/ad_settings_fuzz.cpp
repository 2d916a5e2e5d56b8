// The advertising settings (ads.json).
#include "fuzz/fuzz_common.h"
#include "kits/adnet/ad_settings.h"

// Feeds each input to the settings parser; a FileError is an expected answer to bad text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)cr::AdSettings::parse(cr::fuzz::text(data, size), "ads.json");
    } catch (const cr::FileError&) {
    }
    return 0;
}
