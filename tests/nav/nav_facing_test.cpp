/*
 * Checks the yaw helpers, which work in degrees with 0 along +z and 90 along +x, and keep results
 * above -180 and up to 180 inclusive.
 */
#include "engine/nav/backend/nav_facing.h"

#include <gtest/gtest.h>

namespace cr {

TEST(NavFacing, YawOfDirections) {
    struct Case { glm::vec3 dir; float yaw; };
    const Case cases[] = {
        {{0, 0, 1}, 0}, {{1, 0, 0}, 90}, {{-1, 0, 0}, -90}, {{0, 0, -1}, 180},
        {{1, 5, 1}, 45}, {{0, 3, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(yawOf(c.dir), c.yaw, 1e-4f) << c.dir.x << "," << c.dir.y << "," << c.dir.z;
}

TEST(NavFacing, TurnsTheShortWayByAtMostTheStep) {
    struct Case { float from, to, step, expected; };
    const Case cases[] = {
        {0, 90, 10, 10},     {0, -90, 10, -10},   {170, -170, 10, 180},
        {-170, 170, 5, -175}, {0, 5, 10, 5},      {350, 0, 20, 0},
        {0, 180, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(turnYawToward(c.from, c.to, c.step), c.expected, 1e-4f)
            << c.from << " -> " << c.to << " by " << c.step;
}

TEST(NavFacing, WrapsIntoHalfOpenRange) {
    EXPECT_FLOAT_EQ(wrapYaw(180), 180);
    EXPECT_FLOAT_EQ(wrapYaw(-180), 180);
    EXPECT_FLOAT_EQ(wrapYaw(540), 180);
    EXPECT_FLOAT_EQ(wrapYaw(-90), -90);
    EXPECT_FLOAT_EQ(wrapYaw(450), 90);
}

}  // namespace cr
