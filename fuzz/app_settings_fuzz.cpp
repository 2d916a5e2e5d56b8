// The game's small configuration files: its settings (app.json) and the roster's names
// (critters/roster.json). The same bytes go to both readers.
#include "frontend/app_settings.h"
#include "frontend/roster_names.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = cr::fuzz::text(data, size);
    try {
        (void)cr::AppSettings::parse(text, "app.json");
    } catch (const cr::FileError&) {
    }
    try {
        (void)cr::RosterNames::parse(text, "roster.json");
    } catch (const cr::FileError&) {
    }
    return 0;
}
