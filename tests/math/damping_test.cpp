// Smoothing toward a target: the critically damped spring against its closed form, the rate it
// carries from call to call, its speed limit, and the angle form's short way round.
#include "engine/math/smoothing.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cr;

namespace {

// Closed form of the critically damped spring toward a fixed goal at 0, from offset x0 and rate v0.
struct Closed {
    float x0, v0, omega;
    float x(float t) const { return (x0 + (v0 + omega * x0) * t) * std::exp(-omega * t); }
    float v(float t) const { return (v0 - omega * (v0 + omega * x0) * t) * std::exp(-omega * t); }
};

TEST(SmoothDamp, FollowsTheClosedFormAtAnyFrameRate) {
    struct Case { float x0, v0, smoothTime, dt; };
    const Case cases[] = {
        {10, 0, 0.5f, 1 / 60.0f}, {10, 0, 0.5f, 1 / 30.0f}, {10, 0, 0.5f, 1 / 144.0f},
        {-4, 0, 0.2f, 1 / 60.0f},  // from below
        {10, 6, 1.0f, 1 / 60.0f},  // moving away at first, then coming back
        {10, -8, 1.0f, 1 / 60.0f}, // already moving in, slower than it would pass the goal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << " " << c.v0 << " " << c.smoothTime << " " << c.dt);
        const Closed closed{c.x0, c.v0, 2 / c.smoothTime};
        float x = c.x0, v = c.v0;
        const int steps = static_cast<int>(std::round(2.0f / c.dt));
        for (int i = 1; i <= steps; ++i) {
            x = smoothDamp(x, 0, v, c.smoothTime, kNoSpeedLimit, c.dt);
            const float t = static_cast<float>(i) * c.dt;
            ASSERT_NEAR(x, closed.x(t), 1e-4f * std::abs(c.x0) + 1e-5f) << "step " << i;
            ASSERT_NEAR(v, closed.v(t), 1e-3f * (std::abs(c.x0) + std::abs(c.v0))) << "step " << i;
        }
    }
}

TEST(SmoothDamp, CarriesItsRateAndTrailsAMovingTargetBySpeedTimesSmoothTime) {
    // A target sliding at u: the spring settles u × smoothTime behind it, moving at u (less half a
    // frame's slide, since each call holds the target where it is that frame). Dropping the rate
    // between calls would make it lag further and jerk.
    const float u = 3, smoothTime = 0.4f, dt = 1 / 60.0f;
    float x = 0, v = 0, target = 0;
    for (int i = 0; i < 600; ++i) {
        target += u * dt;
        x = smoothDamp(x, target, v, smoothTime, kNoSpeedLimit, dt);
    }
    EXPECT_NEAR(target - x, u * (smoothTime - dt / 2), 1e-3f);
    EXPECT_NEAR(v, u, 0.01f);
}

TEST(SmoothDamp, NeverPassesTheTarget) {
    float v = -100;
    EXPECT_EQ(smoothDamp(1.0f, 0.0f, v, 0.5f, kNoSpeedLimit, 0.1f), 0.0f);
    EXPECT_EQ(v, 0.0f) << "it stops on the target";
    // A vector coming in fast stops on the plane through the target, and keeps its sideways drift.
    Vec3 vel{-100, 2, 0};
    const Vec3 p = smoothDamp(Vec3{1, 0, 0}, Vec3{0}, vel, 0.5f, kNoSpeedLimit, 0.1f);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_GT(p.y, 0.0f);
    EXPECT_LT(p.y, 0.3f);
    EXPECT_FLOAT_EQ(vel.x, 0.0f);
}

TEST(SmoothDamp, AMaxSpeedCapsTheApproach) {
    const float maxSpeed = 5, smoothTime = 0.3f, dt = 1 / 60.0f;
    float limited = 100, free = 100, vl = 0, vf = 0;
    int limitedSteps = 0;
    for (int i = 0; i < 3000 && limited > 0.01f; ++i, ++limitedSteps) {
        const float before = limited;
        limited = smoothDamp(limited, 0, vl, smoothTime, maxSpeed, dt);
        ASSERT_LE((before - limited) / dt, maxSpeed * 1.0001f) << "step " << i;
        free = smoothDamp(free, 0, vf, smoothTime, kNoSpeedLimit, dt);
    }
    EXPECT_LT(free, 0.01f);
    EXPECT_GT(limitedSteps * dt, 100 / maxSpeed) << "a hundred units at five a second take over twenty seconds";
}

TEST(SmoothDamp, NoTimeMovesNothingAndKeepsTheRate) {
    float v = 2;
    EXPECT_EQ(smoothDamp(3.0f, 7.0f, v, 0.5f, kNoSpeedLimit, 0), 3.0f);
    EXPECT_EQ(v, 2.0f);
    Vec3 vv{1, 2, 3};
    EXPECT_EQ(smoothDamp(Vec3{1}, Vec3{5}, vv, 0.5f, kNoSpeedLimit, -0.1f), Vec3{1});
    EXPECT_EQ(vv, (Vec3{1, 2, 3}));
}

TEST(SmoothDamp, TheVectorFormIsTheScalarFormPerAxis) {
    Vec3 p{4, -2, 9}, v{0, 1, -3};
    float x = 4, y = -2, z = 9, vx = 0, vy = 1, vz = -3;
    const Vec3 target{1, 1, 1};
    for (int i = 0; i < 30; ++i) {
        p = smoothDamp(p, target, v, 0.6f, kNoSpeedLimit, 1 / 60.0f);
        x = smoothDamp(x, 1, vx, 0.6f, kNoSpeedLimit, 1 / 60.0f);
        y = smoothDamp(y, 1, vy, 0.6f, kNoSpeedLimit, 1 / 60.0f);
        z = smoothDamp(z, 1, vz, 0.6f, kNoSpeedLimit, 1 / 60.0f);
    }
    EXPECT_NEAR(p.x, x, 1e-5f);
    EXPECT_NEAR(p.y, y, 1e-5f);
    EXPECT_NEAR(p.z, z, 1e-5f);
}

TEST(SmoothDampAngle, TurnsTheShortWayAndMatchesThePlainFormOnTheUnwrappedGoal) {
    struct Case { float from, to, goal; };
    const Case cases[] = {{350, 10, 370}, {10, 350, -10}, {-170, 170, -190}, {0, 90, 90}, {720, 30, 750}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        float a = c.from, va = 0, x = c.from, vx = 0;
        for (int i = 0; i < 120; ++i) {
            a = smoothDampAngle(a, c.to, va, 0.3f, kNoSpeedLimit, 1 / 60.0f);
            x = smoothDamp(x, c.goal, vx, 0.3f, kNoSpeedLimit, 1 / 60.0f);
            ASSERT_NEAR(a, x, 1e-3f) << "step " << i;
        }
        EXPECT_NEAR(a, c.goal, 0.01f);
    }
}

}  // namespace
