// The game binary run headless as a person or CI runs it: exit codes, the report, probes, input
// scripts and the settings store it leaves behind.
#include "tests/app/game_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using cr::test::GameRun;

/// A headless run; `assetDir` is put before the shipped content through CR_ASSETS.
GameRun runGame(const std::string& args, const std::string& assetDir = "") {
    // Without an asset folder the environment text is empty, so CR_ASSETS is not mentioned at all
    // rather than set to nothing.
    return cr::test::runHeadless(args, assetDir.empty() ? std::string() : "CR_ASSETS=" + assetDir);
}

// Ends in a slash so that tests can append a file or folder name directly.
const std::string kFixtures = std::string(CR_TEST_FIXTURES) + "/app/";

TEST(Runner, RunsAFixtureSceneAndReportsProbes) {
    GameRun r = runGame("--scene " + kFixtures + "counter.json --frames 30 --probe Counter:InputEcho.frames "
                    "--probe Hud/Label:SceneObject.active --probe Nobody:InputEcho.frames");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["scene"]["name"], "Counter");
    EXPECT_EQ(r.report["scene"]["index"], -1);
    EXPECT_EQ(r.report["frames"], 30);
    // Thirty frames at the default step of 1/60 s make half a second.
    EXPECT_NEAR(r.report["gameTime"].get<double>(), 0.5, 1e-4);
    EXPECT_EQ(r.report["probes"]["Counter:InputEcho.frames"], 30);
    EXPECT_EQ(r.report["probes"]["Hud/Label:SceneObject.active"], true);
    // A probe that finds no object does not fail the run: the exit code is still 0 and the value
    // reads as null.
    EXPECT_TRUE(r.report["probes"]["Nobody:InputEcho.frames"].is_null());
    EXPECT_EQ(r.report["errors"], 0);
    // A run that does not draw counts only what it simulates.
    EXPECT_EQ(r.report["counts"]["frames"], 30);
    EXPECT_EQ(r.report["counts"]["peak"]["bodies"], 0);
    EXPECT_EQ(r.report["counts"]["peak"]["agents"], 0);
    EXPECT_FALSE(r.report["counts"]["peak"].contains("drawCalls"));
}

TEST(Runner, InputScriptDrivesKeysAxesAndQuit) {
    // The limit of 100 frames lies well past the scripted quit, so a count of 40 shows that the
    // script ended the run.
    GameRun r = runGame("--scene " + kFixtures + "counter.json --input " + kFixtures + "keys.json --frames 100 " +
                    "--probe Counter:InputEcho.keyDowns --probe Counter:InputEcho.keyHeldFrames "
                    "--probe Counter:InputEcho.lastAxis");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["frames"], 40) << "the script quit at frame 40";
    // The press counts once although the key is seen held on two frames: the first counter follows
    // the edge, the second the state.
    EXPECT_EQ(r.report["probes"]["Counter:InputEcho.keyDowns"], 1);
    EXPECT_EQ(r.report["probes"]["Counter:InputEcho.keyHeldFrames"], 2);
    EXPECT_FLOAT_EQ(r.report["probes"]["Counter:InputEcho.lastAxis"].get<float>(), -0.5f);
}

TEST(Runner, SameSeedSameRun) {
    std::string args = "--scene " + kFixtures + "counter.json --frames 10 --probe Counter:InputEcho.roll";
    // The two runs with seed 11 show that a run repeats. The run with seed 12 shows that the seed
    // really reaches the roll, since a constant would pass the first check alone.
    GameRun a = runGame(args + " --seed 11"), b = runGame(args + " --seed 11"), c = runGame(args + " --seed 12");
    EXPECT_EQ(a.report["probes"], b.report["probes"]);
    EXPECT_NE(a.report["probes"], c.report["probes"]);
}

TEST(Runner, FileAndCommandLineErrorsExitWithTwo) {
    struct Case { std::string args; std::string says; };
    // Each row gives the arguments and a piece of the message they must produce. The numbers sit
    // at different limits: 99999999999 is too big for 32 bits but is still read and looked up as a
    // build index, the 23-digit values do not fit in 64 bits and are refused as numbers, and 1e400
    // is beyond the largest double. A row starting with "@" names an asset folder instead of
    // arguments.
    const Case cases[] = {
        {"--scene " + kFixtures + "broken.json", "broken.json:4:65: unknown field \"watchKy\" in InputEcho"},
        {"--scene 42", "no scene with build index 42"},
        {"--scene " + kFixtures + "counter.json --input " + kFixtures + "broken.json", "broken.json:1:1: missing \"timeline\""},
        {"--probe nonsense", "expected PATH:Component.field"},
        {"--frames -3", "--frames"},
        {"--scene " + kFixtures + "huge_number.json", "huge_number.json:4:75: number 1e400 is out of range"},
        {"--scene " + kFixtures + "counter.json --input " + kFixtures + "huge_time.json",
         "huge_time.json:3:10: number 1e400 is out of range"},
        {"--scene 99999999999", "no scene with build index 99999999999"},
        {"--frames 99999999999999999999999", "'99999999999999999999999' is not a whole number"},
        {"--seed 99999999999999999999999", "'99999999999999999999999' is not a whole number"},
        {"--dt nan", "'nan' is not a finite number"},
        {"--dt inf", "'inf' is not a finite number"},
        {"--dt 1e400", "'1e400' is not a finite number"},
        {"--seconds nan", "'nan' is not a finite number"},
        {"--seconds -inf", "'-inf' is not a finite number"},
        {"--window 800", "'800' is not a size WxH"},
        {"--window 800x", "'800x' is not a size WxH"},
        {"--window x480", "'x480' is not a size WxH"},
        {"--window 0x0", "'0x0' is not a size WxH"},
        {"--window 63x480", "'63x480' is not a size WxH"},
        {"--window 9000x480", "'9000x480' is not a size WxH"},
        {"--window 800x480x2", "'800x480x2' is not a size WxH"},
        // Content found through CR_ASSETS is read before the first frame, like the shipped files.
        {"@bad_input", "input.json:2:33: unknown key \"spacebar\""},
        {"@bad_physics", "physics.json:3:31: unknown layer \"Ghost\""},
    };
    for (const Case& c : cases) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. "@bad_input" then becomes the folder bad_input under the fixtures, handed over
        // through CR_ASSETS with a scene that loads properly, so the failure comes from the
        // folder's content.
        const bool assets = c.args.rfind("@", 0) == 0;
        GameRun r = assets ? runGame("--scene " + kFixtures + "counter.json --frames 2", kFixtures + c.args.substr(1))
                           : runGame(c.args);
        // Status 2 stands for bad files or arguments; an engine error during the run gives 3, as
        // UncaughtEngineErrorExitsWithThree checks.
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

// A probe (or a log line) that is not UTF-8 is written with U+FFFD: the report is always valid JSON.
TEST(Runner, AReportQuotingTextThatIsNotUtf8IsValidJson) {
    // The doubled backslashes leave the octal escapes for the shell's printf, which turns them
    // into the bytes FF and FE. Neither byte can occur in UTF-8.
    GameRun r = runGame("--scene " + kFixtures + "counter.json --frames 3 --probe \"$(printf 'Bad\\377\\376:InputEcho.frames')\"");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Stops here if no report could be parsed, because the next check looks inside it.
    ASSERT_TRUE(r.report.is_object()) << "no valid report\n" << r.output;
    // Each bad byte is replaced on its own, so two bytes give two U+FFFD characters, each written
    // as EF BF BD.
    EXPECT_TRUE(r.report["probes"].contains("Bad\xEF\xBF\xBD\xEF\xBF\xBD:InputEcho.frames")) << r.report["probes"].dump();
}

// An error in one behaviour's callback is caught and counted, and the run carries on to exit code
// 0. The fixture puts a healthy behaviour on either side of the faulty one to show that neither
// loses a frame.
TEST(Runner, ASceneErrorEndsOnlyItsOwnCallback) {
    GameRun r = runGame("--scene " + kFixtures + "scene_error.json --frames 10 --probe Before:InputEcho.frames "
                    "--probe Faulty:FaultInjector.frames --probe After:InputEcho.frames");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["errors"], 1) << r.output;
    // The behaviours before and after it ran every frame, the failing frame too, and so did it.
    EXPECT_EQ(r.report["probes"]["Before:InputEcho.frames"], 10);
    EXPECT_EQ(r.report["probes"]["After:InputEcho.frames"], 10);
    EXPECT_EQ(r.report["probes"]["Faulty:FaultInjector.frames"], 10);
    // The line names the kind of error, its text with the frame, the callback and the object,
    // which is what leads a scene's author to the faulty behaviour.
    EXPECT_NE(r.output.find("IndexOutOfRange: FaultInjector read past a list on purpose at frame 5 in "
                            "FaultInjector.onFrame on 'Faulty'"),
              std::string::npos)
        << r.output;
}

TEST(Runner, InputScriptsTypeIntoATextField) {
    // Typed before the field has the focus, the text goes nowhere; after the click it goes in.
    GameRun r = runGame("--scene " + kFixtures + "text_field.json --input " + kFixtures + "type_name.json --frames 16 "
                    "--probe Canvas/Name:InputField.text --probe Canvas/Name:InputField.focused");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The comparison is with the whole text, so anything kept from the typing before the click
    // would show up here.
    EXPECT_EQ(r.report["probes"]["Canvas/Name:InputField.text"], "Bob");
    EXPECT_EQ(r.report["probes"]["Canvas/Name:InputField.focused"], true);
    EXPECT_EQ(r.report["errors"], 0) << r.output;
}

TEST(Runner, DrawEditorAsksTheBehavioursAndReportsTheirShapes) {
    // The same scene without the option is the baseline: the sample's counter stays at 0 and the
    // report has no editorDraw section.
    GameRun plain = runGame("--scene " + kFixtures + "editor_draw.json --frames 3 --probe Spawn:EditorDrawSample.draws");
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_EQ(plain.report["probes"]["Spawn:EditorDrawSample.draws"], 0) << "a plain run never draws for the editor";
    EXPECT_FALSE(plain.report.contains("editorDraw"));

    GameRun r = runGame("--scene " + kFixtures + "editor_draw.json --frames 3 --draw-editor --probe Spawn:EditorDrawSample.draws");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["probes"]["Spawn:EditorDrawSample.draws"], 3) << "once a frame";
    // This reference and the one to the shapes point into r.report, so r has to outlive them.
    const nlohmann::json& d = r.report["editorDraw"];
    EXPECT_EQ(d["passes"], 3);
    // The count covers one pass, not the whole run: three shapes over three passes would otherwise
    // add up to 9. It is asserted because the checks below index the first three shapes.
    ASSERT_EQ(d["count"], 3) << d.dump() << "\nthe switched-off sample draws nothing";
    const nlohmann::json& shapes = d["shapes"];
    EXPECT_EQ(shapes[0]["kind"], "line");
    // JSON numbers compare by value, so these integers also match coordinates written as 1.0 or
    // 2.0.
    EXPECT_EQ(shapes[0]["from"], nlohmann::json({1, 1, 2}));
    EXPECT_EQ(shapes[0]["to"], nlohmann::json({1, 1, 5}));
    EXPECT_EQ(shapes[1]["kind"], "wireSphere");
    EXPECT_EQ(shapes[1]["radius"], 1.5);
    EXPECT_EQ(shapes[2]["kind"], "solidSphere");
    EXPECT_EQ(shapes[2]["radius"], 0.75);
    // Colour channels are reported as fractions from 0 to 1: 0xDD is 221, and 221 / 255 is about
    // 0.867.
    EXPECT_NEAR(shapes[2]["colour"][0].get<double>(), 0xDD / 255.0, 1e-4);
    EXPECT_EQ(shapes[2]["by"], "EditorDrawSample on 'Spawn'");
}

TEST(Runner, UncaughtEngineErrorExitsWithThree) {
    // Unlike a scene error, this one ends the run with a failing status. The report still has to
    // be written, so that whoever reads the results can see what happened up to that point.
    GameRun boom = runGame("--scene " + kFixtures + "fault.json --frames 20");
    EXPECT_EQ(boom.exitCode, 3) << boom.output;
    EXPECT_NE(boom.output.find("engine error"), std::string::npos);
    EXPECT_FALSE(boom.report.is_null()) << "the report is still written";
}

}  // namespace

TEST(Runner, TheDocumentedExampleSceneLoads) {
    // The path is relative and does not use the fixtures folder: the game has to find this scene
    // itself. The second probe reaches a child object through its parent's path.
    GameRun r = runGame("--scene scenes/example.json --frames 5 --probe Marker1:InputEcho.watchKey --probe Marker1/Flag:SceneObject.active");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["probes"]["Marker1:InputEcho.watchKey"], "a");
    EXPECT_EQ(r.report["probes"]["Marker1/Flag:SceneObject.active"], true);
}
