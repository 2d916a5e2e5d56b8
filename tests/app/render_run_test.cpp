// The game binary drawing: a fixture scene rendered headless (offscreen, no display server) and
// windowed on SDL's offscreen driver, its screenshots checked pixel by pixel, and the refusals
// of screenshot requests that cannot be met.
#include "engine/render/image.h"
#include "tests/app/game_run.h"

#include <glm/glm.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using cr::test::GameRun;

/// A run of the binary as the arguments say: windowed unless they say --headless.
GameRun run(const std::string& args, const std::string& env = "") {
    return cr::test::runIn(cr::test::newRunDir(), args, env, false);
}

const std::string kScene = std::string(CR_TEST_FIXTURES) + "/render/red_cube.json";

glm::ivec4 at(const cr::Image& img, int x, int y) {
    const std::uint8_t* p = img.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// The fixture's sky: #4D8FDB straight up, #CCE6F7 at the horizon; its cube is unlit #E61A1A.
void expectRedCubeUnderTheSky(const GameRun& r, const std::string& png) {
    auto img = cr::loadImage(r.dir + "/" + png);
    ASSERT_TRUE(img) << png;
    ASSERT_EQ(img->width, 1280);
    ASSERT_EQ(img->height, 720);
    glm::ivec4 centre = at(*img, 640, 360);
    EXPECT_NEAR(centre.x, 0xE6, 2);
    EXPECT_NEAR(centre.y, 0x1A, 2);
    EXPECT_NEAR(centre.z, 0x1A, 2);
    for (int x : {0, 320, 640, 960, 1279}) {
        glm::ivec4 top = at(*img, x, 0);
        SCOPED_TRACE(x);
        // Thirty degrees above the horizon: most of the way from the horizon's colour to the zenith's.
        EXPECT_TRUE(top.z > top.x + 60 && top.z > 180) << top.x << "," << top.y << "," << top.z;
        EXPECT_LT(top.x, 0xCC - 40);
        EXPECT_GT(top.x, 0x4D);
    }
    glm::ivec4 low = at(*img, 640, 700);  // below the horizon, nothing drawn: the horizon's colour
    EXPECT_NEAR(low.x, 0xCC, 3);
    EXPECT_NEAR(low.y, 0xE6, 3);
    EXPECT_NEAR(low.z, 0xF7, 3);
}

TEST(RenderRun, HeadlessScreenshotOfAFixtureScene) {
    GameRun r = run("--headless --scene " + kScene + " --frames 3 --screenshot 2:shot.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["frames"], 3);
    EXPECT_EQ(r.report["errors"], 0);
    expectRedCubeUnderTheSky(r, "shot.png");
}

TEST(RenderRun, WindowedOnTheOffscreenDriver) {
    GameRun r = run("--scene " + kScene + " --frames 4 --dt 0.02 --screenshot 3:win.png",
                    "SDL_VIDEODRIVER=offscreen");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["frames"], 4);
    EXPECT_NEAR(r.report["gameTime"].get<double>(), 0.08, 1e-5);
    expectRedCubeUnderTheSky(r, "win.png");
}

// --window sets the window's size, and a headless run's pictures: a phone's screen tried on a desktop.
TEST(RenderRun, TheWindowOptionSizesThePictures) {
    for (auto [w, h] : {std::pair{800, 480}, std::pair{2400, 1080}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        GameRun r = run("--headless --window " + size + " --scene " + kScene + " --frames 2 --screenshot 2:shot.png");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        auto img = cr::loadImage(r.dir + "/shot.png");
        ASSERT_TRUE(img) << size;
        EXPECT_EQ(img->width, w);
        EXPECT_EQ(img->height, h);
        glm::ivec4 centre = at(*img, w / 2, h / 2);
        EXPECT_NEAR(centre.x, 0xE6, 2) << "the cube in the middle at " << size;
    }
}

TEST(RenderRun, AHeadlessRunWithoutScreenshotsNeverOpensAGpuContext) {
    GameRun r = run("--headless --scene " + kScene + " --frames 3 --probe Cube:MeshRenderer.isVisible");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const auto& line : r.report["log"]) EXPECT_EQ(line.get<std::string>().find("GL context"), std::string::npos) << line;
    EXPECT_EQ(r.report["probes"]["Cube:MeshRenderer.isVisible"], true) << "what the cameras see is still answered, without a GPU";
    EXPECT_EQ(r.report["counts"]["peak"]["renderersCulled"], 0) << "and no frame culled anything to answer it";
    EXPECT_FALSE(r.report["counts"]["peak"].contains("drawCalls"));
}

TEST(RenderRun, EachQualityLevelDrawsTheSamePictureAndTheReportSaysWhichItWas) {
    struct Case { const char* level; double scale; int maxSamples; };
    // llvmpipe gives four samples; another driver may give fewer, never more.
    const Case cases[] = {{"low", 0.75, 0}, {"medium", 1.0, 0}, {"high", 1.0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const std::string png = std::string(c.level) + ".png";
        GameRun r = run("--headless --scene " + kScene + " --frames 3 --quality " + c.level + " --screenshot 2:" + png);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.report["graphics"]["quality"], c.level);
        EXPECT_DOUBLE_EQ(r.report["graphics"]["renderScale"].get<double>(), c.scale);
        EXPECT_LE(r.report["graphics"]["msaaSamples"].get<int>(), c.maxSamples);
        EXPECT_EQ(r.report["settings"].count("Graphics_Quality"), 0u) << "--quality is for this run only";
        expectRedCubeUnderTheSky(r, png);
    }
    GameRun bad = run("--headless --scene " + kScene + " --frames 1 --quality ultra");
    EXPECT_EQ(bad.exitCode, 2) << bad.output;
}

// --msaa sets the samples for one run whatever the level, so one level can be measured with
// multisampling off and on; the level and everything else it sets stay.
TEST(RenderRun, MultisamplingCanBeForcedOffOrOnForOneRun) {
    struct Case { const char* args; int minSamples, maxSamples; };
    const Case cases[] = {{"--quality high --msaa 0", 0, 0}, {"--quality medium --msaa 4", 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        GameRun r = run("--headless --scene " + kScene + " --frames 3 " + c.args + " --screenshot 2:m.png");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const int given = r.report["graphics"]["msaaSamples"].get<int>();
        EXPECT_GE(given, c.minSamples);
        EXPECT_LE(given, c.maxSamples);
        EXPECT_EQ(r.report["graphics"]["quality"], std::string(c.args).find("high") != std::string::npos ? "high" : "medium");
        expectRedCubeUnderTheSky(r, "m.png");
    }
    GameRun bad = run("--headless --scene " + kScene + " --frames 1 --msaa 3");
    EXPECT_EQ(bad.exitCode, 2) << bad.output;
}

TEST(RenderRun, FrameTimesHaveEveryFrameWithItsWallAndCpuTime) {
    GameRun r = run("--headless --scene " + kScene + " --frames 5 --screenshot 5:a.png --frame-times times.json");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(r.dir + "/times.json");
    ASSERT_TRUE(in) << r.output;
    nlohmann::json t = nlohmann::json::parse(in);
    EXPECT_EQ(t["quality"], "medium") << "the default on software GL";
    EXPECT_EQ(t["width"], 1280);
    ASSERT_EQ(t["frames"].size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const nlohmann::json& f = t["frames"][i];
        EXPECT_EQ(f["frame"], i + 1);
        EXPECT_EQ(f["scene"], -1) << "a scene file has no build index";
        EXPECT_GT(f["wallMs"].get<double>(), 0);
        EXPECT_GE(f["cpuMs"].get<double>(), f["mainCpuMs"].get<double>() - 0.01);
    }
    GameRun unwritable = run("--headless --scene " + kScene + " --frames 1 --frame-times /nonexistent-dir/t.json");
    EXPECT_EQ(unwritable.exitCode, 2);
    EXPECT_NE(unwritable.output.find("cannot write the frame times"), std::string::npos) << unwritable.output;
}

TEST(RenderRun, ScreenshotsThatCannotBeMetFailTheRun) {
    struct Case { std::string args; std::string says; };
    const Case cases[] = {
        {"--screenshot 0:a.png --frames 2", "frames count from 1"},
        {"--screenshot 9:a.png --frames 2", "no screenshot of frame 9: the run ended after 2 frames"},
        {"--screenshot 1:/nonexistent-dir/a.png --frames 2", "could not be written to '/nonexistent-dir/a.png'"},
    };
    for (const Case& c : cases) {
        GameRun r = run("--headless --scene " + kScene + " " + c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

}  // namespace
