// The game binary drawing: a fixture scene rendered headless (offscreen, no display server) and
// windowed on SDL's offscreen driver, its screenshots checked pixel by pixel, and the refusals
// of screenshot requests that cannot be met.
#include "engine/render/image.h"

#include <glm/glm.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct GameRun {
    int exitCode = -1;
    nlohmann::json report;
    std::string output;
    std::string dir;
};

// `env` goes before the command (variables for this run only).
GameRun run(const std::string& args, const std::string& env = "") {
    static int n = 0;
    GameRun r;
    r.dir = ::testing::TempDir() + "/render-run-" + std::to_string(::getpid()) + "-" + std::to_string(n++);
    std::filesystem::create_directories(r.dir);
    std::string report = r.dir + "/report.json", out = r.dir + "/out.txt";
    // From inside the run's folder, so relative screenshot paths land there.
    std::string cmd = "cd " + r.dir + " && " + env + " " + std::string(CR_GAME_BINARY) + " --data-dir " + r.dir +
                      "/data --report " + report + " " + args + " > " + out + " 2>&1";
    int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(report);
    if (in) in >> r.report;
    std::ifstream o(out);
    r.output.assign(std::istreambuf_iterator<char>(o), {});
    return r;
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
    EXPECT_EQ(r.report["probes"]["Cube:MeshRenderer.isVisible"], true) << "the cameras still cull, without a GPU";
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
