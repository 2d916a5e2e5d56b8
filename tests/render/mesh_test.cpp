/*
 * Checks generated meshes by their geometry instead of by stored vertex lists. Solid shapes come
 * from a table and must be closed, wound outward and of the expected volume; flat shapes must face
 * one way and have the right area. The helpers isClosed and signedVolume are shared with the later
 * tests, which use them to show that welding, mirroring and appending leave a sound surface.
 */
#include "engine/render/mesh_data.h"
#include "engine/render/primitives.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace cr {
namespace {

using Key = std::tuple<long, long, long>;

// Rounds a position to a grid of 0.0001, so copies of a corner that differ by float noise get the
// same key. Rounding to nearest matters around zero: 0.00001 and -0.00001 both become 0.
Key weld(const glm::vec3& p) {
    return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

// Closed and consistently wound: after welding equal positions, every directed edge appears
// exactly once and its reverse exactly once.
::testing::AssertionResult isClosed(const MeshData& m) {
    // Numbers the distinct positions from 0 in the order they are met. Corners are often stored
    // several times with different normals, so comparing raw indices would report open edges on a
    // closed shape.
    std::map<Key, int> ids;
    auto id = [&](std::uint32_t v) {
        auto k = weld(m.vertices[v].position);
        auto it = ids.find(k);
        if (it != ids.end()) return it->second;
        int n = static_cast<int>(ids.size());
        ids.emplace(k, n);
        return n;
    };
    // Edges are keyed by direction. Triangle 0, 1, 2 adds 0-1, 1-2 and 2-0, and its neighbour
    // across the first edge must add 1-0. If that neighbour were wound the other way, 0-1 would be
    // counted twice.
    std::map<std::pair<int, int>, int> edges;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        int a = id(m.indices[t]), b = id(m.indices[t + 1]), c = id(m.indices[t + 2]);
        edges[{a, b}]++;
        edges[{b, c}]++;
        edges[{c, a}]++;
    }
    for (const auto& [e, n] : edges) {
        if (n != 1) return ::testing::AssertionFailure() << "edge used " << n << " times in one direction";
        // Uses find because the index operator would insert missing edges into the map while it is
        // being walked.
        auto back = edges.find({e.second, e.first});
        if (back == edges.end() || back->second != 1)
            return ::testing::AssertionFailure() << "open edge " << e.first << "-" << e.second;
    }
    return ::testing::AssertionSuccess();
}

// Volume by the divergence theorem: positive when faces wind outward.
double signedVolume(const MeshData& m) {
    double v = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        glm::dvec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                   c = m.vertices[m.indices[t + 2]].position;
        // Each triangle forms a tetrahedron with the origin, and the parts outside the solid
        // cancel, which holds only for a closed mesh. For the unit cube each of the 12 triangles
        // gives 1/12, so the sum is 1.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// One solid shape for the table. A volume of 0 means that no exact value is given, and only the
// sign of the volume is checked.
struct ClosedCase {
    std::string name;
    std::function<MeshData()> make;
    double volume;     // exact solid volume
    double tolerance;  // relative: faceted shapes are a little smaller than the smooth solid
};

constexpr double kPi = 3.14159265358979323846;

// The capsule's second argument is its whole height: radius 0.5 and height 2 leave a cylinder 1
// long between the caps, and height 1 leaves a plain ball. The vase repeats a profile point, which
// must not produce triangles without area. The square outline listed clockwise must still come out
// facing outward.
std::vector<ClosedCase> closedCases() {
    return {
        {"cube", [] { return makeCube(); }, 1.0, 1e-6},
        {"box", [] { return makeCube({2, 3, 0.5f}); }, 3.0, 1e-6},
        {"sphere_flat", [] { return makeSphere(0.5f, 12, 8, true); }, 4.0 / 3 * kPi * 0.125, 0.12},
        {"sphere_smooth", [] { return makeSphere(1.0f, 32, 16, false); }, 4.0 / 3 * kPi, 0.03},
        {"capsule", [] { return makeCapsule(0.5f, 2.0f, 24, 8, true); },
         kPi * 0.25 * 1.0 + 4.0 / 3 * kPi * 0.125, 0.04},
        {"capsule_ball", [] { return makeCapsule(0.5f, 1.0f, 24, 8, false); }, 4.0 / 3 * kPi * 0.125, 0.04},
        {"cylinder", [] { return makeCylinder(0.5f, 2.0f, 48, true); }, kPi * 0.25 * 2.0, 0.01},
        {"cone", [] { return makeCone(0.5f, 1.0f, 48, false); }, kPi * 0.25 / 3.0, 0.01},
        {"lathe_vase", [] { return makeLathe({{0, 1}, {0.3f, 1}, {0.3f, 1}, {0.5f, 0}, {0.3f, -1}, {0, -1}}, 64, true); },
         0.0, 0.0},
        {"extrusion_l", [] { return makeExtrusion({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0.5f); }, 1.5, 1e-6},
        {"extrusion_clockwise", [] { return makeExtrusion({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 2.0f); }, 2.0, 1e-6},
    };
}

class ClosedMeshTest : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedMeshTest, IsWatertightWithOutwardUnitNormals) {
    const ClosedCase& c = GetParam();
    MeshData m = c.make();
    // An empty mesh would pass isClosed, as it has no edge to fail on, so it is ruled out first.
    ASSERT_GT(m.triangleCount(), 0u);
    EXPECT_TRUE(isClosed(m));
    double vol = signedVolume(m);
    EXPECT_GT(vol, 0.0) << "faces wind inward";
    if (c.volume > 0) {
        EXPECT_NEAR(vol, c.volume, c.volume * c.tolerance);
    }
    Bounds b = computeBounds(m);
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vertex& a = m.vertices[m.indices[t]];
        const Vertex& bb = m.vertices[m.indices[t + 1]];
        const Vertex& cc = m.vertices[m.indices[t + 2]];
        // Left unnormalised: its length is twice the triangle's area, which exposes degenerate
        // triangles, and the normal test below needs only the sign.
        glm::vec3 face = glm::cross(bb.position - a.position, cc.position - a.position);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle";
        for (const Vertex* v : {&a, &bb, &cc}) {
            EXPECT_NEAR(glm::length(v->normal), 1.0f, 1e-4f);
            // The stored normal agrees with the winding (same side of the face).
            EXPECT_GT(glm::dot(v->normal, face), 0.0f);
        }
    }
    for (const Vertex& v : m.vertices) EXPECT_LE(glm::length(v.position - b.centre), b.radius + 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Primitives, ClosedMeshTest, ::testing::ValuesIn(closedCases()),
                         [](const auto& info) { return info.param.name; });

TEST(MeshTest, FlatShadedSphereHasOneNormalPerFace) {
    MeshData m = makeSphere(0.5f, 8, 6, true);
    // As many vertices as indices means no corner is shared between triangles, so each can carry
    // its face's own normal.
    ASSERT_EQ(m.vertices.size(), m.indices.size());
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        EXPECT_EQ(m.vertices[t].normal, m.vertices[t + 1].normal);
        EXPECT_EQ(m.vertices[t].normal, m.vertices[t + 2].normal);
    }
}

TEST(MeshTest, SmoothSphereNormalsPointFromTheCentre) {
    MeshData m = makeSphere(2.0f, 10, 6, false);
    for (const Vertex& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.position), 2.0f, 1e-5f);
        EXPECT_LT(glm::length(v.normal - glm::normalize(v.position)), 1e-4f);
    }
}

TEST(MeshTest, CubeCountsAndBounds) {
    MeshData m = makeCube();
    // Six faces with four corners each: a cube corner needs a separate vertex for each of its
    // three normals.
    EXPECT_EQ(m.vertices.size(), 24u);
    EXPECT_EQ(m.triangleCount(), 12u);
    Bounds b = computeBounds(m);
    EXPECT_EQ(b.min, glm::vec3(-0.5f));
    EXPECT_EQ(b.max, glm::vec3(0.5f));
    EXPECT_FLOAT_EQ(b.radius, std::sqrt(3.0f) * 0.5f);
}

struct OpenCase {
    std::string name;
    std::function<MeshData()> make;
    glm::vec3 normal;
    float area;
};

class OpenMeshTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenMeshTest, FacesOneWayWithTheRightArea) {
    const OpenCase& c = GetParam();
    MeshData m = c.make();
    float area = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        glm::vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                  d = m.vertices[m.indices[t + 2]].position;
        glm::vec3 face = glm::cross(b - a, d - a);
        area += glm::length(face) * 0.5f;
        // The cosine limit of 0.999 allows about 2.6 degrees between the winding's normal and the
        // expected one.
        EXPECT_GT(glm::dot(glm::normalize(face), c.normal), 0.999f);
    }
    for (const Vertex& v : m.vertices) EXPECT_EQ(v.normal, c.normal);
    EXPECT_NEAR(area, c.area, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, OpenMeshTest,
    ::testing::Values(OpenCase{"plane", [] { return makePlane(10, 4, 3); }, {0, 1, 0}, 40.0f},
                      OpenCase{"quad", [] { return makeQuad(2, 3); }, {0, 0, -1}, 6.0f}),
    [](const auto& info) { return info.param.name; });

TEST(MeshTest, WeldingAFacetedMeshKeepsItsSurface) {
    for (const MeshData& flat : {makeSphere(0.5f, 8, 6, true), makeCylinder(0.5f, 1, 6, true)}) {
        ASSERT_TRUE(isFaceted(flat));
        MeshData welded = weldFaceted(flat);
        EXPECT_FALSE(isFaceted(welded));  // corners now carry averaged normals
        EXPECT_LT(welded.vertices.size() * 2, flat.vertices.size());
        EXPECT_EQ(welded.indices.size(), flat.indices.size());
        EXPECT_TRUE(isClosed(welded));
        EXPECT_NEAR(signedVolume(welded), signedVolume(flat), 1e-6);
        for (const Vertex& v : welded.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
    }
    EXPECT_FALSE(isFaceted(makeSphere(0.5f, 8, 6, false)));
    // The cube counts as faceted even though the two triangles of a side share vertices, 24
    // vertices for 36 indices.
    EXPECT_TRUE(isFaceted(makeCube()));
    EXPECT_TRUE(isClosed(weldFaceted(makeCube())));
    // Welding gives back the smooth grid, less the one copy of each pole no triangle uses.
    EXPECT_EQ(weldFaceted(flatShaded(makeSphere(1, 8, 6, false))).vertices.size(),
              makeSphere(1, 8, 6, false).vertices.size() - 2);
}

TEST(MeshTest, MirroringTransformKeepsFacesOutward) {
    MeshData m = makeCube();
    // A negative scale on one axis turns the winding inside out unless the triangles are flipped
    // as well. The unit cube stretched to 2 must measure +2; without the flip it would be -2.
    transformMesh(m, glm::scale(glm::mat4(1), glm::vec3(-2, 1, 1)));
    EXPECT_TRUE(isClosed(m));
    EXPECT_NEAR(signedVolume(m), 2.0, 1e-5);
    for (const Vertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
}

TEST(MeshTest, AppendOffsetsIndices) {
    MeshData a = makeCube();
    MeshData b = makeCube();
    // Moved by 3, the second cube ends at x = 3.5 and does not touch the first, so the volumes
    // simply add up to 2.
    transformMesh(b, glm::translate(glm::mat4(1), glm::vec3(3, 0, 0)));
    appendMesh(a, b);
    EXPECT_EQ(a.vertices.size(), 48u);
    EXPECT_EQ(a.triangleCount(), 24u);
    EXPECT_NEAR(signedVolume(a), 2.0, 1e-5);
    EXPECT_EQ(computeBounds(a).max.x, 3.5f);
}

}  // namespace
}  // namespace cr
