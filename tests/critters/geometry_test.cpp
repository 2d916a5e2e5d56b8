/*
 * Pins down the angle and surface conventions of the critter geometry helpers: which pitch and yaw
 * turn +Y onto a direction, where yaw and pitch start on an ellipsoid, and how numbers are
 * rounded. Directions are tested twice, first against a table of angles, then by turning +Y with
 * the engine's eulerDegreesToQuat, so that helper and engine must agree on the rotation order.
 */
#include "engine/render/part_pose.h"
#include "tools/critters/geometry.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace cr::critters {
namespace {

struct DirectionCase {
    glm::vec3 direction;
    /// Expected pitch and yaw (degrees).
    float pitch, yaw;
};

TEST(CritterGeometry, EulerForDirectionTurnsUpOntoTheDirection) {
    // Pitch tips +Y towards +Z, then yaw turns the result about Y: for {1, 0, 0}, pitch 90 gives
    // +Z and yaw 90 takes that to +X. Lengths need not be 1, and straight up or down expects yaw
    // 0.
    const DirectionCase cases[] = {
        {{0, 1, 0}, 0, 0},    {{0, 0, 1}, 90, 0},   {{0, 0, -1}, 90, 180}, {{1, 0, 0}, 90, 90},
        {{0, -1, 0}, 180, 0}, {{0, -1, 1}, 135, 0}, {{-1, 1, 0}, 45, -90}, {{0, 2, 2}, 45, 0},
    };
    for (const DirectionCase& c : cases) {
        const glm::vec3 e = eulerForDirection(c.direction);
        EXPECT_NEAR(e.x, c.pitch, 1e-3f) << c.direction.x << "," << c.direction.y << "," << c.direction.z;
        EXPECT_NEAR(e.y, c.yaw, 1e-3f) << c.direction.x << "," << c.direction.y << "," << c.direction.z;
        EXPECT_EQ(e.z, 0.0f);
    }
}

TEST(CritterGeometry, EulerForDirectionAgreesWithTheModelFilesEulerOrder) {
    for (const glm::vec3& d : {glm::vec3(0.3f, -0.5f, 2.0f), glm::vec3(-0.7f, 0.2f, -0.1f), glm::vec3(0, -1, 0.25f),
                               glm::vec3(0.5f, 1, 0)}) {
        const glm::vec3 up = eulerDegreesToQuat(eulerForDirection(d)) * glm::vec3(0, 1, 0);
        const glm::vec3 want = glm::normalize(d);
        EXPECT_NEAR(up.x, want.x, 1e-5f);
        EXPECT_NEAR(up.y, want.y, 1e-5f);
        EXPECT_NEAR(up.z, want.z, 1e-5f);
    }
}

TEST(CritterGeometry, EllipsoidPointLiesOnTheSurface) {
    const glm::vec3 half(0.2f, 0.3f, 0.5f);
    EXPECT_EQ(ellipsoidPoint(half, 0, 0), glm::vec3(0, 0, 0.5f));
    const glm::vec3 side = ellipsoidPoint(half, 90, 0);
    EXPECT_NEAR(side.x, 0.2f, 1e-6f);
    EXPECT_NEAR(side.z, 0.0f, 1e-6f);
    EXPECT_NEAR(ellipsoidPoint(half, 0, 90).y, 0.3f, 1e-6f);
    for (float yaw : {-60.0f, 10.0f, 35.0f}) {
        for (float pitch : {-20.0f, 15.0f, 70.0f}) {
            // Dividing by the half sizes maps the ellipsoid onto the unit sphere, so a point on
            // the surface has squared length 1.
            const glm::vec3 p = ellipsoidPoint(half, yaw, pitch) / half;
            EXPECT_NEAR(glm::dot(p, p), 1.0f, 1e-5f);
        }
    }
}

TEST(CritterGeometry, TidyRoundsAndDropsNegativeZero) {
    EXPECT_EQ(tidy(0.123456), 0.1235);
    EXPECT_EQ(tidy(-0.00004), 0.0);
    // Zero and negative zero compare equal, so only the sign bit can tell them apart.
    EXPECT_FALSE(std::signbit(tidy(-0.00004)));
    EXPECT_EQ(tidy(2.5), 2.5);
    EXPECT_EQ(tidy(static_cast<double>(0.84f)), 0.84);
}

}  // namespace
}  // namespace cr::critters
