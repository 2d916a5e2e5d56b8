// The effects demo's sprite sheets as the build wrote them: each reads back through the game's own
// sheet reader with the frames the demo needs, chunky cells of 16 to 32 pixels, a picture in every
// frame and no pure black anywhere; and the files on disk are exactly what the tool draws.
#include "engine/render/image.h"
#include "engine/render/sprite_sheet_file.h"
#include "tools/sprites/demo_art.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace cr::sprites {
namespace {

const std::filesystem::path kDir = std::filesystem::path(CR_GENERATED_ASSET_DIR) / "sprites" / "demo";

// Returns the layout and hands the pixels back through picture, which is filled by the callback as
// a side effect. If the image cannot be loaded, picture keeps what it held before and the reader
// gets the error text instead of a size.
SpriteSheetLayout readBack(const std::string& name, Image& picture) {
    const JsonDoc doc = JsonDoc::load((kDir / (name + ".sheet.json")).string());
    return readSpriteSheet(doc, [&](const std::string& image, std::string& error) -> std::optional<std::pair<int, int>> {
        // The sheet names its image relative to the asset root, two levels above sprites/demo, and
        // not relative to the sheet's own folder.
        auto img = loadImage((kDir.parent_path().parent_path() / image).string());
        if (!img) {
            error = "cannot read " + image;
            return std::nullopt;
        }
        picture = *img;
        return std::make_pair(img->width, img->height);
    });
}

TEST(DemoSpriteSheets, EveryEffectHasItsFrames) {
    // An empty names list means the frame names of that sheet are not checked, only their count.
    struct Want {
        const char* name;
        int frames;
        std::vector<std::string> names;
    };
    const Want wants[] = {
        {"hero", 2, {"ground", "air"}}, {"powerup", 2, {"idle", "powered"}}, {"gameover", 2, {"rest", "tumble"}},
        {"laser", 2, {}},               {"blaster", 1, {}},                   {"coin", 8, {}},
        {"explosion", 10, {}},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.name);
        Image picture;
        const SpriteSheetLayout layout = readBack(w.name, picture);
        // This must stop the test on a mismatch, because the name loop below indexes frames by the
        // expected names.
        ASSERT_EQ(static_cast<int>(layout.frames.size()), w.frames);
        EXPECT_TRUE(layout.pixelArt);
        for (std::size_t i = 0; i < w.names.size(); ++i) EXPECT_EQ(layout.frames[i].name, w.names[i]);
        for (const SpriteFrameRect& f : layout.frames) {
            // The shorter side is held to the lower limit and the longer side to the upper one, so
            // frames need not be square.
            EXPECT_GE(std::min(f.width, f.height), 16);
            EXPECT_LE(std::max(f.width, f.height), 32);
            int drawn = 0;
            for (int y = f.y; y < f.y + f.height; ++y)
                for (int x = f.x; x < f.x + f.width; ++x) {
                    // Four bytes per pixel with alpha last. Fully transparent pixels are skipped
                    // before the colour test, since their colour is often zero and is not seen.
                    const std::uint8_t* p = picture.at(x, y);
                    if (p[3] == 0) continue;
                    ++drawn;
                    EXPECT_FALSE(p[0] == 0 && p[1] == 0 && p[2] == 0) << "pure black at " << x << "," << y;
                }
            // More than a twentieth of the cell must be drawn: for 16 by 16 that is 256 / 20 = 12,
            // so at least 13 pixels.
            EXPECT_GT(drawn, f.width * f.height / 20) << "frame " << f.name << " is nearly empty";
        }
    }
}

TEST(DemoSpriteSheets, TheFilesAreWhatTheToolDraws) {
    // The art is drawn afresh in this process and compared with the file, so a change to the
    // drawing code without rebuilding the assets shows up here.
    for (const SheetArt& art : demoSheets()) {
        SCOPED_TRACE(art.name);
        Image onDisk;
        readBack(art.name, onDisk);
        const Canvas drawn = layOut(art);
        // Sizes are compared before pixels because two shapes can hold equally many: 32 by 16 and
        // 16 by 32 would give buffers of the same length.
        ASSERT_EQ(onDisk.width, drawn.width());
        ASSERT_EQ(onDisk.height, drawn.height());
        EXPECT_EQ(onDisk.pixels, drawn.image().pixels);
    }
}

TEST(DemoSpriteSheets, TheExplosionChangesEveryFrameAndTheCoinTurns) {
    // Neighbouring frames are compared, as a repeated neighbour would show as a pause in the
    // animation. Frames further apart are not compared.
    const SheetArt boom = explosionSheet();
    for (std::size_t i = 1; i < boom.frames.size(); ++i)
        EXPECT_NE(boom.frames[i].image().pixels, boom.frames[i - 1].image().pixels) << i;
    // The coin is widest face on (frames 0 and 4) and thinnest edge on (2 and 6).
    const SheetArt coin = coinSheet();
    // Measures from the leftmost to the rightmost drawn column over all rows, gaps included:
    // columns 6 to 9 give 4. The starting values lie outside the canvas on opposite sides, so the
    // first drawn pixel sets both.
    auto width = [](const Canvas& c) {
        int lo = c.width(), hi = -1;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                if (!c.empty(x, y)) lo = std::min(lo, x), hi = std::max(hi, x);
        return hi - lo + 1;
    };
    // The first quarter turn must narrow at each frame, down to at most 4 pixels edge on. Frame 4
    // is half a turn on, so it must be as wide as frame 0.
    EXPECT_GT(width(coin.frames[0]), width(coin.frames[1]));
    EXPECT_GT(width(coin.frames[1]), width(coin.frames[2]));
    EXPECT_LE(width(coin.frames[2]), 4);
    EXPECT_EQ(width(coin.frames[0]), width(coin.frames[4]));
}

}  // namespace
}  // namespace cr::sprites
