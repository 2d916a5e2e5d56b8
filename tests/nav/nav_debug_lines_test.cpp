/*
 * Bakes a tiled ground with a box-shaped hole, turns the mesh into debug lines and checks that no
 * edge is drawn twice, that lines stay on the walkable area, and that the hole gets an outline in
 * the outer colour.
 */
#include "engine/nav/backend/nav_debug_lines.h"
#include "tests/nav/nav_fixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace cr {

TEST(NavDebugLines, EveryEdgeOnceWithOuterEdgesAroundTheHole) {
    NavBakeParams tiled = navtest::testParams();
    tiled.tileSize = 32;  // several tiles, so edges across tiles are covered too
    auto mesh = navtest::bake(navtest::groundWithBox(10, 0, 0, 2, 2), tiled);
    ASSERT_NE(mesh, nullptr);
    NavDebugStyle style;
    const auto lines = navMeshDebugLines(*mesh, style);
    ASSERT_FALSE(lines.empty());

    using Key = std::tuple<int, int, int, int>;
    // Identifies an edge by its ends on x and z, rounded to hundredths, whichever way it runs:
    // from (1, 2) to (3, 2) and back both give (100, 200, 300, 200), the smaller ordering.
    auto key = [](const glm::vec3& a, const glm::vec3& b) {
        Key ka{int(std::lround(a.x * 100)), int(std::lround(a.z * 100)), int(std::lround(b.x * 100)),
               int(std::lround(b.z * 100))};
        Key kb{std::get<2>(ka), std::get<3>(ka), std::get<0>(ka), std::get<1>(ka)};
        return std::min(ka, kb);
    };
    std::set<Key> seen;
    int outer = 0, outerNearBox = 0;
    for (const auto& l : lines) {
        EXPECT_TRUE(seen.insert(key(l.start, l.end)).second) << "edge drawn twice";
        for (const glm::vec3& p : {l.start, l.end}) {
            EXPECT_NEAR(p.y, style.lift, 0.15f);
            // Ground half extent 10 less the 0.4 agent radius, plus 0.01 for rounding.
            EXPECT_LE(std::abs(p.x), 9.61f);
            EXPECT_LE(std::abs(p.z), 9.61f);
            EXPECT_FALSE(std::abs(p.x) < 2.2f && std::abs(p.z) < 2.2f) << "line inside the box";
        }
        if (l.colour == style.outerEdge) {
            ++outer;
            const glm::vec3 mid = (l.start + l.end) * 0.5f;
            // The rim of the ground lies beyond 9 units, so an outer edge centred this close can
            // only belong to the hole.
            if (std::abs(mid.x) < 3 && std::abs(mid.z) < 3) ++outerNearBox;
        } else {
            EXPECT_EQ(l.colour, style.innerEdge);
        }
    }
    EXPECT_GT(outer, 4);
    EXPECT_GE(outerNearBox, 4);  // the hole left by the box has its own outline
}

}  // namespace cr
