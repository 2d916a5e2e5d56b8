// Pictures named by scene files: decoded at load, sized by pixels per unit, refused when they are
// not pictures.
#include "render_world.h"

#include "engine/assets/assets.h"
#include "engine/assets/scene_manager.h"
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace cr::test {
namespace {

class SpriteAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes that share a temp dir from
        // overwriting each other's files.
        dir = std::filesystem::path(::testing::TempDir()) / ("sprites-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "pics");
        Image img(64, 32);
        ASSERT_TRUE(savePng((dir / "pics/coin.png").string(), img));
        // Named like a picture but holding plain text, so only decoding its bytes can show that it
        // is not one.
        std::ofstream(dir / "pics/notes.png") << "not a picture";
        Assets::instance().setRoots({dir});
        // The Assets instance outlives a single test, so what it cached earlier must go before
        // this test's files are read.
        Assets::instance().clearCache();
    }
    // Rewrites the same scene.json on each call and returns its path. `sprite` is pasted into the
    // JSON unescaped, so it must hold no quotes or backslashes.
    std::string scene(const std::string& sprite) {
        auto p = dir / "scene.json";
        std::ofstream(p) << R"({"scene": "S", "objects": [{"name": "Coin", "scale": [2, 2, 2], "components": [)"
                         << R"({"type": "SpriteRenderer", "pixelsPerUnit": 32, "sprite": ")" << sprite << R"("}]}]})";
        return p.string();
    }
    std::filesystem::path dir;
    HeadlessRenderWorld w;
};

TEST_F(SpriteAssetTest, APictureIsSizedByItsPixels) {
    ASSERT_EQ(w.world.scenes().loadNowFile(scene("pics/coin.png")), "");
    auto* s = w.world.find("Coin")->getComponent<SpriteRenderer>();
    ASSERT_TRUE(s->sprite);
    EXPECT_EQ(s->sprite->width(), 64);
    EXPECT_EQ(s->sprite->height(), 32);
    // 64 x 32 pixels at 32 pixels per unit make 2 x 1 units.
    EXPECT_EQ(s->size(), Vec2(2, 1));
    w.frame();
    ASSERT_EQ(w.render.lastItems().size(), 1u);
    const glm::mat4& m = w.render.lastItems()[0].item.world;
    // The drawn matrix carries size times scale on its diagonal: 2 x 2 = 4 across and 1 x 2 = 2
    // up.
    EXPECT_FLOAT_EQ(m[0].x, 4.0f) << "2 units wide, times the object's scale";
    EXPECT_FLOAT_EQ(m[1].y, 2.0f);
}

TEST_F(SpriteAssetTest, WhatIsNotAPictureFailsTheLoad) {
    std::string err = w.world.scenes().loadNowFile(scene("pics/notes.png"));
    EXPECT_NE(err.find("\"notes.png\" is not a picture this game can read (PNG)"), std::string::npos) << err;
    err = w.world.scenes().loadNowFile(scene("pics/missing.png"));
    EXPECT_NE(err.find("missing asset \"pics/missing.png\""), std::string::npos) << err;
    // Neither failed load may leave a half-built Coin in the world.
    EXPECT_EQ(w.world.find("Coin"), nullptr);
}

}  // namespace
}  // namespace cr::test
