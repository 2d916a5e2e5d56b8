/*
 * Checks the path from model JSON to geometry: text or a file is parsed into a flat list of parts,
 * rest poses are chained through parent indexes into matrices, and shape parameters are built into
 * meshes. Small inline models with hand-worked numbers cover the maths, while a fox model on disk
 * covers file loading. Malformed inputs run through one parameterised test that pins the position
 * and wording of the error. Nothing here opens a window or needs a GL context.
 */
#include "engine/render/model.h"
#include "engine/render/part_pose.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <string>

namespace cr {
namespace {

const std::string kFox = std::string(CR_RENDER_TEST_DATA) + "/fox.json";

TEST(ModelTest, ReadsPartsWithPathsAndParents) {
    ModelDesc m = loadModelFile(kFox);
    EXPECT_EQ(m.name, "fox");
    // Fatal on purpose: the lines below index into parts, so a wrong count has to end the test
    // first.
    ASSERT_EQ(m.parts.size(), 21u);
    EXPECT_EQ(m.parts[0].path, "body");
    EXPECT_EQ(m.parts[0].parent, -1);
    EXPECT_EQ(m.parts[0].shape, PartShape::None);
    int skull = m.findPart("body/head/skull");
    // findPart answers -1 when nothing matches, and -1 cast to std::size_t would be a huge index,
    // so this check must stop the test before the cast.
    ASSERT_GE(skull, 0);
    EXPECT_EQ(m.parts[static_cast<std::size_t>(skull)].parent, m.findPart("body/head"));
    // Four legs, each with a part called "shin": told apart by path.
    for (const char* leg : {"body/leg_fl/shin", "body/leg_fr/shin", "body/leg_bl/shin", "body/leg_br/shin"})
        EXPECT_GE(m.findPart(leg), 0) << leg;
    // A lookup takes the full path. The bare name of a nested part finds nothing, even though such
    // a part exists.
    EXPECT_EQ(m.findPart("shin"), -1);
    // Parents come before their children, so one forward pass over the list can build each matrix
    // from a finished parent. The root passes too, as -1 is below 0.
    for (std::size_t i = 0; i < m.parts.size(); ++i) EXPECT_LT(m.parts[i].parent, static_cast<int>(i));

    const ModelPart& torso = m.parts[static_cast<std::size_t>(m.findPart("body/torso"))];
    EXPECT_EQ(torso.shape, PartShape::Capsule);
    EXPECT_FLOAT_EQ(torso.params.height, 1.6f);
    EXPECT_EQ(torso.rotationDegrees, glm::vec3(90, 0, 0));
    EXPECT_EQ(torso.meshScale, glm::vec3(0.5f, 0.5f, 0.55f));
    // Colour bytes are divided by 255: 0xE8 is 232, which gives about 0.910.
    EXPECT_NEAR(torso.colour.x, 0xE8 / 255.0f, 1e-6f);
    EXPECT_NEAR(torso.colour.y, 0x79 / 255.0f, 1e-6f);
    EXPECT_NEAR(torso.colour.z, 0x2B / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(torso.colour.w, 1.0f);
    EXPECT_FALSE(torso.transparent);
}

TEST(ModelTest, PartMatricesChainParentPoses) {
    ModelDesc m = parseModel(R"({"parts": [
        {"name": "a", "shape": "none", "position": [1, 0, 0], "rotation": [0, 90, 0]},
        {"name": "b", "parent": "a", "shape": "cube", "position": [0, 0, 2], "scale": [2, 2, 2]},
        {"name": "c", "parent": "a/b", "shape": "sphere", "position": [0, 1, 0]}]})",
                             "inline");
    std::vector<glm::mat4> world;
    glm::mat4 root = glm::translate(glm::mat4(1), glm::vec3(0, 10, 0));
    computePartMatrices(m, root, restPoses(m), world);
    ASSERT_EQ(world.size(), 3u);
    // Column 3 of a glm matrix holds its translation, so this reads where part i ends up in the
    // world.
    auto at = [&](int i) { return glm::vec3(world[static_cast<std::size_t>(i)][3]); };
    EXPECT_NEAR(glm::distance(at(0), glm::vec3(1, 10, 0)), 0.0f, 1e-5f);
    // a is yawed 90 degrees: b's local +Z offset of 2 goes along world +X.
    EXPECT_NEAR(glm::distance(at(1), glm::vec3(3, 10, 0)), 0.0f, 1e-5f);
    // c inherits b's scale of 2: one unit up is two.
    EXPECT_NEAR(glm::distance(at(2), glm::vec3(3, 12, 0)), 0.0f, 1e-5f);

    // An animated pose replaces the rest pose of that part only.
    std::vector<PartPose> poses = restPoses(m);
    // With a's yaw removed and an identity root, b's offset is no longer turned: (1, 0, 0) + (0,
    // 0, 2) = (1, 0, 2). The world vector still holds the first results, so this also shows that a
    // second call overwrites them.
    poses[0].rotation = glm::identity<glm::quat>();
    computePartMatrices(m, glm::mat4(1), poses, world);
    EXPECT_NEAR(glm::distance(at(1), glm::vec3(1, 0, 2)), 0.0f, 1e-5f);
}

TEST(ModelTest, ColourFormsAndTransparency) {
    ModelDesc m = parseModel(R"({"parts": [
        {"name": "a", "shape": "cube", "colour": "#4FA3D9B3"},
        {"name": "b", "shape": "cube", "colour": [0.5, 0.25, 1]},
        {"name": "c", "shape": "cube", "colour": [1, 1, 1, 0.5], "transparent": false}]})",
                             "inline");
    // The fourth hex pair is alpha: 0xB3 is 179, about 0.702. An alpha below 1 makes the part
    // transparent without being asked.
    EXPECT_NEAR(m.parts[0].colour.w, 0xB3 / 255.0f, 1e-6f);
    EXPECT_TRUE(m.parts[0].transparent);
    // Three channels leave alpha at 1, so the part stays opaque.
    EXPECT_EQ(m.parts[1].colour, glm::vec4(0.5f, 0.25f, 1, 1));
    EXPECT_FALSE(m.parts[1].transparent);
    // An explicit "transparent" field wins over what alpha would imply: this part has alpha 0.5
    // and is still opaque.
    EXPECT_FALSE(m.parts[2].transparent);
}

struct BadModel {
    // Becomes the suffix of the test's name, so it must be unique in the list and hold just
    // letters, digits and underscores.
    std::string name;
    std::string json;
    std::string error;  // expected message, from the line number on
};

class BadModelTest : public ::testing::TestWithParam<BadModel> {};

TEST_P(BadModelTest, ReportsFileLineColumnAndWhy) {
    const BadModel& b = GetParam();
    try {
        parseModel(b.json, "m.json");
        // Reached when parseModel returns normally. An exception of another type passes the catch
        // below and is reported by gtest as a failure.
        FAIL() << "accepted a bad model";
    } catch (const ModelFileError& e) {
        // Just the start of the message is compared, so an expected text may stop early, as
        // "bad_colour" does after "must be".
        EXPECT_EQ(std::string(e.what()).substr(0, b.error.size()), b.error) << e.what();
    }
}

// The position points at the offending value where there is one: in {"parts": [], "colour": 1} the
// 1 stands at column 25, hence 1:25. A field that is absent has no position of its own, so the
// error points at the opening brace of its object, as in "lathe_points" at 1:12. Editing the JSON
// of a case shifts these columns.
INSTANTIATE_TEST_SUITE_P(
    Files, BadModelTest,
    ::testing::Values(
        BadModel{"syntax", "{\"parts\": [\n  {\"name\": \"a\",, }]}", "m.json:2:16: syntax error"},
        BadModel{"not_object", "[1, 2]", "m.json:1:1: a model file holds one JSON object"},
        BadModel{"no_parts", "{\"name\": \"x\"}", "m.json:1:1: a model needs \"parts\""},
        BadModel{"unknown_top", "{\"parts\": [], \"colour\": 1}", "m.json:1:25: unknown field \"colour\""},
        BadModel{"empty_parts", "{\"parts\": []}", "m.json:1:11: parts must be a non-empty array"},
        BadModel{"unknown_shape", "{\"parts\": [\n {\"name\": \"a\", \"shape\": \"cub\"}]}",
                 "m.json:2:25: unknown shape \"cub\""},
        BadModel{"wrong_param", "{\"parts\": [{\"name\": \"a\", \"shape\": \"cube\", \"radius\": 2}]}",
                 "m.json:1:53: unknown field \"radius\" for a cube part"},
        BadModel{"missing_parent", "{\"parts\": [{\"name\": \"a\", \"shape\": \"cube\", \"parent\": \"b\"}]}",
                 "m.json:1:53: parent \"b\" is not a part listed before this one"},
        BadModel{"duplicate_path",
                 "{\"parts\": [{\"name\": \"a\", \"shape\": \"cube\"},\n{\"name\": \"a\", \"shape\": \"cube\"}]}",
                 "m.json:2:10: two parts have the path \"a\""},
        BadModel{"ambiguous_parent",
                 "{\"parts\": [{\"name\": \"r\", \"shape\": \"none\"}, {\"name\": \"s\", \"shape\": \"none\"},"
                 "{\"name\": \"x\", \"parent\": \"r\", \"shape\": \"none\"},"
                 "{\"name\": \"x\", \"parent\": \"s\", \"shape\": \"none\"},"
                 "{\"name\": \"y\", \"parent\": \"x\", \"shape\": \"cube\"}]}",
                 "m.json:1:191: parent \"x\" names more than one part; give its path"},
        BadModel{"bad_colour", "{\"parts\": [{\"name\": \"a\", \"shape\": \"cube\", \"colour\": \"#12345\"}]}",
                 "m.json:1:53: colour \"#12345\" must be"},
        BadModel{"colour_range", "{\"parts\": [{\"name\": \"a\", \"shape\": \"cube\", \"colour\": [1, 2, 0]}]}",
                 "m.json:1:57: colour channels run from 0 to 1"},
        BadModel{"short_vector", "{\"parts\": [{\"name\": \"a\", \"shape\": \"cube\", \"position\": [1, 2]}]}",
                 "m.json:1:55: position must be an array of 3 numbers"},
        BadModel{"segments", "{\"parts\": [{\"name\": \"a\", \"shape\": \"sphere\", \"segments\": 2}]}",
                 "m.json:1:57: segments must be from 3 to 64"},
        BadModel{"capsule_short",
                 "{\"parts\": [{\"name\": \"a\", \"shape\": \"capsule\", \"radius\": 1, \"height\": 1}]}",
                 "m.json:1:69: a capsule's height must be at least twice its radius"},
        BadModel{"lathe_points", "{\"parts\": [{\"name\": \"a\", \"shape\": \"lathe\"}]}",
                 "m.json:1:12: a lathe part needs \"points\""},
        BadModel{"slash_name", "{\"parts\": [{\"name\": \"a/b\", \"shape\": \"cube\"}]}",
                 "m.json:1:21: a part name cannot contain '/'"}),
    [](const auto& info) { return info.param.name; });

// A file that cannot be opened raises the same type as bad content, so a caller needs one catch
// for both.
TEST(ModelTest, MissingFileIsAnError) {
    EXPECT_THROW(loadModelFile("/nonexistent/model.json"), ModelFileError);
}

TEST(ModelTest, PartMeshesForEveryShape) {
    ModelDesc m = parseModel(R"({"parts": [
        {"name": "n", "shape": "none"}, {"name": "a", "shape": "cube", "size": [1, 2, 3]},
        {"name": "b", "shape": "sphere"}, {"name": "c", "shape": "capsule"},
        {"name": "d", "shape": "cylinder"}, {"name": "e", "shape": "cone"},
        {"name": "f", "shape": "plane"}, {"name": "g", "shape": "quad"},
        {"name": "h", "shape": "lathe", "points": [[0, 1], [0.5, 0], [0, -1]]},
        {"name": "i", "shape": "extrusion", "points": [[0, 0], [1, 0], [0, 1]], "depth": 0.1}]})",
                             "inline");
    // A part without a shape gives an empty mesh rather than an error. The loop below therefore
    // starts at 1.
    EXPECT_TRUE(buildPartMesh(m.parts[0].shape, m.parts[0].params).vertices.empty());
    for (std::size_t i = 1; i < m.parts.size(); ++i)
        EXPECT_GT(buildPartMesh(m.parts[i].shape, m.parts[i].params).triangleCount(), 0u) << m.parts[i].name;
    Bounds box = computeBounds(buildPartMesh(m.parts[1].shape, m.parts[1].params));
    // Cubes are centred on the origin, so size (1, 2, 3) reaches half of each: (0.5, 1, 1.5).
    // These halves are exact in floating point, so no tolerance is needed.
    EXPECT_EQ(box.max, glm::vec3(0.5f, 1.0f, 1.5f));
    Bounds capsule = computeBounds(buildPartMesh(m.parts[3].shape, m.parts[3].params));
    EXPECT_NEAR(capsule.max.y, 1.0f, 1e-5f);  // default capsule is 2 tall
}

}  // namespace
}  // namespace cr
