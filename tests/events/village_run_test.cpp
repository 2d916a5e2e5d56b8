// The village through the game itself: `critter-rally --headless --scene village` with an input
// timeline walks the fox to Hazel, presses the event key, reads the three lines (each completed by
// a press and left by another), and the report shows the variable set, the gate gone, the chest
// spawned, the world and the camera free again, and no errors.
#include "tests/app/game_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

using cr::test::GameRun;

// Runs the game headless in a fresh temp folder with the timeline.
GameRun runVillage(const nlohmann::json& timeline, long frames, const std::string& probes) {
    const std::string dir = cr::test::newRunDir();
    std::ofstream(dir + "/input.json") << timeline.dump(1);
    return cr::test::runIn(dir, "--seed 3 --dt 0.05 --scene village --frames " + std::to_string(frames) + " --input " + dir +
                                    "/input.json " + probes);
}

nlohmann::json key(long frame, bool down) { return {{"frame", frame}, {"key", "e"}, {"down", down}}; }

const char* kProbes =
    "--probe Story:GlobalConditionProbe.eventVar --probe Story:GlobalConditionProbe.freezeAll"
    " --probe Story:GlobalConditionProbe.freezeCam --probe Orchard/Gate:SceneObject.active"
    " --probe Chest:SceneObject.active --probe Hazel:EventActivator.running"
    " --probe Hazel:EventActivator.stepIndex";

// The fox starts 9 units south of Hazel: it runs north past her left, then east into her.
nlohmann::json walkToHazel() {
    return nlohmann::json::array({
        {{"frame", 3}, {"axis", {{"Horizontal", -0.16}, {"Vertical", 1}}}},
        {{"frame", 40}, {"axis", {{"Horizontal", 1}, {"Vertical", 0}}}},
        {{"frame", 50}, {"axis", {{"Horizontal", 0}, {"Vertical", 0}}}},
    });
}

TEST(VillageRun, TalkingToHazelOpensTheGateAndSpawnsTheChest) {
    nlohmann::json t = walkToHazel();
    // The event key, then two presses per line: one completes it, the next goes on.
    for (long f : {55L, 100L, 103L, 106L, 109L, 112L, 115L}) {
        t.push_back(key(f, true));
        t.push_back(key(f + 1, false));
    }
    const GameRun r = runVillage(t, 125, kProbes);
    ASSERT_EQ(r.exitCode, 0) << r.report.dump(1);
    EXPECT_EQ(r.report["errors"], 0) << r.report["log"].dump(1);
    EXPECT_EQ(r.probe("Story:GlobalConditionProbe.eventVar")[1], 1);
    EXPECT_EQ(r.probe("Story:GlobalConditionProbe.freezeAll"), false);
    EXPECT_EQ(r.probe("Story:GlobalConditionProbe.freezeCam"), false);
    EXPECT_TRUE(r.probe("Orchard/Gate:SceneObject.active").is_null()) << "the gate is gone";
    EXPECT_EQ(r.probe("Chest:SceneObject.active"), true);
    EXPECT_EQ(r.probe("Hazel:EventActivator.running"), false);
    EXPECT_EQ(r.probe("Hazel:EventActivator.stepIndex"), 7) << "every step ran";
}

TEST(VillageRun, WithoutReadingOnTheEventHoldsAndTheGateStays) {
    nlohmann::json t = walkToHazel();
    t.push_back(key(55, true));
    t.push_back(key(56, false));
    const GameRun r = runVillage(t, 110, kProbes);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.report["errors"], 0) << r.report["log"].dump(1);
    EXPECT_EQ(r.probe("Hazel:EventActivator.running"), true);
    EXPECT_EQ(r.probe("Hazel:EventActivator.stepIndex"), 2) << "on the first line";
    EXPECT_EQ(r.probe("Story:GlobalConditionProbe.freezeAll"), true);
    EXPECT_EQ(r.probe("Story:GlobalConditionProbe.eventVar")[1], 0);
    EXPECT_EQ(r.probe("Orchard/Gate:SceneObject.active"), true);
    EXPECT_TRUE(r.probe("Chest:SceneObject.active").is_null());
}

}  // namespace
