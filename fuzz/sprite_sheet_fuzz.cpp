// Feeds arbitrary bytes to the sprite sheet reader, against a picture of a fixed size: it must
// report errors, never crash, leak, hang or ask for a huge number of frames.
#include "engine/core/log.h"
#include "engine/render/sprite_sheet_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        cr::installLog(true);
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    (void)ready;
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto doc = cr::JsonDoc::parse(text, "fuzz.sheet.json");
        const auto layout = cr::readSpriteSheet(doc, [](const std::string& image, std::string& error)
                                                         -> std::optional<std::pair<int, int>> {
            if (image == "missing.png") {
                error = "missing picture";
                return std::nullopt;
            }
            return std::make_pair(256, 128);
        });
        if (layout.frames.size() > static_cast<std::size_t>(cr::kMostSheetFrames)) std::abort();
        for (const auto& f : layout.frames)
            if (f.x < 0 || f.y < 0 || f.width <= 0 || f.height <= 0 || f.x + f.width > 256 || f.y + f.height > 128)
                std::abort();
    } catch (const cr::FileError&) {
        // The expected outcome for most inputs.
    }
    return 0;
}
