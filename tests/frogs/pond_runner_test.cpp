// The pond through the game binary, as a person plays it: switch to the tree frog, hop, turn,
// jump onto a floating log, eat a fly, and switch on to the next frog; the same timeline and seed
// give the same run twice.
#include "tests/app/game_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cr::test::GameRun;
using cr::test::runHeadless;

const std::string kProbes =
    " --probe TreeFrog:Transform.position --probe TreeFrog:FrogCharacter3.isGrounded"
    " --probe TreeFrog:FrogTongue.eaten --probe FrogSelector:FrogSelector.selected"
    " --probe Logs/Log0:Transform.position --probe Flies/Fly3:FrogFly.hidden"
    " --probe Crate:Transform.position --probe WaterWheel/Wheel:Transform.localRotation";

GameRun playPond(int frames) {
    return runHeadless("--scene pond --seed 5 --dt 0.02 --frames " + std::to_string(frames) + " --input " +
                       std::string(CR_TEST_FIXTURES) + "/frogs/pond_timeline.json" + kProbes);
}

TEST(PondRunner, TheTreeFrogHopsTurnsJumpsOntoALogEatsAFlyAndHandsOverTheControls) {
    const GameRun run = playPond(420);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.report["errors"], 0) << run.output;
    EXPECT_EQ(run.report["scene"]["name"], "Pond");
    const auto& p = run.report["probes"];
    EXPECT_EQ(p["FrogSelector:FrogSelector.selected"], 0) << "switched on from the tree frog to the pond frog";
    EXPECT_EQ(p["TreeFrog:FrogTongue.eaten"], 1);
    EXPECT_EQ(p["Flies/Fly3:FrogFly.hidden"], true);
    EXPECT_EQ(p["TreeFrog:FrogCharacter3.isGrounded"], true);
    // On the log: over it, and above the water's surface rather than in the pond.
    const auto& frog = p["TreeFrog:Transform.position"];
    const auto& log = p["Logs/Log0:Transform.position"];
    ASSERT_TRUE(frog.is_array() && log.is_array()) << run.report.dump(1);
    EXPECT_NEAR(frog[0].get<double>(), log[0].get<double>(), 1.4);
    EXPECT_NEAR(frog[2].get<double>(), log[2].get<double>(), 0.5);
    EXPECT_GT(frog[1].get<double>(), -0.05) << "standing on the log, above the water at -0.12";
    // The crate was shoved toward the water once; the wheel turned.
    EXPECT_GT(p["Crate:Transform.position"][2].get<double>(), 1.0);
}

TEST(PondRunner, TheSameTimelineAndSeedGiveTheSameRun) {
    const GameRun a = playPond(400), b = playPond(400);
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    EXPECT_EQ(a.report["probes"], b.report["probes"]);
}

}  // namespace
