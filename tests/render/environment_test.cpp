// The scene files' environment section: what it sets, what it refuses (with file, line and
// column), and that a scene without one gets the default look back.
#include "render_world.h"

#include "engine/assets/json_doc.h"
#include "engine/assets/scene_manager.h"
#include "engine/render/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace cr::test {
namespace {

// Parses the text under the name env.json, which is why the messages expected below start with it.
// A mistake found by the parser or by readEnvironment leaves here as an exception.
LightingDesc read(const std::string& text) {
    JsonDoc doc = JsonDoc::parse(text, "env.json");
    return readEnvironment(JsonNode(doc));
}

TEST(Environment, SetsWhatItNamesAndKeepsTheRest) {
    LightingDesc l = read(R"({"sunDirection": [0, -1, 0], "sunColour": "#FF8000", "ambientSky": [0.5, 0.5, 1],
        "skyHorizon": "#FFFFFF", "skyZenith": [0, 0, 1], "fogColour": "#808080", "fogStart": 10, "fogEnd": 20,
        "shadows": false, "sunIntensity": 0.9, "shadowStrength": 0.5, "comment": "test"})");
    // A default description stands in for literals wherever the text names no value, so changing a
    // default in the engine does not break this test.
    const LightingDesc d;
    EXPECT_EQ(l.sunDirection, glm::vec3(0, -1, 0));
    // Hex pairs are divided by 255 with no other conversion: FF gives 1, 80 gives 128 / 255, about
    // 0.502, and 00 gives 0.
    EXPECT_EQ(l.sunColour, glm::vec3(1, 128 / 255.0f, 0));
    EXPECT_EQ(l.ambientSky, glm::vec3(0.5f, 0.5f, 1));
    EXPECT_EQ(l.ambientGround, d.ambientGround);
    EXPECT_EQ(l.skyHorizon, glm::vec3(1));
    EXPECT_EQ(l.skyZenith, glm::vec3(0, 0, 1));
    // A colour of three channels must come back with w at 1. That w is how much the fog uses its
    // own colour, so naming a fog colour switches it on, while an empty section leaves w at 0.
    EXPECT_EQ(l.fogColour, glm::vec4(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));
    EXPECT_EQ(l.fogStart, 10);
    EXPECT_EQ(l.fogEnd, 20);
    EXPECT_FALSE(l.shadows);
    EXPECT_FLOAT_EQ(l.sunIntensity, 0.9f);
    EXPECT_FLOAT_EQ(l.shadowStrength, 0.5f);
    EXPECT_EQ(l.fogMax, d.fogMax);
    EXPECT_EQ(read("{}").fogColour.w, 0.0f) << "by default the fog takes the sky's colour";
}

TEST(Environment, RefusesMistakesWhereTheyAre) {
    struct Case { const char* text; const char* says; };
    // Columns count from 1 and point at the offending value: in the first case the bracket after
    // the 16 characters of the key and colon and one space is column 18. An unknown key is
    // reported at its own opening quote, column 2. A lone fogStart is checked against the default
    // end of 260, so 300 is refused at the start's value.
    const Case cases[] = {
        {R"({"sunDirection": [0, 0, 0]})", "env.json:1:18: the sun direction must not be zero"},
        {R"({"sunDirection": [0, 1]})", "env.json:1:18: expected [x, y, z]"},
        {R"({"fogStart": 50, "fogEnd": 20})", "env.json:1:28: the fog must end (20) farther away than it starts (50)"},
        {R"({"fogStart": 300})", "env.json:1:14: the fog must end (260) farther away than it starts (300)"},
        {R"({"fog": 1})", "env.json:1:9:"},
        {R"({"sunColor": "#FFFFFF"})", "env.json:1:2: unknown key \"sunColor\" in the environment"},
        {R"({"skyZenith": "blue"})", "env.json:1:15: expected a colour"},
        {R"({"shadowStrength": 2})", "env.json:1:20: expected a number from 0 to 1"},
        {R"([1, 2])", "env.json:1:1:"},
    };
    for (const Case& c : cases) {
        try {
            read(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const FileError& e) {
            // Only part of the message has to match, so cases that end in a colon check the
            // position and leave the wording free.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << "\n" << e.what();
        }
    }
}

class EnvironmentSceneTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text) {
        // The process id in the directory name keeps test processes that run side by side from
        // overwriting each other's files.
        auto dir = std::filesystem::path(::testing::TempDir()) / ("env-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        auto p = dir / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a caller loads the file.
        std::ofstream(p) << text;
        return p.string();
    }
    HeadlessRenderWorld w;
};

TEST_F(EnvironmentSceneTest, AppliedAtLoadAndGoneWithTheScene) {
    std::string lit = write("lit.json", R"({"scene": "Lit", "environment": {"fogStart": 5, "fogEnd": 9}, "objects": []})");
    std::string plain = write("plain.json", R"({"scene": "Plain", "objects": []})");
    ASSERT_EQ(w.world.scenes().loadNowFile(lit), "");
    EXPECT_EQ(w.render.lighting(w.world).fogStart, 5);
    EXPECT_EQ(w.render.lighting(w.world).fogEnd, 9);
    w.render.lighting(w.world).sunIntensity = 0.1f;  // game code may change it for the scene
    w.frame();
    EXPECT_FLOAT_EQ(w.render.lighting(w.world).sunIntensity, 0.1f);
    // The second scene has no environment section, and loading it must undo both the first file's
    // fog and the sunIntensity set by code above.
    ASSERT_EQ(w.world.scenes().loadNowFile(plain), "");
    EXPECT_EQ(w.render.lighting(w.world).fogStart, LightingDesc{}.fogStart);
    EXPECT_FLOAT_EQ(w.render.lighting(w.world).sunIntensity, LightingDesc{}.sunIntensity);
}

TEST_F(EnvironmentSceneTest, ABadSectionFailsTheWholeLoad) {
    // The mistake sits on the second line to show that line counting works inside a whole scene
    // file. The object list is valid, so A can be absent only because the load was given up as a
    // whole.
    std::string bad = write("bad.json", "{\"scene\": \"Bad\",\n \"environment\": {\"fogEnd\": -1},\n \"objects\": [{\"name\": \"A\"}]}");
    std::string err = w.world.scenes().loadNowFile(bad);
    EXPECT_NE(err.find("bad.json:2:28: expected a distance of 0 or more"), std::string::npos) << err;
    EXPECT_EQ(w.world.find("A"), nullptr);
}

}  // namespace
}  // namespace cr::test
