/*
 * Queries one baked mesh, a ground of half extent 10 with a box of half extent 2 in the middle,
 * for nearest points, radius samples, raycasts and paths. With the agent radius kept clear, the
 * hole reaches 2.4 from the centre and the outer rim ends at 9.4; most expected values derive from
 * these two numbers.
 */
#include "engine/nav/backend/nav_query.h"
#include "tests/nav/nav_fixtures.h"

#include <gtest/gtest.h>

namespace cr {

namespace {

class NavQueryTest : public ::testing::Test {
protected:
    // Baked anew for each test. A member initialiser cannot abort a test, so each one asserts that
    // the mesh is not null first.
    std::shared_ptr<NavMesh> mesh = navtest::bake(navtest::groundWithBox(10, 0, 0, 2, 2));
};

}  // namespace

TEST_F(NavQueryTest, NearestPointDropsOntoTheFloor) {
    ASSERT_NE(mesh, nullptr);
    NavQuery q(mesh);
    auto p = q.nearestPoint({6, 1.5f, -5});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 6, 1e-4f);
    EXPECT_NEAR(p->y, 0, 1e-4f);
    EXPECT_NEAR(p->z, -5, 1e-4f);
    EXPECT_FALSE(q.nearestPoint({6, 10, -5}));           // above the search box
    EXPECT_FALSE(q.nearestPoint({40, 0, 0}));            // beside the mesh
    EXPECT_TRUE(q.nearestPoint({6, 10, -5}, {1, 11, 1}));  // a taller box reaches it
}

TEST_F(NavQueryTest, SamplePositionHonoursTheRadius) {
    ASSERT_NE(mesh, nullptr);
    NavQuery q(mesh);
    struct Case { glm::vec3 point; float radius; bool found; };
    // The radius is a true distance, height included: from 1.5 above the floor, 1.0 finds nothing
    // and 1.6 does. A negative radius finds nothing even on the mesh.
    const Case cases[] = {
        {{5, 0.5f, 5}, 1.0f, true},
        {{5, 1.5f, 5}, 1.0f, false},
        {{5, 1.5f, 5}, 1.6f, true},
        {{10.0f, 0, 5}, 1.0f, true},   // the edge of the ground; the mesh ends 0.6 inside
        {{10.0f, 0, 5}, 0.5f, false},
        {{0, 0, 0}, 1.0f, false},      // inside the carved box
        {{5, 0, 5}, -1.0f, false},
    };
    for (const auto& c : cases) {
        auto p = q.samplePosition(c.point, c.radius);
        EXPECT_EQ(p.has_value(), c.found) << c.point.x << "," << c.point.y << "," << c.point.z;
        if (p) {
            EXPECT_LE(glm::distance(*p, c.point), c.radius + 1e-4f);
        }
    }
}

TEST_F(NavQueryTest, RaycastStopsAtTheBoxClearance) {
    ASSERT_NE(mesh, nullptr);
    NavQuery q(mesh);
    // The ray covers 16 units and stops at x = -2.4 after 5.6 of them, a fraction of 0.35. The
    // normal points back towards the start.
    auto blocked = q.raycast({-8, 0, 0}, {8, 0, 0});
    ASSERT_TRUE(blocked);
    EXPECT_TRUE(blocked->hit);
    EXPECT_NEAR(blocked->position.x, -2.4f, 0.15f);
    EXPECT_NEAR(blocked->normal.x, -1, 0.05f);
    EXPECT_NEAR(blocked->fraction, 5.6f / 16, 0.01f);
    auto clear = q.raycast({-8, 0, 6}, {8, 0, 6});
    ASSERT_TRUE(clear);
    EXPECT_FALSE(clear->hit);
    EXPECT_NEAR(clear->position.x, 8, 1e-3f);
    // A start off the mesh gives no result at all, which is different from a result without a hit.
    EXPECT_FALSE(q.raycast({40, 0, 0}, {0, 0, 0}));
}

TEST_F(NavQueryTest, PathGoesAroundTheBox) {
    ASSERT_NE(mesh, nullptr);
    NavQuery q(mesh);
    NavPath p = q.findPath({-8, 0, 0}, {8, 0, 0});
    ASSERT_TRUE(p.complete);
    // Start, end and at least one bend, since the straight line is blocked.
    ASSERT_GE(p.corners.size(), 3u);
    EXPECT_NEAR(p.corners.front().x, -8, 1e-3f);
    EXPECT_NEAR(p.corners.back().x, 8, 1e-3f);
    EXPECT_NEAR(p.length, 16.99f, 0.4f);
    for (const auto& c : p.corners) EXPECT_FALSE(std::abs(c.x) < 2 && std::abs(c.z) < 2);
}

TEST_F(NavQueryTest, PathToAnIslandIsPartial) {
    NavBakeInput in = navtest::flatGround(10);
    in.addGround({20, -2}, {24, 2}, 0);  // a separate patch
    auto twoParts = navtest::bake(in);
    ASSERT_NE(twoParts, nullptr);
    NavQuery q(twoParts);
    NavPath p = q.findPath({0, 0, 0}, {22, 0, 0});
    EXPECT_FALSE(p.complete);
    ASSERT_FALSE(p.corners.empty());
    // The path leads as near to the goal as the first patch allows, its rim at 10 - 0.6 = 9.4.
    EXPECT_NEAR(p.corners.back().x, 9.4f, 0.05f);
}

}  // namespace cr
