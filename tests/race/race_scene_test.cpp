// The generated race scene in a headless world: it loads with no error, starts as the race
// controller expects, hands over from the intro to the race camera behind whichever animal the
// player chose, and can be raced to the end by the autopilot through the on-screen controls.
#include "engine/core/log.h"
#include "engine/render/camera_component.h"
#include "engine/ui/canvas.h"
#include "race/ai_waypoint_system.h"
#include "race/game_controller.h"
#include "race/player_animator.h"
#include "race_scene_world.h"

#include <gtest/gtest.h>

#include <map>

using namespace cr;
using coursetest::RaceSceneWorld;
using race::AIWaypointSystem;
using race::GameController;
using race::PlayerAnimatorC;

namespace {

// Frames of 1/20 s keep the long runs short under the sanitizers; the race's rules hold at any
// frame rate (stamina steps are per frame, so a race at 20 fps boosts for longer).
constexpr double kCoarse = 1.0 / 20;

TEST(RaceScene, LoadsAndRunsWithNoErrorLogged) {
    installLog(true);
    const int before = logCapture().errorCount();
    RaceSceneWorld r;
    ASSERT_EQ(r.loadError(), "");
    r.frames(10);
    EXPECT_EQ(logCapture().errorCount(), before);
}

TEST(RaceScene, StartsAsTheRaceControllerExpects) {
    RaceSceneWorld r;
    ASSERT_EQ(r.loadError(), "");
    r.frames(1);
    GameController& gc = *GameController::ins;
    EXPECT_FLOAT_EQ(gc.tm, 180);
    EXPECT_FALSE(gc.MainCam->activeSelf());
    EXPECT_TRUE(gc.secondCam->activeSelf());
    for (SceneObject* o : {gc.countPanel.get(), gc.countText.get(), gc.instr_Panel.get(), gc.wonPanel.get(), gc.lostPanel.get(),
                           gc.pausePanel.get()})
        EXPECT_FALSE(o->activeSelf()) << o->name();
    EXPECT_FALSE(gc.mainCanvas->getComponent<ui::Canvas>()->enabled());
    ASSERT_EQ(gc.Animals.size(), 8u);
    const PlayerAnimatorC& player = *gc.Animals[0]->getComponent<PlayerAnimatorC>();
    ASSERT_EQ(player.Trigs.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(player.Trigs[static_cast<std::size_t>(i)]->activeSelf(), i == 0);
    // Every rival stands on the start line, on the ground, its rival behaviour on.
    for (std::size_t i = 1; i < 8; ++i) {
        EXPECT_FLOAT_EQ(gc.Animals[i]->transform().position().z, 377.23f);
        EXPECT_TRUE(gc.Animals[i]->getComponent<AIWaypointSystem>()->enabled());
        EXPECT_FALSE(gc.Animals[i]->getComponent<PlayerAnimatorC>()->enabled());
    }
    EXPECT_TRUE(player.enabled());
}

TEST(RaceScene, TheIntroHandsOverToTheRaceCameraBehindTheChosenAnimal) {
    // The horse (roster index 6) is chosen: it is swapped onto the player's place in the middle.
    RaceSceneWorld r(6);
    ASSERT_EQ(r.loadError(), "");
    GameController& gc = *GameController::ins;
    Vec3 introEnd(0);
    ASSERT_TRUE(r.until([&] {
        if (gc.secondCam->activeSelf()) introEnd = gc.secondCam->transform().position();
        return gc.MainCam->activeSelf();
    }, 7));
    const Vec3 cam = gc.MainCam->transform().position();
    EXPECT_LT(glm::length(cam - introEnd), 0.5f) << "the race camera takes over where the intro ended";
    SceneObject& horse = *gc.Animals[6];
    const Vec3 h = horse.transform().position();
    EXPECT_NEAR(h.z, 377.23f, 0.05f);
    EXPECT_LT(cam.z, h.z - 5) << "behind the horse";
    EXPECT_GT(cam.y, h.y + 2) << "and above it";
    EXPECT_NEAR(cam.x, h.x, 0.5f);
}

TEST(RaceScene, TheAutopilotRacesToTheFinishThroughTheControls) {
    RaceSceneWorld r(0, true);
    ASSERT_EQ(r.loadError(), "");
    GameController& gc = *GameController::ins;
    SceneObject& wolf = *gc.Animals[0];
    const PlayerAnimatorC& pc = *wolf.getComponent<PlayerAnimatorC>();
    Camera& cam = *gc.MainCam->getComponent<Camera>();
    bool boosted = false, trailShown = false, widened = false, sparkled = false;
    const bool ended = r.until([&] {
        boosted = boosted || pc.isBoosterActive;
        trailShown = trailShown || (pc.isBoosterActive && pc.boosterEffect->activeSelf());
        widened = widened || cam.fieldOfView > 62;
        sparkled = sparkled || r.world().find("Sparkle") != nullptr;
        return gc.wonPanel->activeSelf() || gc.lostPanel->activeSelf();
    }, 200, kCoarse);
    ASSERT_TRUE(ended) << "checkpoints passed: " << pc.checkPointNum;
    EXPECT_TRUE(gc.wonPanel->activeSelf());
    EXPECT_TRUE(pc.Won);
    EXPECT_EQ(pc.checkPointNum, 4);
    EXPECT_GT(gc.tm, 180 - 140) << "a good line finishes well inside the clock";
    EXPECT_TRUE(boosted);
    EXPECT_TRUE(trailShown);
    EXPECT_TRUE(widened) << "the race camera widens its view while boosting";
    EXPECT_TRUE(sparkled) << "taken coins sparkle";
    EXPECT_GT(r.settings().getInt("allCoins", 0), 1000) << "the win bonus and the coins picked up";
}

TEST(RaceScene, EveryRivalReachesTheFinishAndTheFirstMarksTheRaceLost) {
    RaceSceneWorld r;
    ASSERT_EQ(r.loadError(), "");
    GameController& gc = *GameController::ins;
    ASSERT_TRUE(r.until([&] { return gc.instr_Panel->activeSelf(); }, 12, kCoarse));
    gc.ok_inst();
    std::map<std::string, double> finished;
    const double start = r.world().time().time;
    r.until([&] {
        for (std::size_t i = 1; i < gc.Animals.size(); ++i)
            if (gc.Animals[i]->getComponent<AIWaypointSystem>()->raceComplete)
                finished.emplace(gc.Animals[i]->name(), r.world().time().time - start);
        return finished.size() == 7;
    }, 175, kCoarse);
    EXPECT_EQ(finished.size(), 7u);
    EXPECT_TRUE(gc.Lost);
    // The fastest rival beats the slowest one by a clear margin: their speeds differ.
    ASSERT_TRUE(finished.count("Horse") && finished.count("Elephant"));
    EXPECT_LT(finished["Horse"] + 8, finished["Elephant"]);
    for (const auto& [name, t] : finished) EXPECT_LT(t, 180) << name << " within the time limit";
}

}  // namespace
