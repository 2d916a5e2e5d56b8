/*
 * Bakes small hand-made floors with bakeNavMesh and checks the mesh through its polygon count, its
 * tiles and NavQuery lookups. Rejected parameters or input must give a null mesh plus an error
 * text, while accepted input with nothing walkable must give a real mesh of zero polygons.
 * Geometry comes from the navtest helpers, and the positions expected near edges follow from cells
 * of 0.2 units and an agent radius of 0.4.
 */
#include "engine/nav/backend/nav_bake.h"
#include "engine/nav/backend/nav_query.h"
#include "engine/core/log.h"
#include "tests/nav/nav_fixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace cr {

// validate returns the error text, so an empty string means valid. The next test relies on this:
// it spoils one field of a default set and expects the failure to name that field.
TEST(NavBake, DefaultParamsAreValid) { EXPECT_EQ(validate(NavBakeParams{}), ""); }

TEST(NavBake, RejectsParamsOutOfLimitsWithoutBaking) {
    installLog(true);
    // The name is both the label and the text looked for in the error, so it must match the
    // field's spelling in the message.
    struct Case { const char* name; std::function<void(NavBakeParams&)> spoil; };
    const Case cases[] = {
        {"cellSize", [](NavBakeParams& p) { p.cellSize = 0; }},
        {"cellHeight", [](NavBakeParams& p) { p.cellHeight = -1; }},
        {"agentHeight", [](NavBakeParams& p) { p.agentHeight = 0.2f; }},
        {"agentRadius", [](NavBakeParams& p) { p.agentRadius = -0.1f; }},
        {"agentMaxClimb", [](NavBakeParams& p) { p.agentMaxClimb = 2; }},
        {"agentMaxSlope", [](NavBakeParams& p) { p.agentMaxSlope = 90; }},
        {"regionMinSize", [](NavBakeParams& p) { p.regionMinSize = -1; }},
        {"edgeMaxError", [](NavBakeParams& p) { p.edgeMaxError = 0; }},
        {"vertsPerPoly", [](NavBakeParams& p) { p.vertsPerPoly = 7; }},
        {"detailSampleDistance", [](NavBakeParams& p) { p.detailSampleDistance = 0.1f; }},
        {"tileSize", [](NavBakeParams& p) { p.tileSize = 8; }},
        {"threads", [](NavBakeParams& p) { p.threads = -2; }},
    };
    const NavBakeInput in = navtest::flatGround(5);
    for (const auto& c : cases) {
        NavBakeParams p;
        c.spoil(p);
        // Cleared for each case, or the message logged for an earlier one would satisfy the check
        // below.
        logCapture().clear();
        NavBakeResult r = bakeNavMesh(in, p);
        EXPECT_EQ(r.mesh, nullptr) << c.name;
        EXPECT_NE(r.error.find(c.name), std::string::npos) << r.error;
        EXPECT_TRUE(logCapture().contains("navmesh bake failed")) << c.name;
    }
}

TEST(NavBake, RejectsBrokenInput) {
    installLog(true);
    NavBakeInput outOfRange = navtest::flatGround(5);
    // The ground has 4 vertices, so index 99 points past them.
    outOfRange.indices[2] = 99;
    NavBakeInput missingFlag = navtest::flatGround(5);
    missingFlag.triangleWalkable.pop_back();
    NavBakeInput empty;
    struct Case { const char* what; const NavBakeInput* in; const char* needle; };
    const Case cases[] = {
        {"index", &outOfRange, "past the 4 vertices"},
        {"flags", &missingFlag, "walkable flags"},
        {"empty", &empty, "no triangles"},
    };
    for (const auto& c : cases) {
        NavBakeResult r = bakeNavMesh(*c.in, NavBakeParams{});
        EXPECT_EQ(r.mesh, nullptr) << c.what;
        EXPECT_NE(r.error.find(c.needle), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST(NavBake, FlatGroundIsWalkableUpToTheAgentRadiusFromItsEdge) {
    auto mesh = navtest::bake(navtest::flatGround(5));
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->polygonCount(), 0);
    NavQuery q(mesh);
    auto centre = q.nearestPoint({1, 0.5f, -2});
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 1, 1e-4f);
    EXPECT_NEAR(centre->y, 0, 1e-4f);
    EXPECT_NEAR(centre->z, -2, 1e-4f);
    // A drop-off edge loses its last cell as a ledge, then the 0.4 agent radius (2 cells of 0.2).
    auto edge = q.nearestPoint({5, 0, 0});
    ASSERT_TRUE(edge);
    EXPECT_NEAR(edge->x, 4.4f, 0.01f);
}

TEST(NavBake, SurfaceSitsAtTheFloorsHeight) {
    NavBakeInput in = navtest::flatGround(10);
    in.addGround({12, -4}, {20, 4}, 0.37f);  // a floor between voxel boundaries
    // A ramp rising 3 over 10 units of z, about 17 degrees: at z = 17 the floor is at 3 x 5 / 10 =
    // 1.5, at z = 20 at 2.4. Gaps of 2 units keep the three floors apart, so a lookup cannot land
    // on a neighbour.
    in.addTriangles({{-10, 0, 12}, {10, 0, 12}, {10, 3, 22}, {-10, 3, 22}}, {0, 2, 1, 0, 3, 2}, true);
    auto mesh = navtest::bake(in);
    ASSERT_NE(mesh, nullptr);
    NavQuery q(mesh);
    struct Case { glm::vec3 at; float floor; float tolerance; };
    const Case cases[] = {
        {{-3.3f, 0, 2.1f}, 0, 1e-4f},
        {{7.7f, 0, -6.2f}, 0, 1e-4f},
        {{15.3f, 0.37f, 1.1f}, 0.37f, 0.05f},              // within half a cell
        {{0.7f, 1.5f, 17}, 1.5f, 0.08f},                    // slope: half a cell plus the rise in a cell
        {{-4.1f, 2.4f, 20}, 2.4f, 0.08f},
    };
    for (const auto& c : cases) {
        // The search starts 0.3 above the expected floor, so the returned y has to come from the
        // mesh and not from the query point.
        auto p = q.nearestPoint(c.at + glm::vec3(0, 0.3f, 0), {0.5f, 1, 0.5f});
        ASSERT_TRUE(p) << c.at.x << "," << c.at.z;
        EXPECT_NEAR(p->y, c.floor, c.tolerance) << c.at.x << "," << c.at.z;
    }
}

TEST(NavBake, WindingOfTheFloorDoesNotMatter) {
    NavBakeInput flipped;
    // Order 0, 1, 2 turns the normals downwards; the ramp above uses 0, 2, 1 and faces up.
    flipped.addTriangles({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3}, true);
    auto a = navtest::bake(flipped);
    auto b = navtest::bake(navtest::flatGround(5));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->polygonCount(), b->polygonCount());
    EXPECT_GT(a->polygonCount(), 0);
}

TEST(NavBake, SteepAndNonWalkableSurfacesGiveNoFloor) {
    NavBakeInput steep;  // 60 degrees
    steep.addTriangles({{-5, 0, -5}, {5, 0, -5}, {5, 17.32f, 5}, {-5, 17.32f, 5}}, {0, 2, 1, 0, 3, 2}, true);
    NavBakeInput blocked;
    blocked.addTriangles({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2}, false);
    for (const NavBakeInput* in : {&steep, &blocked}) {
        auto mesh = navtest::bake(*in);
        // Nothing to walk on is a valid outcome, unlike input without triangles, which is an
        // error.
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->polygonCount(), 0);
    }
}

TEST(NavBake, ObstacleBoxCarvesItsFootprintWhileBareGeometryLeavesAnIsland) {
    NavBakeInput bare = navtest::flatGround(10);
    // glm::quat takes w first, so this is no rotation. The box spans heights 0 to 2, with its base
    // on the floor.
    bare.addBox({0, 1, 0}, {2, 1, 2}, glm::quat(1, 0, 0, 0), false);
    const NavBakeInput carved = navtest::groundWithBox(10, 0, 0, 2, 2);
    auto bareMesh = navtest::bake(bare);
    auto carvedMesh = navtest::bake(carved);
    ASSERT_NE(bareMesh, nullptr);
    ASSERT_NE(carvedMesh, nullptr);
    // Closed solid geometry leaves the floor inside it as an unreachable island...
    auto inside = NavQuery(bareMesh).nearestPoint({0, 0, 0});
    ASSERT_TRUE(inside);
    EXPECT_LT(glm::length(glm::vec2(inside->x, inside->z)), 0.1f);
    // ...which the carve volume removes, keeping the agent radius around the box.
    auto outside = NavQuery(carvedMesh).nearestPoint({0, 0, 0}, {4, 4, 4});
    ASSERT_TRUE(outside);
    EXPECT_GE(std::max(std::abs(outside->x), std::abs(outside->z)), 2.3f);
}

TEST(NavBake, TiledAndSingleTileBakesAgreeOnPaths) {
    const NavBakeInput in = navtest::groundWithBox(12, 0, 0, 2, 2);
    NavBakeParams single = navtest::testParams();
    single.tileSize = 0;
    NavBakeParams tiled = navtest::testParams();
    // 24 units of ground are 120 cells of 0.2; at 32 cells a tile that needs 4 tiles a side, hence
    // at least 16 below. Tile size 0 puts everything in one tile.
    tiled.tileSize = 32;
    auto a = navtest::bake(in, single);
    auto b = navtest::bake(in, tiled);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->tileCount(), 1);
    EXPECT_GE(b->tileCount(), 16);
    NavPath pa = NavQuery(a).findPath({-8, 0, 0}, {8, 0, 0});
    NavPath pb = NavQuery(b).findPath({-8, 0, 0}, {8, 0, 0});
    ASSERT_TRUE(pa.complete);
    ASSERT_TRUE(pb.complete);
    // Around the 4 x 4 box with 0.4 clearance: 2 x hypot(5.6, 2.4) + 4.8 = 16.99.
    EXPECT_NEAR(pa.length, 16.99f, 0.4f);
    EXPECT_NEAR(pb.length, pa.length, 0.3f);
}

TEST(NavBake, ThreadCountDoesNotChangeTheResult) {
    const NavBakeInput in = navtest::course(60, 20);
    NavBakeParams one = navtest::testParams();
    one.threads = 1;
    NavBakeParams four = navtest::testParams();
    four.threads = 4;
    auto a = navtest::bake(in, one);
    auto b = navtest::bake(in, four);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    auto ta = a->tiles(), tb = b->tiles();
    ASSERT_EQ(ta.size(), tb.size());
    // Tiles are compared by index, so their order as well as their bytes must not depend on which
    // thread finishes first.
    for (std::size_t i = 0; i < ta.size(); ++i) EXPECT_EQ(ta[i].bytes, tb[i].bytes) << i;
}

}  // namespace cr
