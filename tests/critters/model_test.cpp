/*
 * Loads the generated animal models and checks their structure, rest pose and shape: one root,
 * legs that turn about their hips, feet at y = 0, a face towards +Z, fitting sizes and outlines
 * that differ. Parts are looked up by path, restPoses supplies the pose, computePartMatrices turns
 * it into world matrices, and the bounds functions measure the result. The models come from the
 * generated asset directory, which must be filled before these tests run.
 */
#include "tests/critters/roster_table.h"
#include "tools/critters/critter_parts.h"
#include "tools/critters/viewer/model_bounds.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <map>

namespace cr::critters {
namespace {

using test::expectedRoster;
using test::loadGeneratedModel;

const ModelPart& part(const ModelDesc& m, const std::string& path) {
    const int i = m.findPart(path);
    // Throwing keeps -1 from turning into a huge index in the cast below; the test framework
    // reports the exception as a failure of the running test. The reference returned points into
    // m, so m must outlive it.
    if (i < 0) throw std::runtime_error(m.name + " has no part " + path);
    return m.parts[static_cast<std::size_t>(i)];
}

glm::vec3 restWorld(const ModelDesc& m, const std::string& path) {
    std::vector<glm::mat4> world;
    computePartMatrices(m, glm::mat4(1), restPoses(m), world);
    // Column 3 of a glm matrix is its translation, here the part's origin in model space because
    // the root matrix is the identity. The path must name a part of m, as the index is not
    // checked.
    return glm::vec3(world[static_cast<std::size_t>(m.findPart(path))][3]);
}

TEST(CritterModels, EveryModelParsesAndHasTheSharedParts) {
    for (const auto& a : expectedRoster()) {
        SCOPED_TRACE(a.id);
        const std::string text = test::readText(test::generatedPath(std::string("models/") + a.id + ".json"));
        ASSERT_NO_THROW(parseModel(text, a.id)) << a.id;
        const ModelDesc m = parseModel(text, a.id);
        EXPECT_EQ(m.name, a.id);
        for (const std::string& path : parts::kShared) EXPECT_GE(m.findPart(path), 0) << a.id << " lacks " << path;
        // Part 0 must be the body, which is why the parent check below starts at 1.
        EXPECT_EQ(m.parts.front().path, parts::kBody);
        // Exactly one root: everything hangs off the body, so a clip on it moves the whole animal.
        for (std::size_t i = 1; i < m.parts.size(); ++i) EXPECT_GE(m.parts[i].parent, 0) << m.parts[i].path;
    }
}

TEST(CritterModels, LegsHangFromHipPivotsOnTheBody) {
    for (const auto& a : expectedRoster()) {
        SCOPED_TRACE(a.id);
        const ModelDesc m = loadGeneratedModel(a.id);
        for (const std::string& leg : parts::kLegs) {
            const ModelPart& hip = part(m, leg);
            EXPECT_EQ(hip.parent, m.findPart(parts::kBody)) << leg;
            // Hip and lower joint have no shape of their own: they are pivots that carry the leg's
            // meshes. With no rest rotation on the hip, a pose's angles are the whole turn from
            // the parent's axes.
            EXPECT_EQ(hip.shape, PartShape::None) << leg;
            EXPECT_EQ(hip.rotationDegrees, glm::vec3(0)) << leg;
            EXPECT_EQ(part(m, leg + "/lower").shape, PartShape::None);
        }
    }
}

TEST(CritterModels, AHipTurnSwingsTheWholeLegAboutTheHip) {
    for (const auto& a : expectedRoster()) {
        SCOPED_TRACE(a.id);
        const ModelDesc m = loadGeneratedModel(a.id);
        const ModelMeasure measure(m);
        for (const std::string& leg : parts::kLegs) {
            const glm::vec3 hip = restWorld(m, leg);
            const float length = hip.y;  // the foot is on the ground in the rest pose
            std::vector<PartPose> poses = restPoses(m);
            // 90 degrees of pitch swings the leg straight back: level with the hip, behind it.
            poses[static_cast<std::size_t>(m.findPart(leg))].rotation = eulerDegreesToQuat({90, 0, 0});
            // A leg hangs along -Y, and 90 degrees of pitch takes -Y to -Z. With a hip 0.8 high,
            // the box must reach more than 0.72 behind the hip and have its centre within 0.2 of
            // the hip's height. Parts that failed to follow the hip would stay near the ground and
            // pull the centre down.
            const Box swung = measure.partBounds(poses, leg);
            EXPECT_LT(swung.min.z, hip.z - 0.9f * length) << leg;
            EXPECT_NEAR(swung.centre().y, hip.y, 0.25f * length) << leg;
        }
    }
}

TEST(CritterModels, EveryFootStandsOnTheGround) {
    for (const auto& a : expectedRoster()) {
        SCOPED_TRACE(a.id);
        const ModelDesc m = loadGeneratedModel(a.id);
        const auto rest = restPoses(m);
        // The whole model is measured first, so no part may dip below the ground; the check per
        // leg then shows that all the feet touch it, not just the lowest one.
        EXPECT_NEAR(posedBounds(m, rest).min.y, 0.0f, 1e-4f);
        for (const std::string& leg : parts::kLegs) EXPECT_NEAR(partBounds(m, rest, leg).min.y, 0.0f, 1e-4f) << leg;
    }
}

TEST(CritterModels, FaceForwardAlongPlusZ) {
    for (const auto& a : expectedRoster()) {
        SCOPED_TRACE(a.id);
        const ModelDesc m = loadGeneratedModel(a.id);
        const auto rest = restPoses(m);
        const Box torso = partBounds(m, rest, parts::kTorso);
        EXPECT_GT(partBounds(m, rest, parts::kSnout).max.z, torso.max.z);
        EXPECT_GT(restWorld(m, parts::kHead).z, torso.centre().z);
        EXPECT_LT(restWorld(m, parts::kTail).z, torso.centre().z);
        // These checks fix the order of kLegs: entry 0 lies ahead of entry 2, entry 0 is on the
        // left and entry 1 on the right.
        EXPECT_GT(restWorld(m, parts::kLegs[0]).z, restWorld(m, parts::kLegs[2]).z);
        // Left is -X.
        EXPECT_LT(restWorld(m, parts::kLegs[0]).x, 0.0f);
        EXPECT_GT(restWorld(m, parts::kLegs[1]).x, 0.0f);
        EXPECT_LT(restWorld(m, parts::kEyeLeft).x, 0.0f);
    }
}

std::map<std::string, Box> restBoxes() {
    std::map<std::string, Box> out;
    for (const auto& a : expectedRoster()) {
        const ModelDesc m = loadGeneratedModel(a.id);
        out[a.id] = posedBounds(m, restPoses(m));
    }
    return out;
}

TEST(CritterModels, HeightsSuitTheAnimals) {
    const auto boxes = restBoxes();
    for (const auto& [id, box] : boxes) {
        EXPECT_GE(box.size().y, 1.15f) << id;
        EXPECT_LE(box.size().y, 2.55f) << id;
    }
    for (const char* big : {"horse", "elephant"})
        for (const char* small : {"rabbit", "fox"}) EXPECT_GT(boxes.at(big).size().y, boxes.at(small).size().y + 0.5f);
    EXPECT_GT(boxes.at("elephant").size().x, boxes.at("bear").size().x);
    EXPECT_LT(boxes.at("rabbit").size().z, boxes.at("fox").size().z);
}

// Side view (z, y) of the rest pose on a grid stretched over the model's own box, so it compares
// shapes whatever the sizes.
constexpr int kGrid = 24;
using Silhouette = std::array<bool, kGrid * kGrid>;

// Marks the grid cells whose centre is covered by some triangle of some part. Dropping x flattens
// the model, so left and right legs fall onto the same outline.
Silhouette sideSilhouette(const ModelDesc& m) {
    const auto rest = restPoses(m);
    const Box box = posedBounds(m, rest);
    std::vector<glm::mat4> world;
    computePartMatrices(m, glm::mat4(1), rest, world);
    Silhouette grid{};
    for (std::size_t i = 0; i < m.parts.size(); ++i) {
        const MeshData mesh = buildPartMesh(m.parts[i].shape, m.parts[i].params);
        // The mesh scale is applied on top of the world matrix for this part's mesh alone, so it
        // does not reach child parts.
        const glm::mat4 to = world[i] * glm::scale(glm::mat4(1), m.parts[i].meshScale);
        auto flat = [&](std::uint32_t v) {
            const glm::vec3 p(to * glm::vec4(mesh.vertices[v].position, 1));
            // Maps the box to 0..24 on both axes: with z from -1 to 1, a point at z = 0.5 lands at
            // 0.75 * 24 = 18.
            return glm::vec2((p.z - box.min.z) / box.size().z, (p.y - box.min.y) / box.size().y) * float(kGrid);
        };
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const glm::vec2 a = flat(mesh.indices[t]), b = flat(mesh.indices[t + 1]), c = flat(mesh.indices[t + 2]);
            auto side = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) {
                // Twice the signed area of the triangle p, q, r; the sign tells on which side of
                // the line from p to q the point r lies.
                return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
            };
            if (std::abs(side(a, b, c)) < 1e-6f) continue;  // seen edge-on: covers nothing
            for (int y = 0; y < kGrid; ++y) {
                for (int x = 0; x < kGrid; ++x) {
                    const glm::vec2 cell(x + 0.5f, y + 0.5f);
                    const float d1 = side(a, b, cell), d2 = side(b, c, cell), d3 = side(c, a, cell);
                    // A centre is inside when the three signs do not disagree. Both windings are
                    // accepted, because triangles on the far side of the model appear reversed in
                    // this view, and a zero, meaning on an edge, counts as inside.
                    const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
                    if (!(neg && pos)) grid[static_cast<std::size_t>(y * kGrid + x)] = true;
                }
            }
        }
    }
    return grid;
}

TEST(CritterModels, TheEightSilhouettesDiffer) {
    std::map<std::string, Silhouette> shapes;
    const auto boxes = restBoxes();
    for (const auto& a : expectedRoster()) shapes[a.id] = sideSilhouette(loadGeneratedModel(a.id));
    for (auto i = boxes.begin(); i != boxes.end(); ++i) {
        // Starting after i compares each pair once and no animal with itself: eight animals give
        // 28 pairs.
        for (auto j = std::next(i); j != boxes.end(); ++j) {
            // Dividing by the length removes overall size: a box of 0.6 by 1.6 by 2 becomes 0.3 by
            // 0.8 by 1, so a scaled copy of another animal would fail.
            const glm::vec3 p = i->second.size() / i->second.size().z, q = j->second.size() / j->second.size().z;
            // Box proportions (height and width against length) tell every pair apart...
            EXPECT_GT(std::max(std::abs(p.y - q.y), std::abs(p.x - q.x)), 0.05f) << i->first << " and " << j->first;
            // ...and so do the side-view outlines, each stretched to its own box.
            const Silhouette& s = shapes[i->first];
            const Silhouette& t = shapes[j->first];
            int both = 0, either = 0;
            for (std::size_t k = 0; k < s.size(); ++k) {
                both += s[k] && t[k];
                either += s[k] || t[k];
            }
            // Shared cells over cells covered by either: 200 shared out of 250 gives 0.8 and
            // passes, while identical outlines give 1.
            EXPECT_LT(static_cast<float>(both) / static_cast<float>(either), 0.85f) << i->first << " and " << j->first;
        }
    }
}

}  // namespace
}  // namespace cr::critters
