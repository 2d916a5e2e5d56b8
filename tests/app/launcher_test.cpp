// The library launcher through the game binary: the cards come from the build list, a card's click
// loads its demo, and the demo's back button and back key return to the launcher.
#include "tests/app/game_run.h"

#include <gtest/gtest.h>

#include <fstream>

using cr::test::GameRun;
using cr::test::runHeadless;

namespace {

const std::string kFixtures = std::string(CR_TEST_FIXTURES) + "/launcher";
// Built from kFixtures, so it must stay below it: globals in one source file are initialized in
// order.
const std::string kEnv = "CR_ASSETS=" + kFixtures;

// Returns the path for --input. The temporary stream closes at the end of its statement, so the
// file is complete before a run reads it. A second call with the same name overwrites the first
// file.
std::string writeTimeline(const std::string& name, const std::string& json) {
    const std::string path = ::testing::TempDir() + "/launcher-" + name + ".json";
    std::ofstream(path) << json;
    return path;
}

TEST(Launcher, ListsOnlyTheDemosAndACardClickLoadsOne) {
    // Pressed on frame 3, the card fires on its release in frame 4 and the demo loads at the start
    // of frame 5, so a run of 8 frames ends well inside it.
    const std::string input = writeTimeline("open", R"([{"frame": 3, "click": "Canvas/Demos/Demo"}])");
    GameRun before = runHeadless("--scene library --frames 2 --probe Canvas/Demos:LibraryLauncher.cards "
                                 "--probe Canvas/Demos/Demo/Title:Text.text --probe Canvas/Demos/Plain:SceneObject.active "
                                 "--probe Canvas/Demos/Empty:SceneObject.active",
                                 kEnv);
    // Stop here on a failed run: it may have left no report, and the checks below would only
    // compare nulls.
    ASSERT_EQ(before.exitCode, 0) << before.output;
    EXPECT_EQ(before.report["scene"]["name"], "Library");
    EXPECT_EQ(before.report["probes"]["Canvas/Demos:LibraryLauncher.cards"], 1) << "a scene without a card is no demo";
    EXPECT_EQ(before.report["probes"]["Canvas/Demos/Demo/Title:Text.text"], "Fixture demo");
    // A probe of an object that does not exist reads null. The placeholder card must be absent too
    // while there is a demo to list.
    EXPECT_TRUE(before.report["probes"]["Canvas/Demos/Plain:SceneObject.active"].is_null());
    EXPECT_TRUE(before.report["probes"]["Canvas/Demos/Empty:SceneObject.active"].is_null());

    GameRun after = runHeadless("--scene library --frames 8 --input " + input, kEnv);
    ASSERT_EQ(after.exitCode, 0) << after.output;
    EXPECT_EQ(after.report["scene"]["name"], "Demo");
    EXPECT_EQ(after.report["scene"]["index"], 2);
    EXPECT_EQ(after.report["errors"], 0) << after.output;
}

TEST(Launcher, TheBackButtonAndTheBackKeyReturn) {
    struct Case { const char* name; const char* back; };
    // Each entry is the tail of a timeline, joined to the opening click below. The key needs its
    // own release event, while a click releases by itself on the next frame. The demo is up from
    // frame 5, so going back on frame 8 finds it loaded, and 14 frames leave time for the return.
    const Case cases[] = {
        {"key", R"({"frame": 8, "key": "backspace", "down": true}, {"frame": 9, "key": "backspace", "down": false})"},
        {"button", R"({"frame": 8, "click": "Back/LibraryBackCanvas/Back"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input =
            writeTimeline(c.name, std::string(R"([{"frame": 3, "click": "Canvas/Demos/Demo"}, )") + c.back + "]");
        GameRun r = runHeadless("--scene library --frames 14 --input " + input +
                                    " --probe Canvas/Demos:LibraryLauncher.cards",
                                kEnv);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.report["scene"]["name"], "Library") << r.output;
        // The launcher lists its cards again after the return, with the same single demo as at
        // first.
        EXPECT_EQ(r.report["probes"]["Canvas/Demos:LibraryLauncher.cards"], 1);
        EXPECT_EQ(r.report["errors"], 0) << r.output;
    }
}

TEST(Launcher, SaysSoWhenNoDemoIsListed) {
    // The empty fixture folder replaces the usual asset folder for this run. With zero cards, the
    // placeholder that was null in the first test now exists and carries the message.
    GameRun r = runHeadless("--scene library --frames 2 --probe Canvas/Demos:LibraryLauncher.cards "
                            "--probe Canvas/Demos/Empty/Title:Text.text",
                            "CR_ASSETS=" + kFixtures + "/empty");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["probes"]["Canvas/Demos:LibraryLauncher.cards"], 0);
    EXPECT_EQ(r.report["probes"]["Canvas/Demos/Empty/Title:Text.text"], "No demos yet");
}

}  // namespace
