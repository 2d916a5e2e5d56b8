#include "engine/anim/curve.h"
#include "engine/anim/euler.h"
#include "tests/anim/anim_test_util.h"

#include <gtest/gtest.h>

namespace cr::anim {
namespace {

using test::line;

struct CurveCase {
    float time;
    float linear;
    float smooth;
};

// Keys 0 at 0 s, 1 at 1 s, 0.5 at 3 s. Smooth with flat end tangents; the tangent at 1 s is 0
// because the curve turns there.
TEST(AnimCurve, ValuesAtAndBetweenKeys) {
    Curve lin = line({{0, 0}, {1, 1}, {3, 0.5f}});
    Curve smo = line({{0, 0}, {1, 1}, {3, 0.5f}}, Interp::Smooth);
    const CurveCase cases[] = {
        {-1.0f, 0.0f, 0.0f},      // before the first key: holds it
        {0.0f, 0.0f, 0.0f},       // at a key
        {0.25f, 0.25f, 0.15625f}, // smooth: 3s^2 - 2s^3 at s = 0.25
        {0.5f, 0.5f, 0.5f},       // both curves meet half-way on a symmetric segment
        {0.75f, 0.75f, 0.84375f},
        {1.0f, 1.0f, 1.0f},
        {2.0f, 0.75f, 0.75f},
        {2.5f, 0.625f, 0.5f + 0.5f * 0.15625f},
        {3.0f, 0.5f, 0.5f},
        {10.0f, 0.5f, 0.5f},  // after the last key: holds it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(lin.evaluate(c.time).x, c.linear, 1e-6f);
        EXPECT_NEAR(smo.evaluate(c.time).x, c.smooth, 1e-6f);
    }
}

TEST(AnimCurve, SmoothNeverOvershootsItsKeys) {
    // A rise that nearly stalls between 1 s and 2 s: a plain spline would bulge past 1.1 and dip.
    Curve c = line({{0, 0}, {1, 1}, {2, 1.1f}, {3, 3}, {4, 3}, {5, 0}}, Interp::Smooth);
    const auto& keys = c.keys();
    for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
        float lo = std::min(keys[k].value.x, keys[k + 1].value.x);
        float hi = std::max(keys[k].value.x, keys[k + 1].value.x);
        float prev = keys[k].value.x;
        bool rising = keys[k + 1].value.x >= keys[k].value.x;
        for (int i = 0; i <= 100; ++i) {
            float t = keys[k].time + (keys[k + 1].time - keys[k].time) * float(i) / 100.0f;
            float v = c.evaluate(t).x;
            ASSERT_GE(v, lo - 1e-5f) << "t=" << t;
            ASSERT_LE(v, hi + 1e-5f) << "t=" << t;
            // Monotone within each segment.
            if (rising) ASSERT_GE(v, prev - 1e-5f) << "t=" << t;
            else ASSERT_LE(v, prev + 1e-5f) << "t=" << t;
            prev = v;
        }
    }
    // The tangent at the 1 s key lies between the chords around it and is positive.
    EXPECT_GT(c.tangents()[1].x, 0.0f);
    EXPECT_LT(c.tangents()[1].x, 1.0f);
}

TEST(AnimCurve, InterpolationIsChosenPerKey) {
    // First segment smooth, second linear.
    Curve c(std::vector<Key>{{0, glm::vec3(0), Interp::Smooth}, {1, glm::vec3(1), Interp::Linear}, {2, glm::vec3(3)}});
    EXPECT_NE(c.evaluate(0.25f).x, 0.25f);
    EXPECT_NEAR(c.evaluate(1.5f).x, 2.0f, 1e-6f);
    EXPECT_NEAR(c.evaluate(1.5f).y, 2.0f, 1e-6f);
}

TEST(AnimCurve, EmptyAndSingleKeyCurves) {
    EXPECT_EQ(Curve().evaluate(1.0f), glm::vec3(0.0f));
    Curve one(std::vector<Key>{{0.5f, glm::vec3(1, 2, 3)}});
    test::expectVec(one.evaluate(0.0f), {1, 2, 3});
    test::expectVec(one.evaluate(9.0f), {1, 2, 3});
}

TEST(AnimEuler, AppliesZThenXThenY) {
    const glm::vec3 cases[] = {{0, 0, 0}, {90, 0, 0}, {0, 90, 0}, {0, 0, 90}, {30, 45, 60}, {-20, 200, 710}};
    for (const auto& d : cases) {
        glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
        glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
        glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
        test::expectRotation(eulerDegreesToQuat(d), qy * qx * qz);
    }
    // A positive yaw turns +Z toward +X.
    test::expectVec(eulerDegreesToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // Roll comes first: a 90 degree roll takes +X to +Y, then a 90 degree pitch takes +Y to +Z.
    test::expectVec(eulerDegreesToQuat({90, 0, 90}) * glm::vec3(1, 0, 0), {0, 0, 1});
}

}  // namespace
}  // namespace cr::anim
