/*
 * Decodes a picture file into a shared Sprite and registers that decoder with the asset system; a
 * failed read gives null and a message naming the file.
 */
#include "engine/render/sprite_asset.h"

#include "engine/assets/assets.h"

#include <spdlog/fmt/fmt.h>

namespace cr {

std::shared_ptr<Sprite> Sprite::load(const std::filesystem::path& file, std::string& error) {
    auto img = loadImage(file.string());
    if (!img || img->empty()) {
        error = fmt::format("\"{}\" is not a picture this game can read (PNG)", file.filename().string());
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->image = std::move(*img);
    return s;
}

void registerSpriteAssets() {
    // A loader already in place is kept, so repeated calls change nothing.
    if (Assets::instance().hasLoader<Sprite>()) return;
    Assets::instance().setLoader<Sprite>([](const std::filesystem::path& f, std::string& e) { return Sprite::load(f, e); });
}

}  // namespace cr
