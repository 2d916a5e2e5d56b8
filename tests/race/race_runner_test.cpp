// The race screen through the game itself: `critter-rally --headless --scene 3` loads the generated
// race with no error, in the state the race controller expects, and the autopilot can race it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct GameRun {
    int exitCode = -1;
    nlohmann::json report;
    std::string output;
};

GameRun runGame(const std::string& args) {
    static int n = 0;
    const std::string dir = ::testing::TempDir() + "/race-runner-" + std::to_string(::getpid()) + "-" + std::to_string(n++);
    std::filesystem::create_directories(dir);
    const std::string report = dir + "/report.json", out = dir + "/out.txt";
    // Only the test's own fixed arguments reach the shell.
    const std::string cmd = std::string(CR_GAME_BINARY) + " --headless --data-dir " + dir + "/data --report " + report + " " +
                            args + " > " + out + " 2>&1";
    const int status = std::system(cmd.c_str());
    GameRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(report);
    if (in) in >> r.report;
    std::ifstream o(out);
    r.output.assign(std::istreambuf_iterator<char>(o), {});
    return r;
}

TEST(RaceRunner, BuildIndexThreeLoadsTheRaceWithNoErrors) {
    const GameRun r = runGame("--scene 3 --frames 10 --probe GameController:GameController.tm "
                              "--probe MainCam:SceneObject.active --probe IntroCam:SceneObject.active "
                              "--probe Checkpoints/Trig1:SceneObject.active --probe Checkpoints/Trig2:SceneObject.active "
                              "--probe MainCanvas:Canvas.enabled");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["scene"]["index"], 3);
    EXPECT_EQ(r.report["scene"]["name"], "Race");
    EXPECT_EQ(r.report["errors"], 0) << r.output;
    const nlohmann::json& p = r.report["probes"];
    EXPECT_EQ(p["GameController:GameController.tm"], 180) << "the clock stands still before the start";
    EXPECT_EQ(p["MainCam:SceneObject.active"], false);
    EXPECT_EQ(p["IntroCam:SceneObject.active"], true);
    EXPECT_EQ(p["Checkpoints/Trig1:SceneObject.active"], true);
    EXPECT_EQ(p["Checkpoints/Trig2:SceneObject.active"], false);
    EXPECT_EQ(p["MainCanvas:Canvas.enabled"], false);
}

TEST(RaceRunner, TheAutopilotWinsARaceAndEarnsTheBonus) {
    // A coarse frame time keeps the run short; the race's rules hold at any frame rate.
    const GameRun r = runGame("--scene 3 --autopilot --dt 0.05 --seconds 140 "
                              "--probe PanelCanvas/WonPanel:SceneObject.active --probe PanelCanvas/LostPanel:SceneObject.active");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["errors"], 0) << r.output;
    EXPECT_EQ(r.report["probes"]["PanelCanvas/WonPanel:SceneObject.active"], true);
    EXPECT_EQ(r.report["probes"]["PanelCanvas/LostPanel:SceneObject.active"], false);
    EXPECT_GE(r.report["settings"]["allCoins"].get<int>(), 1000);
}

}  // namespace
