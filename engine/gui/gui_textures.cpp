#include "engine/gui/gui_textures.h"

#include "engine/assets/assets.h"
#include "engine/ui/sprite_file.h"

#include <spdlog/spdlog.h>

namespace cr {

ImTextureID HeadlessTextures::texture(const std::string& assetPath) {
    if (auto it = ids_.find(assetPath); it != ids_.end()) return it->second;
    std::string err;
    ImTextureID id = nullptr;
    if (Assets::instance().load<ui::SpriteFile>(assetPath, err)) id = reinterpret_cast<ImTextureID>(next_++);
    else spdlog::error("GUI texture: {}", err);
    // A missing picture is reported once, not on every GUI pass.
    ids_[assetPath] = id;
    return id;
}

}  // namespace cr
