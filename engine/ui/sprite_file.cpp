/*
 * Registers a loader that accepts a picture by its first bytes and returns just its path, leaving
 * the pixels undecoded.
 */
#include "engine/ui/sprite_file.h"

#include "engine/assets/assets.h"

#include <fstream>

namespace cr::ui {

namespace {

// The extension plays no part. A file that cannot be opened reads zero bytes and is refused by the
// length check.
bool looksLikeImage(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[8] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (in.gcount() < 4) return false;
    const bool png = head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G';
    const bool jpeg = head[0] == 0xFF && head[1] == 0xD8;
    return png || jpeg;
}

}  // namespace

void registerSpriteFileLoader() {
    // An existing loader is kept, which makes repeated calls harmless.
    if (Assets::instance().hasLoader<SpriteFile>()) return;
    Assets::instance().setLoader<SpriteFile>([](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<SpriteFile> {
        if (!looksLikeImage(file)) {
            error = "\"" + file.filename().string() + "\" is not a PNG or JPEG picture";
            return nullptr;
        }
        auto s = std::make_shared<SpriteFile>();
        s->file = file;
        return s;
    });
}

}  // namespace cr::ui
