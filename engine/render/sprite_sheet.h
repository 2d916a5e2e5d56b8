#pragma once
// A sprite sheet as an asset: the frames of a sheet file (see sprite_sheet_file.h) cut out of its
// picture, each a Sprite of its own. Scene files name one frame as "FILE.sheet.json#N" (by number)
// or "FILE.sheet.json#NAME" wherever a sprite goes, and a whole sheet where a SpriteSheet goes
// (a sprite animation's `sheet`).
#include "engine/render/sprite_asset.h"
#include "engine/render/sprite_sheet_file.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace cr {

struct SpriteSheet {
    /// In file order.
    std::vector<std::shared_ptr<Sprite>> frames;
    std::vector<std::string> names;
    /// Frames per second an animation of this sheet plays at unless it says otherwise.
    float frameRate = 12;

    /// The frame named `part`, or numbered so (0 is the first); null when there is none.
    std::shared_ptr<Sprite> frame(const std::string& part) const;

    /// Reads a sheet file and cuts its frames from its picture (an asset path under the asset
    /// roots); null with `error` ("file:line:column: message") when anything is wrong.
    static std::shared_ptr<SpriteSheet> load(const std::filesystem::path& file, std::string& error);
};

/// The frames of `layout` copied out of `picture`, each marked pixel art as the sheet says.
std::vector<std::shared_ptr<Sprite>> cutFrames(const Image& picture, const SpriteSheetLayout& layout);

/// Lets Assets load SpriteSheet fields and "sheet#frame" Sprite fields. Safe to call more than once.
void registerSpriteSheetAssets();

}  // namespace cr
