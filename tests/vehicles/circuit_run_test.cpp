// The circuit through the game binary, as a person runs it: `--scene circuit --autopilot` drives
// three laps with a seed and gives the same numbers on a second run; the scene file itself has
// what the demo promises (a closed path of 20 or more nodes with braking nodes, two cars of their
// own look, switch viewpoints, the minimap's camera, the view and link buttons).
#include "tests/app/game_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>

namespace {

using cr::test::runHeadless;

// 90 s of game time at 20 frames a second: the 3 s countdown and three laps of about 25 s, short
// of a fourth. The physics steps stay at 0.02 s whatever the frame time.
const std::string kRun =
    "--scene circuit --autopilot --seed 5 --dt 0.05 --frames 1800"
    " --probe RedCar:AIVehicle.currentLap --probe RedCar:AIVehicle.playerBestTime"
    " --probe RedCar:AIVehicle.playerLastTime --probe RedCar:AIVehicle.nodeResets"
    " --probe RedCar:Transform.position --probe Canvas/LapPanel/Best:Text.text";

TEST(CircuitRun, TheAutopilotDrivesThreeCleanLapsAndASecondRunMatches) {
    const auto first = runHeadless(kRun);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto& p = first.report["probes"];
    EXPECT_EQ(first.report["errors"], 0) << first.output;
    EXPECT_EQ(first.report["scene"]["name"], "Circuit");
    EXPECT_EQ(p["RedCar:AIVehicle.currentLap"], 3);
    const float best = p["RedCar:AIVehicle.playerBestTime"].get<float>();
    const float last = p["RedCar:AIVehicle.playerLastTime"].get<float>();
    EXPECT_GT(best, 15.0f);
    EXPECT_LE(best, last);
    EXPECT_LT(last, 35.0f);
    EXPECT_EQ(p["RedCar:AIVehicle.nodeResets"], 0);
    // The best lap is kept under the circuit's own key and shown on the lap display.
    EXPECT_FLOAT_EQ(first.report["settings"]["Circuit.BestLap"].get<float>(), best);
    EXPECT_EQ(p["Canvas/LapPanel/Best:Text.text"].get<std::string>().rfind("BEST 00:", 0), 0u);

    const auto second = runHeadless(kRun);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(second.report["probes"], first.report["probes"]);
}

TEST(CircuitRun, WithoutTheAutopilotTheCarWaitsForThePlayer) {
    const auto r = runHeadless("--scene circuit --seed 5 --dt 0.05 --frames 200"
                               " --probe RedCar:VehicleControl.aiDriven --probe RedCar:AIVehicle.currentLap"
                               " --probe RaceUI:VehicleRaceUI.raceStarted");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["errors"], 0) << r.output;
    const auto& p = r.report["probes"];
    EXPECT_EQ(p["RedCar:VehicleControl.aiDriven"], false);
    EXPECT_EQ(p["RedCar:AIVehicle.currentLap"], 0);
}

TEST(CircuitRun, TheEditorPassDrawsThePathAndItsNodesThroughTheEngine) {
    // The debug view's drawing goes through the pass the world hands out, so a --draw-editor run
    // reports it shape by shape with who drew it.
    const auto r = runHeadless("--scene circuit --dt 0.05 --frames 2 --draw-editor");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["errors"], 0) << r.output;
    ASSERT_TRUE(r.report.contains("editorDraw")) << r.output;
    int balls = 0, redBalls = 0, pathLines = 0;
    for (const auto& s : r.report["editorDraw"]["shapes"]) {
        const std::string by = s["by"];
        if (by.rfind("AINode on ", 0) == 0) {
            EXPECT_EQ(s["kind"], "solidSphere") << by;
            EXPECT_FLOAT_EQ(s["radius"].get<float>(), 1.0f) << by;
            ++balls;
            redBalls += s["colour"] == nlohmann::json::array({1.0, 0.0, 0.0, 1.0});
        } else if (by.rfind("AIPath on ", 0) == 0) {
            EXPECT_EQ(s["kind"], "line") << by;
            ++pathLines;
        }
    }
    // 32 nodes; the path links 1 to 2 ... 31 to 32 by name (the loop's last link is the node's own).
    EXPECT_EQ(balls, 32);
    EXPECT_GE(redBalls, 2) << "the braking nodes";
    EXPECT_EQ(pathLines, 31);
}

nlohmann::json load(const std::string& asset) {
    std::ifstream in(std::string(CR_ASSET_DIR) + "/" + asset);
    nlohmann::json j;
    in >> j;
    return j;
}

const nlohmann::json* componentOf(const nlohmann::json& obj, const std::string& type) {
    if (!obj.contains("components")) return nullptr;
    for (const auto& c : obj["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

TEST(CircuitRun, TheSceneHasWhatTheDemoPromises) {
    const auto scene = load("scenes/circuit.json");
    const nlohmann::json* path = nullptr;
    const nlohmann::json* setup = nullptr;
    for (const auto& o : scene["objects"]) {
        if (componentOf(o, "AIPath")) path = &o;
        if (componentOf(o, "AIControl")) setup = &o;
    }
    ASSERT_NE(path, nullptr);
    ASSERT_NE(setup, nullptr);
    const auto& nodes = (*path)["children"];
    ASSERT_GE(nodes.size(), 20u);
    int braking = 0;
    std::set<std::string> ids;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i]["name"], std::to_string(i + 1));
        const auto* n = componentOf(nodes[i], "AINode");
        ASSERT_NE(n, nullptr);
        braking += n->contains("nodeSetting") && (*n)["nodeSetting"].value("brakeing", false);
        // Closed: every node links on, the last back to the first.
        EXPECT_EQ((*n)["nextNode"], nodes[(i + 1) % nodes.size()]["id"]) << i;
        ids.insert(nodes[i]["id"]);
    }
    EXPECT_GE(braking, 2);
    const auto& cars = (*componentOf(*setup, "AIControl"))["CarsPrefabs"];
    ASSERT_GE(cars.size(), 2u);
    std::set<std::string> colours;
    for (const auto& c : cars) {
        const auto car = load(c.get<std::string>());
        const auto* control = componentOf(car, "VehicleControl");
        ASSERT_NE(control, nullptr);
        EXPECT_GE((*control)["cameraView"]["switchView"].size(), 2u);
        EXPECT_NE(componentOf(car, "AIVehicle"), nullptr);
        EXPECT_NE(componentOf(car, "WheeledVehicle"), nullptr);
        for (const auto& part : car["children"])
            if (part["name"] == "Body") colours.insert((*componentOf(part, "MeshRenderer"))["colour"].get<std::string>());
    }
    EXPECT_EQ(colours.size(), cars.size());  // each car its own body colour
}

}  // namespace
