// The race screen through the game itself: `critter-rally --headless --scene 3` loads the generated
// race in the state the race controller expects, and whole races run through the same runner a
// person uses, with a seed and input timelines: the autopilot winning, a rival winning, the stick
// left alone until the clock runs out, a pause and resume, a restart, the jump and boost keys and a
// pause during the countdown; and how the race's coins look.
#include "engine/platform/settings_store.h"
#include "engine/render/image.h"
#include "tests/app/game_run.h"

#include <glm/glm.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A coarse frame time keeps the runs short; the race's rules hold at any frame rate (the physics
// steps stay at 0.02 s).
constexpr double kDt = 0.05;  // seconds per frame
// The intro (6 s) and the countdown (six numbers of 0.8 s) show the instruction panel from 10.8 s,
// frame 216; its button starts the race and the clock.
constexpr long kGo = 230;

using cr::test::GameRun;

fs::path newRunDir() { return cr::test::newRunDir(); }

// Runs the game headless in `dir` (its settings store in dir/data) with `args`, seeded.
GameRun runGame(const fs::path& dir, const std::string& args) { return cr::test::runIn(dir.string(), "--seed 11 " + args); }
GameRun runGame(const std::string& args) { return runGame(newRunDir(), args); }

// Writes an input timeline into `dir` and returns the flag that plays it.
std::string timeline(const fs::path& dir, const nlohmann::json& entries) {
    std::ofstream(dir / "input.json") << entries.dump(1);
    return "--input " + (dir / "input.json").string();
}
nlohmann::json click(long frame, const std::string& path) { return {{"frame", frame}, {"click", path}}; }

nlohmann::json raceScene() {
    std::ifstream in(fs::path(CR_GENERATED_ASSET_DIR) / "scenes" / "race.json");
    return nlohmann::json::parse(in);
}

nlohmann::json& rootObject(nlohmann::json& scene, const std::string& name) {
    for (auto& o : scene["objects"])
        if (o.value("name", "") == name) return o;
    throw std::runtime_error("the race has no " + name);
}

// One probe per coin of the course: a coin picked up is destroyed, so its probe reads null.
std::vector<std::string> coinProbes() {
    nlohmann::json scene = raceScene();
    std::vector<std::string> out;
    for (const auto& c : rootObject(scene, "Coins")["children"]) out.push_back("Coins/" + c["name"].get<std::string>() + ":SceneObject.name");
    return out;
}

std::string probeFlags(const std::vector<std::string>& probes) {
    std::string s;
    for (const auto& p : probes) s += " --probe " + p;
    return s;
}

int coinsGone(const GameRun& r, const std::vector<std::string>& probes) {
    int n = 0;
    for (const auto& p : probes) n += r.probe(p).is_null() ? 1 : 0;
    return n;
}

const std::string kPanels = " --probe PanelCanvas/WonPanel:SceneObject.active --probe PanelCanvas/LostPanel:SceneObject.active";

TEST(RaceRunner, BuildIndexThreeLoadsTheRaceWithNoErrors) {
    const GameRun r = runGame("--scene 3 --frames 10 --probe GameController:GameController.tm "
                              "--probe MainCam:SceneObject.active --probe IntroCam:SceneObject.active "
                              "--probe Checkpoints/Trig1:SceneObject.active --probe Checkpoints/Trig2:SceneObject.active "
                              "--probe MainCanvas:Canvas.enabled");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["scene"]["index"], 3);
    EXPECT_EQ(r.report["scene"]["name"], "Race");
    EXPECT_EQ(r.report["errors"], 0) << r.output;
    EXPECT_EQ(r.probe("GameController:GameController.tm"), 180) << "the clock stands still before the start";
    EXPECT_EQ(r.probe("MainCam:SceneObject.active"), false);
    EXPECT_EQ(r.probe("IntroCam:SceneObject.active"), true);
    EXPECT_EQ(r.probe("Checkpoints/Trig1:SceneObject.active"), true);
    EXPECT_EQ(r.probe("Checkpoints/Trig2:SceneObject.active"), false);
    EXPECT_EQ(r.probe("MainCanvas:Canvas.enabled"), false);
    // A new data folder: the navmesh and the ground's collision tree come from what the build baked
    // and shipped, so even this first start builds neither.
    EXPECT_EQ(r.report["caches"]["navmesh"], "read") << r.report["caches"];
    EXPECT_EQ(r.report["caches"]["collisionTrees"]["read"], 1) << r.report["caches"];
    EXPECT_EQ(r.report["caches"]["collisionTrees"]["built"], 0) << r.report["caches"];
    EXPECT_GE(r.report["caches"]["shippedFilesCopied"], 2) << r.report["caches"];
}

TEST(RaceRunner, TheAutopilotWinsAndEarnsTheBonusPlusTheCoinsItPickedUp) {
    const std::vector<std::string> coins = coinProbes();
    const GameRun r = runGame("--scene 3 --autopilot --dt 0.05 --seconds 140 --probe PanelCanvas/WonPanel/CoinsPicked:Text.text"
                              " --probe JumpDust:JumpDust.puffs" + kPanels + probeFlags(coins));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["errors"], 0) << r.output;
    EXPECT_EQ(r.probe("PanelCanvas/WonPanel:SceneObject.active"), true);
    EXPECT_EQ(r.probe("PanelCanvas/LostPanel:SceneObject.active"), false);
    const int picked = coinsGone(r, coins);
    EXPECT_GT(picked, 0) << "the path's coins lie on the autopilot's way";
    EXPECT_EQ(r.report["settings"]["allCoins"], 1000 + picked);
    EXPECT_EQ(r.probe("PanelCanvas/WonPanel/CoinsPicked:Text.text"), "Coins " + std::to_string(picked));
    // The result stops the game clock; the run went on a quarter of a second of run time past it
    // and ended by itself, long before the 140 s limit.
    const double pastResult = r.report["frames"].get<double>() * 0.05 - r.report["gameTime"].get<double>();
    EXPECT_GE(pastResult, 0.2);
    EXPECT_LE(pastResult, 0.4);
    // Every jump over a log kicks up dust as the animal takes off and again as it lands.
    EXPECT_GE(r.probe("JumpDust:JumpDust.puffs").get<int>(), 2);
    EXPECT_EQ(r.probe("JumpDust:JumpDust.puffs").get<int>() % 2, 0) << "a landing for every take-off";
}

TEST(RaceRunner, ARivalFirstMeansLostAndOnlyTheCoinsPickedUpAreKept) {
    // The real race with the horse made three times as fast, so it is first whatever the player does.
    nlohmann::json scene = raceScene();
    nlohmann::json& horse = rootObject(scene, "Horse");
    horse["set"]["AIWaypointSystem"]["speed"] = 28.5;
    horse["set"]["RivalPace"]["speeds"] = {28.5, 28.5, 28.5};
    horse["set"]["NavAgent"]["speed"] = 28.5;
    horse["set"]["NavAgent"]["acceleration"] = 60;
    const fs::path dir = newRunDir();
    std::ofstream(dir / "fast-horse.json") << scene.dump();
    const std::vector<std::string> coins = coinProbes();
    const GameRun r = runGame(dir, "--scene " + (dir / "fast-horse.json").string() +
                                       " --autopilot --dt 0.05 --seconds 140 --probe GameController:GameController.Lost "
                                       "--probe PanelCanvas/LostPanel/CoinsPicked:Text.text" + kPanels + probeFlags(coins));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["errors"], 0) << r.output;
    EXPECT_EQ(r.probe("GameController:GameController.Lost"), true);
    EXPECT_EQ(r.probe("PanelCanvas/LostPanel:SceneObject.active"), true) << "the player finished after the horse";
    EXPECT_EQ(r.probe("PanelCanvas/WonPanel:SceneObject.active"), false);
    const int picked = coinsGone(r, coins);
    EXPECT_GT(picked, 0);
    EXPECT_EQ(r.report["settings"]["allCoins"], picked) << "no bonus";
    EXPECT_EQ(r.probe("PanelCanvas/LostPanel/CoinsPicked:Text.text"), "Coins " + std::to_string(picked));
    EXPECT_LE(r.report["frames"].get<double>() * 0.05 - r.report["gameTime"].get<double>(), 0.4) << "a lost race ends the run as well";
}

TEST(RaceRunner, WithTheStickLeftCentredTheClockRunsOutAndTheRaceIsLost) {
    const fs::path dir = newRunDir();
    // 180 s of clock from the start, and a few frames more.
    const GameRun r = runGame(dir, "--scene 3 --dt 0.05 --frames " + std::to_string(kGo + 3620) + " " +
                                       timeline(dir, nlohmann::json::array({click(kGo, "PanelCanvas/InstructionPanel/GoButton")})) +
                                       " --probe GameController:GameController.tm --probe MainCanvas/Clock/Minutes:Text.text"
                                       " --probe MainCanvas/Clock/Seconds:Text.text --probe Player/Wolf:Transform.position" +
                                       kPanels);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["errors"], 0) << r.output;
    EXPECT_EQ(r.probe("GameController:GameController.tm"), 0);
    EXPECT_EQ(r.probe("PanelCanvas/LostPanel:SceneObject.active"), true);
    EXPECT_EQ(r.probe("PanelCanvas/WonPanel:SceneObject.active"), false);
    EXPECT_EQ(r.report["settings"].value("allCoins", 0), 0) << "no bonus and no coins";
    nlohmann::json scene = raceScene();
    const auto start = rootObject(scene, "Wolf")["position"];
    const auto at = r.probe("Player/Wolf:Transform.position");
    EXPECT_NEAR(at[0].get<double>(), start[0].get<double>(), 1e-3) << "the wolf never left its start place";
    EXPECT_NEAR(at[2].get<double>(), start[2].get<double>(), 1e-3);
}

TEST(RaceRunner, APauseFreezesTheClockAndResumeGoesOnFromTheSameValue) {
    constexpr long kPause = kGo + 60, kResume = kPause + 100;
    const std::string probes = " --probe GameController:GameController.tm --probe PanelCanvas/PausePanel:SceneObject.active";
    auto run = [&](long frames, bool resume) {
        const fs::path dir = newRunDir();
        nlohmann::json t = {click(kGo, "PanelCanvas/InstructionPanel/GoButton"), click(kPause, "MainCanvas/PauseButton")};
        if (resume) t.push_back(click(kResume, "PanelCanvas/PausePanel/Resume"));
        return runGame(dir, "--scene 3 --dt 0.05 --frames " + std::to_string(frames) + " " + timeline(dir, t) + probes);
    };
    const GameRun soon = run(kPause + 10, false), late = run(kResume - 2, false), resumed = run(kResume + 42, true);
    for (const GameRun* r : {&soon, &late, &resumed}) {
        ASSERT_EQ(r->exitCode, 0) << r->output;
        EXPECT_EQ(r->report["errors"], 0) << r->output;
    }
    const double paused = soon.probe("GameController:GameController.tm").get<double>();
    // The clock ran for the frames between the two presses (each button fires a frame after its press).
    EXPECT_NEAR(paused, 180 - (kPause - kGo) * kDt, 1.5 * kDt);
    EXPECT_EQ(soon.probe("PanelCanvas/PausePanel:SceneObject.active"), true);
    EXPECT_EQ(late.probe("GameController:GameController.tm"), paused) << "frozen while paused";
    EXPECT_EQ(late.report["gameTime"], soon.report["gameTime"]) << "game time stands still too";
    EXPECT_EQ(resumed.probe("PanelCanvas/PausePanel:SceneObject.active"), false);
    EXPECT_NEAR(resumed.report["gameTime"].get<double>(), soon.report["gameTime"].get<double>() + 41 * kDt, 1e-6);
    EXPECT_NEAR(resumed.probe("GameController:GameController.tm").get<double>(), paused - 41 * kDt, 1e-3)
        << "runs on from where it stood";
}

nlohmann::json key(long frame, const std::string& name, bool down) { return {{"frame", frame}, {"key", name}, {"down", down}}; }

// Keys and gamepad buttons reach the jump and boost through the named buttons of assets/input.json,
// pressing the on-screen buttons as a finger would: each press plays the button's sound. Boost
// toggles, so three presses leave it on; the second jump comes after the first has landed.
TEST(RaceRunner, KeysAndPadButtonsJumpAndBoostAsTheOnScreenButtonsDo) {
    const fs::path dir = newRunDir();
    nlohmann::json t = {click(kGo, "PanelCanvas/InstructionPanel/GoButton")};
    long frame = kGo + 4;
    for (const char* k : {"space", "left shift", "pad:x", "pad:rb"}) {
        t.push_back(key(frame, k, true));
        t.push_back(key(frame + 1, k, false));
        frame += 3;
    }
    t.push_back(key(kGo + 28, "pad:a", true));  // the first jump lasts its 0.9-s clip, 18 frames
    const GameRun r = runGame(dir, "--scene 3 --dt 0.05 --frames " + std::to_string(kGo + 31) + " " + timeline(dir, t) +
                                       " --probe Player/Wolf:PlayerAnimatorC.isJumping"
                                       " --probe Player/Wolf:PlayerAnimatorC.isBoosterActive");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["errors"], 0) << r.output;
    EXPECT_EQ(r.report["sounds"]["clips"].value("jump.wav", 0), 2) << "Space, then the pad's A";
    EXPECT_EQ(r.report["sounds"]["clips"].value("boost.wav", 0), 3) << "Shift, the pad's X, the pad's RB";
    EXPECT_EQ(r.probe("Player/Wolf:PlayerAnimatorC.isJumping"), true) << "the pad's A jumped again";
    EXPECT_EQ(r.probe("Player/Wolf:PlayerAnimatorC.isBoosterActive"), true) << "on, off, on";
}

// Escape during the countdown: only the pause panel shows over the scene (the countdown and the race
// display are down) and the countdown stands still. (Resume bringing it back: the rules test.)
TEST(RaceRunner, PausingDuringTheCountdownShowsOnlyThePausePanel) {
    constexpr long kEscape = 150;  // the countdown shows from frame 120
    const fs::path dir = newRunDir();
    const nlohmann::json t = {key(kEscape, "escape", true), key(kEscape + 1, "escape", false)};
    const GameRun r = runGame(dir, "--scene 3 --dt 0.05 --frames " + std::to_string(kEscape + 4) + " " + timeline(dir, t) +
                                       " --probe PanelCanvas/PausePanel:SceneObject.active --probe PanelCanvas/CountPanel:SceneObject.active"
                                       " --probe PanelCanvas/CountPanel/Number:SceneObject.active"
                                       " --probe PanelCanvas/InstructionPanel:SceneObject.active"
                                       " --probe MainCanvas:Canvas.enabled --probe GameController:GameController.count");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["errors"], 0) << r.output;
    EXPECT_EQ(r.probe("PanelCanvas/PausePanel:SceneObject.active"), true);
    EXPECT_EQ(r.probe("PanelCanvas/CountPanel:SceneObject.active"), false);
    EXPECT_EQ(r.probe("PanelCanvas/CountPanel/Number:SceneObject.active"), false);
    EXPECT_EQ(r.probe("PanelCanvas/InstructionPanel:SceneObject.active"), false);
    EXPECT_EQ(r.probe("MainCanvas:Canvas.enabled"), false);
    EXPECT_EQ(r.probe("GameController:GameController.count"), 4) << "the countdown stood still at its second number";
}

// The level chosen on the selection screen sets the rivals' speeds in the real race: a tap on
// "Hard" stores it, and the race's rivals start at their hard speeds from the scene.
TEST(RaceRunner, TheChosenLevelSetsTheRivalsSpeeds) {
    const fs::path dir = newRunDir();
    const GameRun pick = runGame(dir, "--scene 1 --frames 6 " + timeline(dir, nlohmann::json::array({click(3, "Canvas/Difficulty/Hard")})));
    ASSERT_EQ(pick.exitCode, 0) << pick.output;
    EXPECT_EQ(pick.report["settings"]["Difficulty"], 2);
    const GameRun r = runGame(dir, "--scene 3 --frames 3 --probe Horse:AIWaypointSystem.speed --probe Horse:AIWaypointSystem.tempSpeed"
                                   " --probe Fox:AIWaypointSystem.speed");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["errors"], 0) << r.output;
    nlohmann::json scene = raceScene();
    for (const char* name : {"Horse", "Fox"}) {
        const auto& hard = rootObject(scene, name)["set"]["RivalPace"]["speeds"][2];
        EXPECT_NEAR(r.probe(std::string(name) + ":AIWaypointSystem.speed").get<double>(), hard.get<double>(), 1e-4) << name;
    }
    EXPECT_EQ(r.probe("Horse:AIWaypointSystem.tempSpeed"), r.probe("Horse:AIWaypointSystem.speed")) << "its full speed";
}

TEST(RaceRunner, RestartRacesTheSameAnimalAgain) {
    const fs::path dir = newRunDir();
    cr::Settings::open(dir / "data")->setInt("AnimalNum", 3);  // the bear
    constexpr long kPause = kGo + 40, kRestart = kPause + 10;
    const nlohmann::json t = {click(kGo, "PanelCanvas/InstructionPanel/GoButton"), click(kPause, "MainCanvas/PauseButton"),
                              click(kRestart, "PanelCanvas/PausePanel/Restart")};
    const GameRun r = runGame(dir, "--scene 3 --dt 0.05 --frames " + std::to_string(kRestart + 20) + " " + timeline(dir, t) +
                                       " --probe GameController:GameController.ind --probe GameController:GameController.tm"
                                       " --probe GameController:GameController.startGame --probe Player/Bear:PlayerAnimatorC.enabled"
                                       " --probe Player/Bear:AIWaypointSystem.enabled --probe Wolf:PlayerAnimatorC.enabled"
                                       " --probe IntroCam:SceneObject.active");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["errors"], 0) << r.output;
    EXPECT_EQ(r.report["scene"]["index"], 3);
    EXPECT_EQ(r.probe("GameController:GameController.tm"), 180) << "a new race";
    EXPECT_EQ(r.probe("GameController:GameController.startGame"), false);
    EXPECT_EQ(r.probe("IntroCam:SceneObject.active"), true) << "from its intro";
    EXPECT_EQ(r.probe("GameController:GameController.ind"), 3);
    EXPECT_EQ(r.probe("Player/Bear:PlayerAnimatorC.enabled"), true);
    EXPECT_EQ(r.probe("Player/Bear:AIWaypointSystem.enabled"), false);
    EXPECT_EQ(r.probe("Wolf:PlayerAnimatorC.enabled"), false);
    EXPECT_EQ(r.report["settings"]["AnimalNum"], 3);
}

// The course's coin drawn close up from the side the sun lights and from the side in its shade
// (tests/fixtures/race/coin_closeup.json, one half of the picture each): the same bright gold
// either way, never the dark bronze of a lit coin's back.
TEST(RaceLooks, ACoinIsTheSameBrightGoldInSunAndShade) {
    const fs::path dir = newRunDir();
    const fs::path shot = dir / "coin.png";
    const GameRun r = runGame(dir, "--scene " + std::string(CR_TEST_FIXTURES) + "/race/coin_closeup.json --frames 2 --screenshot 2:" +
                                       shot.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto img = cr::loadImage(shot.string());
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, 1280);
    struct Spot { const char* what; int x, y; glm::ivec3 colour; };
    const Spot spots[] = {
        {"the rim, sunny side", 320, 110, {0xFF, 0xD2, 0x3F}}, {"the rim, shaded side", 960, 110, {0xFF, 0xD2, 0x3F}},
        {"the face, sunny side", 380, 460, {0xF7, 0xB9, 0x28}}, {"the face, shaded side", 900, 460, {0xF7, 0xB9, 0x28}},
    };
    for (const Spot& s : spots) {
        const std::uint8_t* p = img->at(s.x, s.y);
        EXPECT_NEAR(p[0], s.colour.x, 6) << s.what;
        EXPECT_NEAR(p[1], s.colour.y, 6) << s.what;
        EXPECT_NEAR(p[2], s.colour.z, 6) << s.what;
    }
}

}  // namespace
