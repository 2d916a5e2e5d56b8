// The course's geometry: the centreline's distances and sides, the ground the things stand on, the
// path bed smooth and walkable.
#include "course_test_data.h"
#include "tools/course/ground_grid.h"
#include "tools/course/rng.h"
#include "tools/course/smooth_path.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cr::course;
using cr::Vec2;
using cr::Vec3;

namespace {

TEST(SmoothPath, AStraightLineIsMeasuredExactlyAndKnowsItsSides) {
    const SmoothPath p = SmoothPath::through({{0, 0}, {0, 50}, {0, 100}}, 1);
    EXPECT_NEAR(p.length(), 100, 1e-3);
    EXPECT_NEAR(p.at(37.5f).y, 37.5f, 1e-3);
    EXPECT_NEAR(p.yawDegrees(10), 0, 1e-3) << "along +Z is yaw 0";
    const Vec2 r = p.right(10);
    EXPECT_NEAR(r.x, 1, 1e-5) << "+X is on the right of +Z";
    auto n = p.nearest({3, 20}, 10);
    ASSERT_TRUE(n);
    EXPECT_NEAR(n->s, 20, 1e-3);
    EXPECT_NEAR(n->lateral, 3, 1e-4);
    EXPECT_NEAR(p.nearest({-2, 70}, 10)->lateral, -2, 1e-4);
    EXPECT_FALSE(p.nearest({30, 50}, 10).has_value());
    EXPECT_NEAR(p.nearestAnywhere({30, 50}).distance, 30, 1e-3);
}

TEST(SmoothPath, TurningsHaveTheirYawAndCurvatureSign) {
    // A quarter circle of radius 40 turning from +Z to +X: a right turn.
    std::vector<Vec2> pts;
    for (int i = 0; i <= 9; ++i) {
        const float a = 1.5707963f * static_cast<float>(i) / 9;
        pts.push_back({40 - 40 * std::cos(a), 40 * std::sin(a)});
    }
    const SmoothPath p = SmoothPath::through(pts, 0.5f);
    EXPECT_NEAR(p.length(), 40 * 1.5707963f, 0.3f);
    EXPECT_NEAR(p.yawDegrees(p.length() / 2), 45, 1);
    EXPECT_NEAR(p.curvature(p.length() / 2), 1.0f / 40, 0.002f);
    // The centre of the turn is on the right.
    EXPECT_GT(p.nearestAnywhere({40, 0}).lateral, 0);
}

TEST(GroundGrid, HeightsLieOnTheMeshTriangles) {
    const GroundGrid g({-10, -10}, {10, 10}, 2.5f, [](Vec2 p) { return std::sin(p.x * 0.7f) + 0.3f * p.y; });
    const cr::TriangleMesh mesh = g.mesh();
    EXPECT_TRUE(mesh.validate().empty());
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) EXPECT_GT(mesh.faceNormal(t).y, 0) << "every triangle faces up";
    // At each triangle's centre the grid's height is the triangle's own.
    for (std::size_t t = 0; t < mesh.triangleCount(); t += 7) {
        const Vec3 c = (mesh.corner(t, 0) + mesh.corner(t, 1) + mesh.corner(t, 2)) / 3.0f;
        EXPECT_NEAR(g.heightAt({c.x, c.z}), c.y, 1e-4);
    }
}

TEST(CourseGround, ThePathBedIsLevelAcrossAndGentleAlong) {
    const CourseModel& m = coursetest::shippedModel();
    const CourseLine& line = *m.line;
    const float grade = coursetest::shippedData().path.maxGrade;
    const float ford = *m.layout.fordS;
    float worst = 0;
    for (float s = 2; s < line.centre().length() - 2; s += 1) {
        // Away from the dips cut on purpose (the ford and the ditches) ...
        bool dip = std::fabs(s - ford) < 25;
        for (const JumpSpot& j : m.layout.jumps) dip = dip || (j.kind == "ditch" && std::fabs(s - j.s) < 6);
        if (dip) continue;
        // ... level across the dirt (on the ground grid's own triangles, as the animals feel them)
        const float mid = m.ground->heightAt(line.centre().at(s));
        const float hw = line.halfWidth(s) - 0.5f;
        EXPECT_NEAR(m.ground->heightAt(line.centre().offset(s, -hw)), mid, 0.12f) << "s = " << s;
        EXPECT_NEAR(m.ground->heightAt(line.centre().offset(s, hw)), mid, 0.12f) << "s = " << s;
        // ... and gentle along it.
        worst = std::max(worst, std::fabs(m.terrain->pathHeight(s + 1) - m.terrain->pathHeight(s)));
    }
    EXPECT_LE(worst, grade + 1e-3f);
}

TEST(CourseGround, DitchesDipTheBedAndWaterLiesAboveTheFord) {
    const CourseModel& m = coursetest::shippedModel();
    int ditches = 0;
    for (const JumpSpot& j : m.layout.jumps) {
        if (j.kind != "ditch") continue;
        ++ditches;
        const float before = m.terrain->pathHeight(j.s - 6), bottom = m.terrain->pathHeight(j.s);
        EXPECT_LT(bottom, before - 0.6f);
    }
    EXPECT_EQ(ditches, 1);
    const float level = coursetest::shippedData().terrain.waterLevel;
    EXPECT_LT(m.ground->heightAt(m.line->centre().at(*m.layout.fordS)), level);
}

TEST(CourseRng, TheSameSeedGivesTheSameNumbers) {
    Rng a(42), b(42), c(43);
    for (int i = 0; i < 100; ++i) {
        const float x = a.unit();
        EXPECT_EQ(x, b.unit());
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 1);
    }
    EXPECT_NE(Rng(42).next(), c.next());
    EXPECT_EQ(Rng(7).next(), 0x63CBE1E459320DD7ull) << "splitmix64's value for seed 7 must never change";
}

}  // namespace
