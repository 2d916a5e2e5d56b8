/*
 * Checks the reading of the JSON text that names the physics layers and lists the pairs that do
 * not collide. parsePhysicsLayers returns a table or, on a mistake, nothing and a message with
 * file, line and column. The tests cover a good text, a row of faulty ones, and the physics.json
 * in the asset folder.
 */
#include "engine/assets/json_doc.h"
#include "engine/physics/physics_layers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace cr {
namespace {

// A file that cannot be opened gives an empty string and no error here.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PhysicsLayerFile, ParsesNamesAndPairsByNameOrNumber) {
    const char* text = R"({
        "layers": ["Default", "", "Ignore Raycast", "", "", "", "", "", "Player", "Enemy"],
        "noCollision": [["Player", "Enemy"], [9, 9], ["Default", 2]]
    })";
    std::string error;
    auto t = parsePhysicsLayers(text, "phys.json", &error);
    ASSERT_TRUE(t) << error;
    // A name's place in the array, counted from 0, is its layer number, so the ninth entry is
    // layer 8.
    EXPECT_EQ(t->name(8), "Player");
    EXPECT_EQ(t->name(1), "");
    EXPECT_EQ(t->name(4), "");  // a file that lists layers names all of them
    EXPECT_FALSE(t->collides(8, 9));
    EXPECT_FALSE(t->collides(9, 8));
    EXPECT_FALSE(t->collides(9, 9));
    EXPECT_FALSE(t->collides(2, 0));
    EXPECT_TRUE(t->collides(8, 8));
    EXPECT_TRUE(t->collides(0, 8));
}

// Every mistake names the line and column, as in every other file the game reads.
TEST(PhysicsLayerFile, ReportsFileErrorsWithTheirPlace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Lines and columns count from 1 and point at the faulty value itself: in the first text,
    // column 18 is the second comma. 1e400 is too large for a double, while 3e9 fits one but
    // exceeds the 32-bit limit of 2147483647.
    const Case cases[] = {
        {"{\n  \"layers\": [\"A\",, ]\n}", "f.json:2:18: "},
        {"[1, 2]", "f.json:1:1: the file must hold an object"},
        {R"({"layer": []})", "f.json:1:2: unknown field \"layer\" (layers, noCollision)"},
        {R"({"layers": ["A", "A"]})", "f.json:1:18: layer name 'A' is used twice"},
        {R"({"layers": [3]})", "f.json:1:13: a layer name must be a string"},
        {R"({"layers": ["A"], "noCollision": [["A", "B"]]})", "f.json:1:41: unknown layer \"B\""},
        {R"({"noCollision": [["Default"]]})", "f.json:1:18: a pair must be an array of two layers"},
        {R"({"noCollision": [[0, 32]]})", "f.json:1:22: unknown layer 32"},
        {R"({"noCollision": [[0, 1e400]]})", "f.json:1:22: number 1e400 is out of range"},
        {R"({"noCollision": [[0, 3e9]]})", "f.json:1:22: integer 3000000000.0 is out of the 32-bit range"},
        {R"({"noCollision": {}})", "f.json:1:17: must be an array of layer pairs"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parsePhysicsLayers(c.text, "f.json", &error)) << c.text;
        // rfind from position 0 returns 0 only if the message starts with the expected text, so a
        // case may give just the beginning.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
    }
    std::string tooMany = R"({"layers": [)";
    // 33 names, L0 to L32, are one too many. They all differ so that the error for repeated names
    // cannot come up instead.
    for (int i = 0; i < 33; ++i) tooMany += (i ? ",\"L" : "\"L") + std::to_string(i) + "\"";
    tooMany += "]}";
    std::string error;
    EXPECT_FALSE(parsePhysicsLayers(tooMany, "f.json", &error));
    EXPECT_EQ(error, "f.json:1:12: must be an array of at most 32 names");
}

TEST(PhysicsLayerFile, ShippedFileMatchesTheDefaults) {
    std::string error;
    auto t = parsePhysicsLayers(readText(std::string(CR_ASSET_DIR) + "/physics.json"), "physics.json", &error);
    ASSERT_TRUE(t) << error;
    // The file and the built-in defaults must be changed together, or this fails.
    EXPECT_EQ(*t, phys::LayerTable::defaults());
}

}  // namespace
}  // namespace cr
