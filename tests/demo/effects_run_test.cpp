// The effects screen through the game binary, as a person runs it: each of the six keys pressed 31
// times, a press every 2.2 s so every effect has ended before the next; every sound variant plays
// once and the first a second time, with no error.
#include "tests/app/game_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

TEST(EffectsScreen, ThirtyOnePressesOfEachKeyPlayEveryVariantAndTheFirstAgain) {
    constexpr int kPresses = 31;
    constexpr int kCycle = 66;  // frames at 30 a second: longer than the 2 s tumble
    std::string timeline = "[";
    for (int p = 0; p < kPresses; ++p) {
        const int at = 3 + p * kCycle;
        for (const char* key : {"1", "2", "3", "4", "5", "6"}) {
            timeline += "{\"frame\": " + std::to_string(at) + ", \"key\": \"" + key + "\", \"down\": true},";
            timeline += "{\"frame\": " + std::to_string(at + 1) + ", \"key\": \"" + key + "\", \"down\": false},";
        }
    }
    timeline.back() = ']';
    const std::string input = ::testing::TempDir() + "/effects-presses.json";
    std::ofstream(input) << timeline;

    const int frames = 3 + kPresses * kCycle;
    const cr::test::GameRun r = cr::test::runHeadless(
        "--scene effects --dt 0.0333333 --frames " + std::to_string(frames) + " --input " + input +
        " --probe Demo:Demo.explosionSoundIndex --probe Canvas/Caption/Text:Text.text");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["scene"]["name"], "Effects");
    EXPECT_EQ(r.report["errors"], 0) << r.output;
    const nlohmann::json& clips = r.report["sounds"]["clips"];
    for (const char* kind : {"jump", "powerup", "gameover", "laser", "coin", "explosion"}) {
        for (int i = 0; i < 30; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "%s_%02d.wav", kind, i);
            EXPECT_EQ(clips.value(name, 0), i == 0 ? 2 : 1) << name;
        }
    }
    EXPECT_EQ(r.report["sounds"]["played"], 6 * kPresses);
    EXPECT_EQ(r.report["probes"]["Demo:Demo.explosionSoundIndex"], 1);
    EXPECT_EQ(r.report["probes"]["Canvas/Caption/Text:Text.text"], "Explosion 1 / 30");
}

}  // namespace
