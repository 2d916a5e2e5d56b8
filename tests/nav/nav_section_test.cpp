// The scene file's "navigation" section: what it sets, and where a bad value is reported.
#include "engine/assets/scene_loader.h"
#include "engine/nav/nav_section.h"
#include "engine/nav/register_nav.h"
#include "tests/nav/nav_scene_support.h"

#include <gtest/gtest.h>

namespace cr {

namespace {

// Gives back the error text of a failed load, or an empty string when the scene builds, so a case
// can compare one string. Parsing and building both run inside the try, so a FileError from either
// becomes the result; another kind of exception leaves the helper.
std::string build(World& w, const std::string& text) {
    try {
        // The name given here is the one the expected messages start with.
        auto doc = std::make_shared<const JsonDoc>(JsonDoc::parse(text, "scene.json"));
        SceneLoader::build(w, doc);
        return {};
    } catch (const FileError& e) {
        return e.what();
    }
}

}  // namespace

TEST(NavSection, ReadsEveryBakeParameterByName) {
    // The next test makes the same call, so registering must tolerate being repeated in one
    // process.
    registerNavigationTypes();
    const std::string text = R"({"cellSize": 0.3, "cellHeight": 0.2, "agentHeight": 1.8, "agentRadius": 0.6,
        "agentMaxClimb": 0.5, "agentMaxSlope": 30, "regionMinSize": 4, "regionMergeSize": 10,
        "partition": "Monotone", "edgeMaxLength": 8, "edgeMaxError": 0.4, "vertsPerPoly": 5,
        "detailSampleDistance": 2, "detailSampleMaxError": 0.2, "tileSize": 32, "threads": 2})";
    JsonDoc doc = JsonDoc::parse(text, "nav.json");
    const NavBakeParams p = readNavBakeParams(JsonNode(doc));
    EXPECT_FLOAT_EQ(p.cellSize, 0.3f);
    EXPECT_FLOAT_EQ(p.cellHeight, 0.2f);
    EXPECT_FLOAT_EQ(p.agentHeight, 1.8f);
    EXPECT_FLOAT_EQ(p.agentRadius, 0.6f);
    EXPECT_FLOAT_EQ(p.agentMaxClimb, 0.5f);
    EXPECT_FLOAT_EQ(p.agentMaxSlope, 30);
    EXPECT_EQ(p.regionMinSize, 4);
    EXPECT_EQ(p.regionMergeSize, 10);
    EXPECT_EQ(p.partition, NavPartition::Monotone);
    EXPECT_FLOAT_EQ(p.edgeMaxLength, 8);
    EXPECT_FLOAT_EQ(p.edgeMaxError, 0.4f);
    EXPECT_EQ(p.vertsPerPoly, 5);
    EXPECT_FLOAT_EQ(p.detailSampleDistance, 2);
    EXPECT_FLOAT_EQ(p.detailSampleMaxError, 0.2f);
    EXPECT_EQ(p.tileSize, 32);
    EXPECT_EQ(p.threads, 2);
    // What the section leaves out keeps its default.
    JsonDoc some = JsonDoc::parse(R"({"partition": 2})", "nav.json");
    const NavBakeParams q = readNavBakeParams(JsonNode(some));
    // Here the partition is given as a number: 2 is the third of Watershed, Monotone, Layers,
    // counted from 0.
    EXPECT_EQ(q.partition, NavPartition::Layers);
    // Compared with a fresh NavBakeParams instead of a literal, so changing a default does not
    // break this test.
    EXPECT_FLOAT_EQ(q.cellSize, NavBakeParams{}.cellSize);
    EXPECT_EQ(q.tileSize, NavBakeParams{}.tileSize);
}

TEST(NavSection, BadValuesAreReportedWhereTheyStand) {
    registerNavigationTypes();
    struct Case { const char* text; const char* error; };
    // Positions are line:column, both counted from 1. A bad value is reported where the value
    // starts: in the first case two spaces, the quoted name, a colon and a space put -1 at column
    // 15. An unknown field is reported at its name instead, hence column 3 for cellSise. When two
    // given values clash, as climb 2 against height 1.5, the climb is the one named.
    const Case cases[] = {
        {"{\"navigation\": {\n  \"cellSize\": -1}}",
         "scene.json:2:15: nav bake parameter cellSize = -1 must be > 0"},
        {"{\"navigation\": {\"agentHeight\": 1.5,\n  \"agentMaxClimb\": 2}}",
         "scene.json:2:20: nav bake parameter agentMaxClimb = 2 must be >= 0 and below agentHeight"},
        {"{\"navigation\": {\"tileSize\": 8}}",
         "scene.json:1:29: nav bake parameter tileSize = 8 must be 0 or within 16..2048"},
        // A limit broken by a default the section did not give is reported at the section.
        {"{\"objects\": [],\n \"navigation\": {\"cellHeight\": 0.5}}",
         "scene.json:2:16: nav bake parameter agentHeight = 1 must be >= 3 x cellHeight"},
        {"{\"navigation\": {\n  \"cellSise\": 0.3}}", "scene.json:2:3: unknown field \"cellSise\" in NavBakeParams"},
        {"{\"navigation\": {\"partition\": \"Fast\"}}",
         "scene.json:1:30: unknown NavPartition \"Fast\" (one of: Watershed, Monotone, Layers)"},
        {"{\"navigation\": {\"regionMinSize\": \"big\"}}", "scene.json:1:34: expected an integer, found a string"},
        {"{\"navigation\": {\"vertsPerPoly\": 4.5}}", "scene.json:1:33: expected an integer, found 4.5"},
        {"{\"navigation\": [0.2]}", "scene.json:1:16: expected an object, found an array"},
    };
    for (const auto& c : cases) {
        // A new world for each case, so nothing a failed load left behind can affect the next one.
        World w;
        EXPECT_EQ(build(w, c.text), c.error) << c.text;
    }
}

TEST(NavSection, TheSceneSectionReachesTheBakeAndAnotherSceneStartsFromTheDefaults) {
    navscene::NavScene s;
    // load returns its error text, so a failure prints the reason and ends the test before the
    // parameters are read.
    ASSERT_EQ(s.load("scenes/yard.json"), "");
    EXPECT_EQ(s.nav.bakeParams().tileSize, 64);
    EXPECT_FLOAT_EQ(s.nav.bakeParams().agentRadius, 0.4f);
    ASSERT_EQ(s.load("scenes/field.json"), "");
    // Loaded into the same NavScene straight after the yard's 64, so this checks that the earlier
    // section does not carry over.
    EXPECT_EQ(s.nav.bakeParams().tileSize, NavBakeParams{}.tileSize);
    ASSERT_EQ(s.load("scenes/deck.json"), "");
    EXPECT_EQ(s.nav.bakeParams().tileSize, 0);
}

}  // namespace cr
