// The course tool: the same data gives the same files, byte for byte, in this process and in the
// build's own run of the tool; the files are what the engine reads.
#include "engine/assets/json_doc.h"
#include "engine/assets/triangle_mesh.h"
#include "course_test_data.h"
#include "tools/course/course_meshes.h"
#include "tools/course/generate.h"
#include "tools/course/scene_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

using namespace cr::course;

namespace {

const Generated& generated() {
    static const Generated g = generateCourse(coursetest::dataDir());
    return g;
}

std::string fileText(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

TEST(CourseGenerator, TheShippedDataGivesTheSceneAndItsMeshesWithNoProblems) {
    const Generated& g = generated();
    EXPECT_TRUE(g.problems.empty()) << g.problems.front();
    const std::set<std::string> expected = {"scenes/race.json", "course/pace.json", "course/ground.mesh.bin",
                                            "course/path.mesh.bin", "course/walk.mesh.bin",
                                            "course/water.mesh.bin", "course/mud.mesh.bin", "course/hills.mesh.bin"};
    std::set<std::string> got;
    int grassTiles = 0, edgeTiles = 0;
    for (const auto& [path, text] : g.files) {
        if (path.rfind("course/ground_", 0) == 0) ++grassTiles;
        else if (path.rfind("course/path_edge_", 0) == 0) ++edgeTiles;
        else got.insert(path);
    }
    EXPECT_EQ(got, expected);
    // The drawn ground and the dirt's edge come in tiles.
    EXPECT_GT(grassTiles, 8);
    EXPECT_GT(edgeTiles, 8);
}

cr::TriangleMesh meshOf(const std::string& path) {
    const std::string& bytes = generated().files.at(path);
    cr::TriangleMesh mesh;
    std::string why;
    EXPECT_TRUE(cr::TriangleMesh::fromBinary(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), mesh, why))
        << path << ": " << why;
    return mesh;
}

// The two greens are one surface split by its tones, so their boundary runs through triangles
// along the pattern instead of stepping along cell edges; both tones are there.
TEST(CourseGenerator, TheGroundTilesCarryTheDarkGrassPatternAsTones) {
    std::size_t dark = 0, light = 0;
    for (const auto& [path, bytes] : generated().files) {
        if (path.rfind("course/ground_", 0) != 0) continue;
        const cr::TriangleMesh tile = meshOf(path);
        ASSERT_EQ(tile.tones.size(), tile.positions.size()) << path;
        for (std::size_t i = 0; i < tile.positions.size(); ++i) {
            ASSERT_NEAR(tile.tones[i], darkGrass(tile.positions[i]), 0.002f) << path << " corner " << i;
            (tile.tones[i] > 0 ? dark : light)++;
        }
    }
    EXPECT_GT(dark, 1000u);
    EXPECT_GT(light, dark);
    // What walks and collides has no tones: the collider's file is the untoned form.
    EXPECT_TRUE(meshOf("course/ground.mesh.bin").tones.empty());
}

// The dirt's edge: bands toned from -w/2 on the dirt's side to +w/2 on the grass's, whose inner
// corners are the solid dirt's outer ones, so nothing shows between them and nothing is drawn
// twice.
TEST(CourseGenerator, TheDirtEndsWhereItsEdgeBandsBegin) {
    const float band = coursetest::shippedData().terrain.edgeBand;
    const cr::TriangleMesh dirt = meshOf("course/path.mesh.bin");
    EXPECT_TRUE(dirt.tones.empty());
    std::set<std::pair<long, long>> dirtCorners;
    for (const cr::Vec3& p : dirt.positions) dirtCorners.insert({std::lround(p.x * 1000), std::lround(p.z * 1000)});
    // Within 2 mm: both are rounded to millimetres from floats worked out by different sums.
    auto onDirt = [&](const cr::Vec3& p) {
        const long x = std::lround(p.x * 1000), z = std::lround(p.z * 1000);
        for (long dx = -2; dx <= 2; ++dx)
            for (long dz = -2; dz <= 2; ++dz)
                if (dirtCorners.count({x + dx, z + dz})) return true;
        return false;
    };
    std::size_t inner = 0, matched = 0, outer = 0;
    for (const auto& [path, bytes] : generated().files) {
        if (path.rfind("course/path_edge_", 0) != 0) continue;
        const cr::TriangleMesh tile = meshOf(path);
        ASSERT_EQ(tile.tones.size(), tile.positions.size()) << path;
        for (std::size_t i = 0; i < tile.positions.size(); ++i) {
            const float tone = tile.tones[i];
            ASSERT_NEAR(std::abs(tone), band / 2, 0.001f) << path;
            if (tone > 0) {
                ++outer;
                continue;
            }
            ++inner;
            const cr::Vec3& p = tile.positions[i];
            matched += onDirt(p) ? 1 : 0;
        }
        // Each triangle spans the band: from the dirt's side to the grass's.
        for (std::size_t t = 0; t < tile.triangleCount(); ++t) {
            float lo = 1, hi = -1;
            for (int k = 0; k < 3; ++k) {
                lo = std::min(lo, tile.tones[tile.indices[t * 3 + static_cast<std::size_t>(k)]]);
                hi = std::max(hi, tile.tones[tile.indices[t * 3 + static_cast<std::size_t>(k)]]);
            }
            ASSERT_LT(lo, 0) << path;
            ASSERT_GT(hi, 0) << path;
        }
    }
    EXPECT_GT(inner, 1000u);
    EXPECT_GT(outer, 1000u);
    EXPECT_EQ(matched, inner);
}

TEST(CourseGenerator, TheDrawnGroundHasEachCellOnceAndLeavesOutWhatTheDirtHides) {
    std::size_t groundTriangles = 0, drawn = 0;
    std::set<std::pair<long, long>> centres;
    bool twice = false;
    for (const auto& [path, text] : generated().files) {
        const bool tile = path.rfind("course/ground_", 0) == 0;
        if (path != "course/ground.mesh.bin" && !tile) continue;
        cr::TriangleMesh mesh;
        std::string why;
        ASSERT_TRUE(cr::TriangleMesh::fromBinary(reinterpret_cast<const unsigned char*>(text.data()), text.size(), mesh, why))
            << path << ": " << why;
        if (!tile) {
            groundTriangles = mesh.triangleCount();
            continue;
        }
        drawn += mesh.triangleCount();
        for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
            const cr::Vec3 c = (mesh.corner(t, 0) + mesh.corner(t, 1) + mesh.corner(t, 2)) / 3.0f;
            twice = twice || !centres.insert({std::lround(c.x * 10), std::lround(c.z * 10)}).second;
        }
    }
    EXPECT_FALSE(twice) << "a ground triangle is drawn by two tiles";
    EXPECT_LT(drawn, groundTriangles) << "the ground under the dirt is still drawn";
    EXPECT_GT(drawn, groundTriangles * 9 / 10) << "more ground left out than the dirt covers";
}

TEST(CourseGenerator, TheSameDataGivesTheSameFilesInAnotherProcess) {
    // The build ran the tool as its own program; its files must match this run's exactly.
    const std::filesystem::path built(CR_GENERATED_ASSET_DIR);
    for (const auto& [path, text] : generated().files) {
        ASSERT_TRUE(std::filesystem::exists(built / path)) << path;
        EXPECT_TRUE(fileText(built / path) == text) << path << " differs from the build's copy";
    }
}

TEST(CourseGenerator, TheMeshesAreBinaryTriangleMeshFilesThatFaceUp) {
    for (const auto& [path, bytes] : generated().files) {
        if (path.find(".mesh.bin") == std::string::npos) continue;
        cr::TriangleMesh mesh;
        std::string why;
        ASSERT_TRUE(cr::TriangleMesh::fromBinary(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), mesh, why))
            << path << ": " << why;
        EXPECT_EQ(mesh.validate(), "") << path;
        // Millimetres, as the tool promises: the same floats the JSON form's three decimals read as.
        for (const cr::Vec3& p : mesh.positions)
            for (int a = 0; a < 3; ++a)
                ASSERT_EQ(p[a], static_cast<float>(std::llround(static_cast<double>(p[a]) * 1000.0) / 1000.0)) << path;
        int down = 0;
        for (std::size_t t = 0; t < mesh.triangleCount(); ++t) down += mesh.faceNormal(t).y < 0;
        EXPECT_EQ(down, 0) << path << " has triangles facing down";
    }
}

TEST(CourseGenerator, TheSceneHoldsTheRaceAsTheBehavioursNeedIt) {
    const std::string& text = generated().files.at("scenes/race.json");
    const cr::JsonDoc doc = cr::JsonDoc::parse(text, "scenes/race.json");
    const nlohmann::json& scene = doc.root();
    EXPECT_EQ(scene["scene"], "Race");
    EXPECT_TRUE(checkSceneIds(scene).empty());
    const nlohmann::json& objects = scene["objects"];
    // The controller runs first and knows the roster in order.
    ASSERT_EQ(objects[0]["components"][0]["type"], "GameController");
    const nlohmann::json& gc = objects[0]["components"][0];
    EXPECT_EQ(gc["Animals"], nlohmann::json({"animal_wolf", "animal_fox", "animal_deer", "animal_bear", "animal_rabbit",
                                             "animal_tiger", "animal_horse", "animal_elephant"}));
    EXPECT_DOUBLE_EQ(gc["tm"].get<double>(), coursetest::shippedData().race.timeLimit);
    std::map<std::string, const nlohmann::json*> byId;
    std::function<void(const nlohmann::json&)> index = [&](const nlohmann::json& list) {
        for (const auto& o : list) {
            if (o.contains("id")) byId[o["id"]] = &o;
            if (o.contains("children")) index(o["children"]);
        }
    };
    index(objects);
    // Only the first checkpoint is active; the finish has the rivals' line beside it.
    for (int i = 1; i <= 4; ++i) {
        const nlohmann::json& t = *byId.at("trig" + std::to_string(i));
        EXPECT_EQ(t["tag"], "Trigs");
        EXPECT_EQ(t.value("active", true), i == 1) << "trig" << i;
    }
    EXPECT_EQ((*byId.at("finishLine"))["tag"], "Finish");
    EXPECT_EQ((*byId.at("finishLine"))["position"], (*byId.at("trig4"))["position"]);
    // What starts switched off.
    for (const char* id : {"mainCam", "countPanel", "countText", "instrPanel", "wonPanel", "lostPanel", "pausePanel"})
        EXPECT_EQ(byId.at(id)->value("active", true), false) << id;
    EXPECT_EQ((*byId.at("mainCanvas"))["components"][0]["enabled"], false);
    // Each animal: its own model and clips, the player control off, its own waypoints and speed.
    std::set<double> speeds;
    for (const char* a : {"wolf", "fox", "deer", "bear", "rabbit", "tiger", "horse", "elephant"}) {
        const nlohmann::json& o = *byId.at(std::string("animal_") + a);
        const nlohmann::json& set = o["set"];
        EXPECT_EQ(set["ModelRenderer"]["model"], std::string("models/") + a + ".json");
        EXPECT_EQ(set["AIWaypointSystem"]["runAnim"], std::string("clips/") + a + "_run.json");
        EXPECT_EQ(set["AIWaypointSystem"]["points"][0], std::string("wp_") + a + "_00");
        speeds.insert(set["AIWaypointSystem"]["speed"].get<double>());
        // A speed per difficulty level, faster at each; the scene's own is the middle one's.
        const nlohmann::json& levels = set["RivalPace"]["speeds"];
        ASSERT_EQ(levels.size(), 3u) << a;
        EXPECT_LT(levels[0].get<double>(), levels[1].get<double>()) << a;
        EXPECT_LT(levels[1].get<double>(), levels[2].get<double>()) << a;
        EXPECT_EQ(levels[1], set["AIWaypointSystem"]["speed"]) << a;
        EXPECT_DOUBLE_EQ(o["position"][2].get<double>(), 377.23);
    }
    EXPECT_EQ(speeds.size(), 8u);
    // Tagged volumes the rivals react to, and the coins.
    std::map<std::string, int> tags;
    std::function<void(const nlohmann::json&)> count = [&](const nlohmann::json& list) {
        for (const auto& o : list) {
            if (o.contains("tag")) ++tags[o["tag"]];
            if (o.contains("template") && o["template"] == "templates/coin.json") ++tags["Coins"];
            if (o.contains("children")) count(o["children"]);
        }
    };
    count(objects);
    EXPECT_EQ(tags["Trigs"], 4);
    EXPECT_EQ(tags["Finish"], 1);
    EXPECT_EQ(tags["Jump"], 4);
    EXPECT_EQ(tags["First"], 4);
    EXPECT_EQ(tags["Coins"], static_cast<int>(coursetest::shippedModel().layout.coins.size()));
}

}  // namespace
