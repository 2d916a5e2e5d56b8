#pragma once
// One sprite sheet the tool makes: its frames drawn on canvases of one cell size, laid out in a
// single row of one picture, with a sheet file that names the cells.
#include "tools/sprites/canvas.h"

#include <filesystem>
#include <string>
#include <vector>

namespace cr::sprites {

struct SheetArt {
    /// File name without extension: "coin" gives coin.png and coin.sheet.json.
    std::string name;
    int cellWidth = 16;
    int cellHeight = 16;
    /// Frames per second an animation of the sheet plays at.
    float frameRate = 12;
    /// Crisp nearest-pixel scaling (chunky pixel art); off for smooth pictures (a gradient).
    bool pixelArt = true;
    /// Names for the frames; empty numbers them (a grid).
    std::vector<std::string> frameNames;
    std::vector<Canvas> frames;
};

/// All frames side by side, left to right.
Canvas layOut(const SheetArt& art);
/// The sheet file's text for a picture at `imagePath` (an asset path).
std::string sheetFileText(const SheetArt& art, const std::string& imagePath);
/// Writes `dir`/NAME.png and `dir`/NAME.sheet.json, the picture named in the sheet as
/// `assetDir`/NAME.png. False (and logs why) when a file cannot be written.
bool writeSheet(const SheetArt& art, const std::filesystem::path& dir, const std::string& assetDir);

}  // namespace cr::sprites
