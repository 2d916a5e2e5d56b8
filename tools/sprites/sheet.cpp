/*
 * Turns a set of frames into two files: a one-row picture and a JSON text saying where each frame
 * lies in it. writeSheet drives both steps, picture first. The layout and the JSON each work out
 * the cell offsets themselves, so a change to the spacing in one has to be made in the other.
 */
#include "tools/sprites/sheet.h"

#include "engine/core/log.h"
#include "tools/sprites/png_file.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace cr::sprites {

Canvas layOut(const SheetArt& art) {
    Canvas out(art.cellWidth * static_cast<int>(art.frames.size()), art.cellHeight);
    for (std::size_t i = 0; i < art.frames.size(); ++i) out.paste(art.frames[i], static_cast<int>(i) * art.cellWidth, 0);
    return out;
}

std::string sheetFileText(const SheetArt& art, const std::string& imagePath) {
    nlohmann::ordered_json j;
    j["image"] = imagePath;
    j["pixelArt"] = art.pixelArt;
    j["frameRate"] = art.frameRate;
    if (art.frameNames.empty()) {
        j["grid"] = {{"cellWidth", art.cellWidth}, {"cellHeight", art.cellHeight},
                     {"count", static_cast<int>(art.frames.size())}};
    } else {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        // Frames beyond the end of the name list take their index: two names for three frames
        // leave the third called "2", at x = 2 × cellWidth.
        for (std::size_t i = 0; i < art.frames.size(); ++i)
            list.push_back({{"name", i < art.frameNames.size() ? art.frameNames[i] : std::to_string(i)},
                            {"rect", {static_cast<int>(i) * art.cellWidth, 0, art.cellWidth, art.cellHeight}}});
        j["frames"] = list;
    }
    return j.dump(2) + "\n";
}

bool writeSheet(const SheetArt& art, const std::filesystem::path& dir, const std::string& assetDir) {
    const auto png = dir / (art.name + ".png");
    // Stopping here means no sheet file is written for a picture that failed.
    if (!writePng(png.string(), layOut(art))) return false;
    const auto sheet = dir / (art.name + ".sheet.json");
    std::ofstream out(sheet, std::ios::binary);
    out << sheetFileText(art, assetDir + "/" + art.name + ".png");
    if (!out) {
        spdlog::error("cannot write {}", sheet.string());
        return false;
    }
    return true;
}

}  // namespace cr::sprites
