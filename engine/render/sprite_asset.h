#pragma once
// A picture file (PNG) as an asset: what a sprite renderer shows and what a mesh renderer's
// material can be textured with. Decoded once when a scene names it; uploaded to the GPU by the
// render system when it is first drawn.
#include "engine/render/image.h"

#include <filesystem>
#include <memory>
#include <string>

namespace cr {

struct Sprite {
    /// RGBA, rows top first.
    Image image;
    /// Drawn with crisp pixels (nearest sampling, no mipmaps) instead of smoothed: chunky pixel art
    /// scaled up stays sharp. Sprite sheets set it.
    bool pixelArt = false;
    /// Pixels.
    int width() const { return image.width; }
    int height() const { return image.height; }

    /// Decodes a picture file; null with `error` set when it is missing or not a picture.
    static std::shared_ptr<Sprite> load(const std::filesystem::path& file, std::string& error);
};

/// Lets Assets load Sprite fields from picture files. Safe to call more than once.
void registerSpriteAssets();

}  // namespace cr
