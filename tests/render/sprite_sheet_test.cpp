// Sprite sheets and sprite animation: frames cut by grid or by list (and every way a sheet file can
// be wrong, with its line and column), frames named in scene files as "sheet#frame", and a
// flip-book's frames and its end-of-loop event, told once per loop even across a long frame.
#include "render_world.h"

#include "engine/assets/assets.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/reflect.h"
#include "engine/render/sprite_animation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace cr::test {
namespace {

// Parses the text under the name s.sheet.json, which the error messages then start with. The
// callback takes the place of opening a picture: it answers with just a size, so no image file is
// needed, and it reports a missing one by filling `error` and returning nullopt.
SpriteSheetLayout read(const std::string& text, int w = 64, int h = 32) {
    const JsonDoc doc = JsonDoc::parse(text, "s.sheet.json");
    return readSpriteSheet(doc, [&](const std::string& image, std::string& error) -> std::optional<std::pair<int, int>> {
        if (image == "missing.png") {
            error = "missing picture \"missing.png\"";
            return std::nullopt;
        }
        return std::make_pair(w, h);
    });
}

TEST(SpriteSheetFile, GridsAndListsCutTheFramesTheySay) {
    // 64 x 32 picture: four 16 x 16 cells a row, two rows.
    SpriteSheetLayout g = read(R"({"image": "a.png", "pixelArt": true, "frameRate": 20,
                                   "grid": {"cellWidth": 16, "cellHeight": 16}})");
    ASSERT_EQ(g.frames.size(), 8u);
    EXPECT_TRUE(g.pixelArt);
    EXPECT_FLOAT_EQ(g.frameRate, 20);
    // Cells are numbered along each row from the top-left. With four to a row, frame 5 is column 1
    // of row 1, so x = 16 and y = 16, and its name is its number.
    EXPECT_EQ(g.frames[5].x, 16);
    EXPECT_EQ(g.frames[5].y, 16);
    EXPECT_EQ(g.frames[5].name, "5");

    SpriteSheetLayout spaced = read(R"({"image": "a.png",
        "grid": {"cellWidth": 14, "cellHeight": 14, "margin": 1, "spacing": 2, "count": 5}})");
    ASSERT_EQ(spaced.frames.size(), 5u);
    // A cell starts at margin + index * (size + spacing): 1 + 1 * (14 + 2) = 17. Four cells and
    // the margins fill the width exactly, 1 + 4 * 14 + 3 * 2 + 1 = 64. The grid could hold eight
    // cells, and "count" keeps the first five.
    EXPECT_EQ(spaced.frames[1].x, 17);
    EXPECT_EQ(spaced.frames[4].x, 1) << "the fifth starts the second row";
    EXPECT_EQ(spaced.frames[4].y, 17);

    SpriteSheetLayout list = read(R"({"image": "a.png", "frames": [
        {"name": "ground", "rect": [0, 0, 24, 32]}, {"rect": [24, 8, 40, 24]}]})");
    ASSERT_EQ(list.frames.size(), 2u);
    EXPECT_EQ(list.frames[0].name, "ground");
    // A frame without a name takes its place in the list as its name. Its rect ends exactly on the
    // picture's edges, 24 + 40 = 64 and 8 + 24 = 32, which is still inside.
    EXPECT_EQ(list.frames[1].name, "1");
    EXPECT_EQ(list.frames[1].width, 40);
    EXPECT_FALSE(list.pixelArt);
    // 12 is the rate a sheet gets when it names none, and pixelArt is off unless asked for.
    EXPECT_FLOAT_EQ(list.frameRate, 12);
}

TEST(SpriteSheetFile, WhatIsWrongIsNamedWhereItIs) {
    struct Case {
        const char* text;
        const char* where;
        const char* message;
    };
    // Lines and columns count from 1. A bad value is reported where that value starts, an unknown
    // key at the key, and a missing key at the object that lacks it: the grid object opens in
    // column 28, so a grid without "cellWidth" says 1:28. The case with two 2147483647 values has
    // a cell plus spacing that does not fit a 32-bit int, and it must still come out as a cell
    // that does not fit.
    const Case cases[] = {
        {R"({"image": "a.png", "grid": {"cellWidth": 16, "cellHeight": 16}, "colour": 1})", "1:65:",
         "unknown key \"colour\" in a sprite sheet"},
        {R"({"image": "a.png"})", "1:1:", "either \"grid\" or \"frames\""},
        {R"({"image": "a.png", "grid": {"cellWidth": 8, "cellHeight": 8}, "frames": []})", "1:1:", "either"},
        {R"({"grid": {"cellWidth": 8, "cellHeight": 8}})", "1:1:", "needs \"image\""},
        {R"({"image": "missing.png", "grid": {"cellWidth": 8, "cellHeight": 8}})", "1:11:", "missing picture"},
        {R"({"image": "a.png", "grid": {"cellWidth": 80, "cellHeight": 8}})", "1:28:", "no whole 80x8 cell fits"},
        {R"({"image": "a.png", "grid": {"cellWidth": 16, "cellHeight": 16, "count": 9}})", "1:73:",
         "holds 8 cells, not 9"},
        {R"({"image": "a.png", "grid": {"cellWidth": 0, "cellHeight": 16}})", "1:42:", "at least 1"},
        {R"({"image": "a.png", "grid": {"cellHeight": 16}})", "1:28:", "needs \"cellWidth\""},
        {R"({"image": "a.png", "grid": {"cellWidth": 2147483647, "cellHeight": 1, "spacing": 2147483647}})", "1:28:",
         "no whole"},
        {R"({"image": "a.png", "frames": [{"rect": [60, 0, 8, 8]}]})", "1:40:", "reaches outside the 64x32 picture"},
        {R"({"image": "a.png", "frames": [{"rect": [0, 0, 8]}]})", "1:40:", "[x, y, width, height]"},
        {R"({"image": "a.png", "frames": [{"name": "a", "rect": [0, 0, 8, 8]}, {"name": "a", "rect": [8, 0, 8, 8]}]})",
         "1:77:", "a second frame named \"a\""},
        {R"({"image": "a.png", "frames": [{"name": "a"}]})", "1:31:", "needs \"rect\""},
        {R"({"image": "a.png", "frames": []})", "1:30:", "at least one frame"},
        {R"({"image": "a.png", "frameRate": 0, "frames": [{"rect": [0, 0, 8, 8]}]})", "1:33:", "frame rate"},
        {R"([1, 2])", "1:1:", "expected an object"},
    };
    for (const Case& c : cases) {
        try {
            read(c.text);
            // Records the failure and carries on, so one accepted text does not hide the results
            // of the cases after it.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const FileError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(std::string("s.sheet.json:") + c.where), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
    // Far more cells than a sheet may hold: refused, not allocated.
    try {
        // 8192 * 8192 one-pixel cells are 67,108,864 frames, against a limit of 4096.
        read(R"({"image": "a.png", "grid": {"cellWidth": 1, "cellHeight": 1}})", 8192, 8192);
        ADD_FAILURE() << "a 67-million-frame sheet was accepted";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("more than 4096 frames"), std::string::npos) << e.what();
    }
}

class SpriteSheetAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) / ("sheets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "pics");
        // Four 8 x 8 cells, each filled with its number as red.
        Image img(32, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 32; ++x) {
                std::uint8_t* p = img.at(x, y);
                // The integer division comes first, so the red value steps per cell and not per
                // pixel: 0, 50, 100 and 150 for cells 0 to 3. Dividing a red value by 50 gives the
                // cell number back.
                p[0] = static_cast<std::uint8_t>(x / 8 * 50), p[1] = 0, p[2] = 0, p[3] = 255;
            }
        ASSERT_TRUE(savePng((dir / "pics/strip.png").string(), img));
        std::ofstream(dir / "pics/strip.sheet.json")
            << R"({"image": "pics/strip.png", "pixelArt": true, "frameRate": 10, "grid": {"cellWidth": 8, "cellHeight": 8}})";
        // Cuts only the last cell, x = 24, out of the same strip and leaves pixelArt out, so a
        // sprite from this sheet differs from the grid sheet's in both red value and pixelArt.
        std::ofstream(dir / "pics/named.sheet.json")
            << R"({"image": "pics/strip.png", "frames": [{"name": "last", "rect": [24, 0, 8, 8]}]})";
        Assets::instance().setRoots({dir});
        Assets::instance().clearCache();
        registerSpriteSheetAssets();
    }
    // `components` is the raw JSON of one or more component objects separated by commas, without
    // the outer brackets. Each call overwrites scene.json, so load the returned path before
    // calling again.
    std::string scene(const std::string& components) {
        auto p = dir / "scene.json";
        std::ofstream(p) << R"({"scene": "S", "objects": [{"name": "Thing", "components": [)" << components << "]}]}";
        return p.string();
    }
    // One pixel is enough to tell the frames apart, because each cell of the strip is a single
    // flat colour.
    static int red(const Sprite& s) { return s.image.at(0, 0)[0]; }
    std::filesystem::path dir;
    HeadlessRenderWorld w;
};

TEST_F(SpriteSheetAssetTest, SceneFilesNameFramesByNumberOrName) {
    ASSERT_EQ(w.world.scenes().loadNowFile(scene(R"({"type": "SpriteRenderer", "sprite": "pics/strip.sheet.json#2"})")), "");
    auto* s = w.world.find("Thing")->getComponent<SpriteRenderer>();
    ASSERT_TRUE(s->sprite);
    EXPECT_EQ(s->sprite->width(), 8);
    EXPECT_EQ(red(*s->sprite), 100);
    EXPECT_TRUE(s->sprite->pixelArt);

    ASSERT_EQ(w.world.scenes().loadNowFile(scene(R"({"type": "SpriteRenderer", "sprite": "pics/named.sheet.json#last"})")), "");
    // The second load replaces the scene's objects, so the component is looked up again and the
    // old pointer is not used.
    s = w.world.find("Thing")->getComponent<SpriteRenderer>();
    EXPECT_EQ(red(*s->sprite), 150);
    EXPECT_FALSE(s->sprite->pixelArt);

    struct Bad {
        const char* sprite;
        const char* message;
    };
    // Frame names are compared as text: the grid names its frames "0" to "3", so "01" does not
    // find frame 1, and neither "4" nor an empty name finds anything.
    const Bad bad[] = {
        {"pics/strip.sheet.json#4", "has no frame \"4\" (it has 4)"},
        {"pics/strip.sheet.json#01", "has no frame \"01\""},
        {"pics/strip.sheet.json#", "has no frame \"\""},
        {"pics/gone.sheet.json#0", "missing asset \"pics/gone.sheet.json\""},
        {"../pics/strip.sheet.json#0", "must be relative"},
        {"pics/strip.png#0", "s.sheet.json"},
    };
    for (const Bad& b : bad) {
        const std::string err =
            w.world.scenes().loadNowFile(scene(std::string(R"({"type": "SpriteRenderer", "sprite": ")") + b.sprite + "\"}"));
        // For this entry the test asks only that the load fails; the wording of the error is left
        // open.
        if (std::string(b.sprite) == "pics/strip.png#0") {
            EXPECT_NE(err, "") << "a picture is not a sheet";
            continue;
        }
        EXPECT_NE(err.find(b.message), std::string::npos) << b.sprite << ": " << err;
    }
}

// Keeps each number its op is called with, in order, so a test can see a skipped, repeated or
// misnumbered loop.
class LoopCounter : public Behaviour {
public:
    std::vector<int> heard;
    void turned(int loops) { heard.push_back(loops); }
};

TEST_F(SpriteSheetAssetTest, TheEndOfEveryLoopIsToldOnce) {
    // Must come before the load, because the scene file names the LoopCounter type and the
    // animation sends "Turned" to its op.
    TypeRegistry::instance().component<LoopCounter>("LoopCounter").op("Turned", &LoopCounter::turned);
    ASSERT_EQ(w.world.scenes().loadNowFile(scene(R"({"type": "SpriteRenderer"},
        {"type": "SpriteAnimation", "sheet": "pics/strip.sheet.json", "loopMessage": "Turned"}, {"type": "LoopCounter"})")),
              "");
    SceneObject& o = *w.world.find("Thing");
    auto* anim = o.getComponent<SpriteAnimation>();
    auto* r = o.getComponent<SpriteRenderer>();
    auto* counter = o.getComponent<LoopCounter>();
    std::vector<int> called;
    // The callback and the scene message are two separate routes for the same event; both must
    // deliver the same numbers in the same order.
    anim->onLoopEnd = [&](int n) { called.push_back(n); };
    EXPECT_FLOAT_EQ(anim->rate(), 10) << "the sheet's rate";

    // Four frames at 10 a second: a loop every 0.4 s; 2 s of frames end five loops.
    std::vector<int> shown;
    // 120 frames make 2 s, so each is 1/60 s and a picture stays up for about six of them. `shown`
    // drops repeats and keeps one entry per change of picture.
    for (int f = 0; f < 120; ++f) {
        w.frame();
        if (shown.empty() || shown.back() != red(*r->sprite) / 50) shown.push_back(red(*r->sprite) / 50);
    }
    EXPECT_EQ(counter->heard, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(called, counter->heard);
    ASSERT_GE(shown.size(), 8u);
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 8), (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));

    // One long step across three loop ends tells three times.
    anim->step(1.25f);
    // The clock stands near 2 s, so the step to about 3.25 s passes the loop ends at 2.4, 2.8 and
    // 3.2 s: five loops told before plus three make eight.
    EXPECT_EQ(counter->heard.size(), 8u);
    EXPECT_EQ(called.back(), 8);

    // Once through, then it stops: on the last frame, or on nothing.
    anim->loop = false;
    // play() starts over from the first frame and counts loops from one again, which is why the
    // handler hears 1 here and not 9. The 60 frames that follow last 1 s, well past the single 0.4
    // s pass.
    anim->play();
    called.clear();
    for (int f = 0; f < 60; ++f) w.frame();
    EXPECT_EQ(called, (std::vector<int>{1}));
    EXPECT_FALSE(anim->isPlaying());
    // Red 150 is cell 3, the last frame, which stays up after the animation has ended.
    EXPECT_EQ(red(*r->sprite), 150);
    anim->hideWhenDone = true;
    anim->play();
    for (int f = 0; f < 60; ++f) w.frame();
    // With hideWhenDone the renderer's sprite itself is emptied, so nothing of the last frame is
    // left to draw.
    EXPECT_FALSE(r->sprite);

    // A handler that stops it ends the walk there.
    anim->loop = true;
    // Replaces the handler that filled `called`, so the check below counts what LoopCounter heard.
    anim->onLoopEnd = [&](int) { anim->stop(); };
    anim->play();
    const std::size_t before = counter->heard.size();
    // 2 s would cover five loop ends. The handler stops the animation at the first, so the step
    // must look again after each call and not work through a number of loops fixed beforehand.
    anim->step(2.0f);
    EXPECT_EQ(counter->heard.size(), before + 1);
}

TEST(SpriteAnimationClock, FrameAtATime) {
    struct Case {
        double time;
        bool loop;
        int frame;
    };
    // The frame is time * rate rounded down, then wrapped or held at the end. 1.05 s at 10 a
    // second is step 10, and 10 mod 4 is frame 2; 5 s without looping is step 50, held at frame 3.
    // A time before the start gives frame 0.
    const Case cases[] = {{0, true, 0},    {0.099, true, 0}, {0.1, true, 1},   {0.35, true, 3}, {0.4, true, 0},
                          {1.05, true, 2}, {0.35, false, 3}, {5, false, 3},    {-1, true, 0}};
    for (const Case& c : cases) EXPECT_EQ(SpriteAnimation::frameAt(c.time, 10, 4, c.loop), c.frame) << c.time;
    // A rate or frame count of zero must give frame 0; with no frames there would be nothing to
    // wrap by.
    EXPECT_EQ(SpriteAnimation::frameAt(1, 0, 4, true), 0) << "no rate";
    EXPECT_EQ(SpriteAnimation::frameAt(1, 10, 0, true), 0) << "no frames";
}

}  // namespace
}  // namespace cr::test
