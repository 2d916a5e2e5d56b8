#pragma once
// Sprite sheet files (`*.sheet.json`): the frames of an animation cut from one picture, by grid or
// by list. Reading one needs no GPU and no picture decoding, only the picture's size, so the file
// format is tested and fuzzed on its own.
//
//   { "image": "sprites/demo/coin.png", "pixelArt": true, "frameRate": 20,
//     "grid": { "cellWidth": 16, "cellHeight": 16, "count": 8 } }
//
//   { "image": "sprites/demo/hero.png", "pixelArt": true,
//     "frames": [ { "name": "ground", "rect": [0, 0, 24, 24] }, { "name": "air", "rect": [24, 0, 24, 24] } ] }
//
// A grid runs left to right, then top to bottom, from `margin` pixels in, with `spacing` pixels
// between cells; `count` (default: every whole cell) takes the first cells. Grid frames are named
// by their number ("0", "1", ...); listed frames by their names, and by their number too.
#include "engine/assets/json_doc.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cr {

struct SpriteFrameRect {
    std::string name;
    /// Pixels from the picture's top-left corner.
    int x = 0, y = 0, width = 0, height = 0;
};

struct SpriteSheetLayout {
    /// Asset path of the picture.
    std::string image;
    /// Drawn with crisp pixels (nearest sampling, no mipmaps) instead of smoothed.
    bool pixelArt = false;
    /// Frames per second an animation of this sheet plays at unless it says otherwise.
    float frameRate = 12;
    std::vector<SpriteFrameRect> frames;
};

/// Most frames one sheet may hold.
inline constexpr int kMostSheetFrames = 4096;

/// The picture's size in pixels, or nothing with `error` set when it cannot be read.
using ImageSizeFn = std::function<std::optional<std::pair<int, int>>(const std::string& image, std::string& error)>;

/// Reads a sheet file. Throws FileError (file, line and column) for anything wrong in it: an
/// unknown key, neither or both of grid and frames, a cell or rectangle outside the picture, a
/// duplicate name, more than kMostSheetFrames frames, a picture that cannot be read.
SpriteSheetLayout readSpriteSheet(const JsonDoc& doc, const ImageSizeFn& imageSize);

}  // namespace cr
