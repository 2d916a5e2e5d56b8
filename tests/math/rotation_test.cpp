// Angles and rotations: the signed shortest difference, stepping toward values and angles, the two
// blends of rotations and the look rotation of this left-handed, Y-up world.
#include "engine/math/math.h"
#include "engine/math/smoothing.h"

#include <gtest/gtest.h>

using namespace cr;

namespace {

void expectSameRotation(const Quat& a, const Quat& b, float degrees = 0.01f) {
    EXPECT_LT(angleBetween(a, b), degrees) << "angles apart: " << angleBetween(a, b);
}

void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Angles, DeltaAngleIsTheSignedShortestTurn) {
    struct Case { float from, to, delta; };
    const Case cases[] = {
        {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180}, {180, 0, 180},
        {0, 540, 180}, {720, 0, 0}, {0, 190, -170}, {-10, 10, 20}, {0, 179.5f, 179.5f}, {0, 180.5f, -179.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(deltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << " -> " << c.to;
}

TEST(Angles, MoveTowardsStepsByAtMostTheLimit) {
    struct Case { float from, to, step, value, angle; };
    const Case cases[] = {
        // from, to, step: the plain value, then the angle (which goes the short way round)
        {0, 10, 3, 3, 3},
        {0, 10, 30, 10, 10},
        {10, 0, 4, 6, 6},
        {350, 10, 5, 345, 355},
        {350, 10, 50, 300, 370},
        {0, 10, -2, -2, -2},  // a negative step moves away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " by " << c.step);
        EXPECT_FLOAT_EQ(moveTowards(c.from, c.to, c.step), c.value);
        EXPECT_FLOAT_EQ(moveTowardsAngle(c.from, c.to, c.step), c.angle);
    }
}

TEST(RotationBlends, EndsHalfwayAndTheShortWayRound) {
    const Quat a = angleAxis(0, kUp), b = angleAxis(90, kUp);
    for (auto blend : {&nlerpRotation, &slerpRotation}) {
        expectSameRotation(blend(a, b, 0), a);
        expectSameRotation(blend(a, b, 1), b);
        expectSameRotation(blend(a, b, 0.5f), angleAxis(45, kUp));
        expectSameRotation(blend(a, b, 7), b);      // t is clamped
        expectSameRotation(blend(a, b, -1), a);
        expectSameRotation(blend(a, -b, 0.5f), angleAxis(45, kUp));  // −b is b: still 45, not 135 the long way
        EXPECT_NEAR(glm::length(blend(a, b, 0.3f)), 1.0f, 1e-5f);
    }
    // Slerp turns at an even rate; the normalised linear blend lags it near the ends.
    EXPECT_NEAR(angleBetween(a, slerpRotation(a, b, 0.25f)), 22.5f, 1e-3f);
    const float n = angleBetween(a, nlerpRotation(a, b, 0.25f));
    EXPECT_LT(n, 22.5f);
    EXPECT_GT(n, 20.0f);
}

TEST(LookRotation, TurnsForwardOntoTheDirectionWithUpKeptUp) {
    struct Case { Vec3 forward, up, right; };
    const Case cases[] = {
        {{0, 0, 1}, kUp, {1, 0, 0}},
        {{1, 0, 0}, kUp, {0, 0, -1}},  // facing +X, the right hand points to −Z
        {{0, 0, -1}, kUp, {-1, 0, 0}},
        {{0, 0, 2}, {1, 0, 0}, {0, -1, 0}},  // lying on its side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward.x << " " << c.forward.y << " " << c.forward.z);
        const Quat q = lookRotation(c.forward, c.up);
        expectNear(q * kForward, glm::normalize(c.forward));
        expectNear(q * kRight, c.right);
    }
    expectSameRotation(lookRotation({1, 0, 0}), angleAxis(90, kUp));
    // Degenerate cases still give a unit rotation that faces the right way.
    expectNear(lookRotation(kUp, kUp) * kForward, kUp);
    expectSameRotation(lookRotation(Vec3{0}), Quat(1, 0, 0, 0));
}

}  // namespace
