#include "engine/physics/backend/layers.h"

#include <gtest/gtest.h>

#include <string>

namespace cr::phys {
namespace {

TEST(PhysicsLayers, DefaultsNameTheBuiltInAndGameLayers) {
    const LayerTable t = LayerTable::defaults();
    const std::pair<int, const char*> named[] = {{0, "Default"}, {1, "TransparentFX"},
                                                 {2, "Ignore Raycast"}, {4, "Water"},
                                                 {5, "UI"}, {8, "Player"},
                                                 {9, "Enemy"}, {10, "Ground"}};
    for (auto [layer, name] : named) {
        EXPECT_EQ(t.name(layer), name);
        EXPECT_EQ(t.layerOf(name), layer);
    }
    EXPECT_EQ(t.name(3), "");
    EXPECT_EQ(t.name(40), "");
    EXPECT_EQ(t.layerOf("Nothing"), -1);
    EXPECT_EQ(t.layerOf(""), -1);
    for (int a = 0; a < kLayerCount; ++a) EXPECT_EQ(t.collisionMask(a), kAllLayers);
}

TEST(PhysicsLayers, MasksByNameAndNumber) {
    const LayerTable t = LayerTable::defaults();
    EXPECT_EQ(t.mask({"Player", "Enemy"}), (1u << 8) | (1u << 9));
    EXPECT_EQ(t.mask({"Player", "NoSuchLayer"}), 1u << 8);
    EXPECT_EQ(layerMask({0, 10}), (1u << 0) | (1u << 10));
    EXPECT_EQ(layerBit(31), 1u << 31);
    EXPECT_EQ(layerBit(32), 0u);
    EXPECT_EQ(layerBit(-1), 0u);
    EXPECT_EQ(kDefaultRayMask, 0xfffffffbu);
}

TEST(PhysicsLayers, CollisionMatrixIsSymmetric) {
    LayerTable t;
    t.setCollides(8, 9, false);
    EXPECT_FALSE(t.collides(8, 9));
    EXPECT_FALSE(t.collides(9, 8));
    EXPECT_TRUE(t.collides(8, 8));
    EXPECT_EQ(t.collisionMask(8), kAllLayers & ~(1u << 9));
    t.setCollides(9, 8, true);
    EXPECT_TRUE(t.collides(8, 9));
}

TEST(PhysicsLayers, ParsesNamesAndPairsByNameOrNumber) {
    const char* text = R"({
        "layers": ["Default", "", "Ignore Raycast", "", "", "", "", "", "Player", "Enemy"],
        "noCollision": [["Player", "Enemy"], [9, 9], ["Default", 2]]
    })";
    std::string error;
    auto t = LayerTable::parse(text, "phys.json", &error);
    ASSERT_TRUE(t) << error;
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

TEST(PhysicsLayers, ReportsFileErrorsWithTheirPlace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{\n  \"layers\": [\"A\",, ]\n}", "f.json:2:18: "},
        {"[1, 2]", "f.json: the file must hold an object"},
        {R"({"layer": []})", "f.json: /layer: unknown field"},
        {R"({"layers": ["A", "A"]})", "f.json: /layers/1: layer name 'A' is used twice"},
        {R"({"layers": [3]})", "f.json: /layers/0: a layer name must be a string"},
        {R"({"layers": ["A"], "noCollision": [["A", "B"]]})",
         "f.json: /noCollision/0: unknown layer \"B\""},
        {R"({"noCollision": [["Default"]]})",
         "f.json: /noCollision/0: a pair must be an array of two layers"},
        {R"({"noCollision": [[0, 32]]})", "f.json: /noCollision/0: unknown layer 32"},
        {R"({"noCollision": {}})", "f.json: /noCollision: must be an array of layer pairs"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LayerTable::parse(c.text, "f.json", &error)) << c.text;
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
    }
    std::string tooMany = R"({"layers": [)";
    for (int i = 0; i < 33; ++i) tooMany += (i ? ",\"L" : "\"L") + std::to_string(i) + "\"";
    tooMany += "]}";
    std::string error;
    EXPECT_FALSE(LayerTable::parse(tooMany, "f.json", &error));
    EXPECT_EQ(error, "f.json: /layers: must be an array of at most 32 names");
}

TEST(PhysicsLayers, ShippedFileMatchesTheDefaults) {
    std::string error;
    auto t = LayerTable::load(std::string(CR_ASSET_DIR) + "/physics.json", &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(*t, LayerTable::defaults());
}

TEST(PhysicsLayers, MissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(LayerTable::load("/nonexistent/physics.json", &error));
    EXPECT_EQ(error, "/nonexistent/physics.json: cannot open the file");
}

}  // namespace
}  // namespace cr::phys
