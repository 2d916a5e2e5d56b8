#include "physics_test_support.h"

#include "engine/physics/backend/character_controller.h"

#include <cmath>

namespace cr::phys {
namespace {

using test::addBox;
using test::addFloor;
using test::addStaticBox;
using test::run;

// A controller of radius 0.5 and height 2 whose origin is at its feet.
CharacterController& addWalker(PhysicsWorld& w, const glm::vec3& at = glm::vec3(0.0f)) {
    ControllerDesc cd;
    cd.position = at;
    cd.centre = {0, 1, 0};
    return *w.controller(w.createController(cd));
}

glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// A ramp rising along +z at `degrees`, its walking face starting at (y 0, z `z0`).
ColliderId addRamp(PhysicsWorld& w, float degrees, float z0) {
    const float a = glm::radians(degrees);
    const glm::vec3 centre(0, 5 * std::sin(a) - 0.5f * std::cos(a), z0 + 0.5f * std::sin(a) + 5 * std::cos(a));
    return addStaticBox(w, centre, {4, 1, 10}, false, 0, 0,
                        glm::angleAxis(-a, glm::vec3(1, 0, 0)));
}

TEST(PhysicsController, SlidesAlongAWallMetAtFortyFiveDegrees) {
    PhysicsWorld w;
    addFloor(w);
    const glm::vec3 wallCentre(0, 1.5f, 3);
    const glm::vec3 wallNormal = yaw(45) * glm::vec3(0, 0, 1);  // its thin axis
    addStaticBox(w, wallCentre, {20, 3, 0.5f}, false, 0, 0, yaw(45));
    CharacterController& cc = addWalker(w);
    float minGap = 1e9f;
    for (int i = 0; i < 60; ++i) {
        cc.move({0, -0.05f, 0.1f});
        const glm::vec3 c = cc.position() + cc.centre();
        // Distance from the capsule's axis to the wall's near face.
        const float gap = -0.25f - glm::dot(c - wallCentre, wallNormal);
        minGap = std::min(minGap, gap);
    }
    EXPECT_GE(minGap, 0.5f - 0.005f);  // never into the wall
    // It meets the wall at x = 0, z = 3 - (0.25 + 0.5 + skin) * sqrt(2), and from there the 60
    // moves of 0.1 left over slide along the wall at 45 degrees: cos 45 of each.
    const float skin = cc.skinWidth();
    const float zMeet = 3.0f - (0.75f + skin) * std::sqrt(2.0f);
    const float along = (6.0f - zMeet) * std::cos(glm::radians(45.0f));
    const glm::vec3 p = cc.position();
    EXPECT_NEAR(p.x, -along / std::sqrt(2.0f), 0.03f);
    EXPECT_NEAR(p.z, zMeet + along / std::sqrt(2.0f), 0.03f);
    EXPECT_NEAR(-0.25f - glm::dot(p + cc.centre() - wallCentre, wallNormal), 0.5f + skin, 0.01f);
    EXPECT_TRUE(cc.collisionFlags() & CollidedSides);
    EXPECT_TRUE(cc.isGrounded());
}

TEST(PhysicsController, ClimbsStepsUpToItsStepOffset) {
    struct Case {
        float height;  // of the step (world units); the step offset is 0.3
        bool climbs;
    };
    const Case cases[] = {{0.1f, true}, {0.2f, true}, {0.28f, true}, {0.35f, false},
                          {0.4f, false}, {0.5f, false}, {0.8f, false}};
    for (const auto& c : cases) {
        PhysicsWorld w;
        addFloor(w);
        addStaticBox(w, {0, c.height / 2, 5}, {4, c.height, 6});  // face at z = 2
        CharacterController& cc = addWalker(w);
        for (int i = 0; i < 40; ++i) cc.move({0, -0.1f, 0.1f});
        const glm::vec3 p = cc.position();
        if (c.climbs) {
            EXPECT_NEAR(p.y, c.height, 0.03f) << c.height;
            EXPECT_NEAR(p.z, 4.0f, 0.05f) << c.height;
        } else {
            // Stopped where the round foot meets the edge: its reach at the step's height.
            const float below = std::max(0.0f, 0.5f - c.height);
            const float reach = std::sqrt(0.25f - below * below);
            EXPECT_NEAR(p.y, 0.0f, 0.03f) << c.height;
            EXPECT_NEAR(p.z, 2.0f - reach - cc.skinWidth(), 0.03f) << c.height;
            EXPECT_TRUE(cc.collisionFlags() & CollidedSides) << c.height;
        }
        EXPECT_TRUE(cc.isGrounded()) << c.height;
    }
}

TEST(PhysicsController, WalksUpSlopesWithinItsLimitOnly) {
    struct Case {
        float degrees;
        bool climbs;
    };
    const Case cases[] = {{20, true}, {35, true}, {55, false}, {70, false}};
    for (const auto& c : cases) {
        PhysicsWorld w;
        addFloor(w);
        addRamp(w, c.degrees, 1.0f);
        CharacterController& cc = addWalker(w);
        EXPECT_FLOAT_EQ(cc.slopeLimit(), 45.0f);
        for (int i = 0; i < 60; ++i) cc.move({0, -0.1f, 0.1f});
        const glm::vec3 p = cc.position();
        if (c.climbs) {
            // Walked on along the ramp, standing on its face. The origin at the capsule's foot
            // hangs above the face by r / cos a - r, plus the skin along the normal.
            const float a = glm::radians(c.degrees);
            const float gap = 0.5f / std::cos(a) - 0.5f + cc.skinWidth() / std::cos(a);
            EXPECT_GT(p.z, 4.0f) << c.degrees;
            EXPECT_NEAR(p.y, (p.z - 1.0f) * std::tan(a) + gap, 0.03f) << c.degrees;
        } else {
            EXPECT_LT(p.y, 0.05f) << c.degrees;
            EXPECT_LT(p.z, 1.0f) << c.degrees;
        }
        EXPECT_TRUE(cc.isGrounded()) << c.degrees;
    }
}

TEST(PhysicsController, SlopeLimitIsSettable) {
    PhysicsWorld w;
    addFloor(w);
    addRamp(w, 55, 1.0f);
    CharacterController& cc = addWalker(w);
    cc.setSlopeLimit(60);
    for (int i = 0; i < 60; ++i) cc.move({0, -0.1f, 0.1f});
    EXPECT_GT(cc.position().y, 2.0f);
}

TEST(PhysicsController, GroundedFlagAndCollisionFlags) {
    PhysicsWorld w;
    addFloor(w);
    addStaticBox(w, {0, 4.5f, 0}, {4, 1, 4});  // a ceiling with its underside at y = 4
    CharacterController& cc = addWalker(w, {0, 1, 0});
    EXPECT_EQ(cc.move({0, -0.1f, 0}), CollidedNone);
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_NEAR(cc.position().y, 0.9f, 1e-4f);
    for (int i = 0; i < 20; ++i) cc.move({0, -0.1f, 0});
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_EQ(cc.collisionFlags(), CollidedBelow);
    EXPECT_NEAR(cc.position().y, 0.0f, 0.03f);
    EXPECT_NEAR(cc.lastMove().y, 0.0f, 0.03f);
    // Jumping into the ceiling: the head stops a skin below it.
    const std::uint32_t flags = cc.move({0, 3, 0});
    EXPECT_EQ(flags, CollidedAbove);
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_NEAR(cc.position().y + 2.0f, 4.0f - cc.skinWidth(), 0.01f);
}

TEST(PhysicsController, NoGravityOfItsOwn) {
    PhysicsWorld w;
    addFloor(w);
    CharacterController& cc = addWalker(w, {0, 2, 0});
    cc.move({0.5f, 0, 0});
    run(w, 10);
    EXPECT_NEAR(cc.position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(cc.position().y, 2.0f, 1e-4f);
    EXPECT_FALSE(cc.isGrounded());
}

TEST(PhysicsController, BodiesDoNotPushIt) {
    PhysicsWorld w;
    addFloor(w);
    CharacterController& cc = addWalker(w);
    const auto box = addBox(w, {0, 0.5f, -3}, 0.5f);
    w.setVelocity(box.body, {0, 0, 10});
    run(w, 50);
    EXPECT_EQ(cc.position(), glm::vec3(0.0f));
    EXPECT_LT(w.bodyPose(box.body).position.z, -0.5f);  // stopped by the capsule
}

TEST(PhysicsController, PushesItselfOutOfWhatItWasPutInto) {
    PhysicsWorld w;
    addFloor(w);
    addStaticBox(w, {0, 1, 2}, {4, 2, 1});  // near face at z = 1.5
    CharacterController& cc = addWalker(w);
    cc.setPosition({0, 0, 1.2f}, Placement::Teleport);  // 0.2 into the wall
    cc.move({0, -0.0001f, 0});
    EXPECT_NEAR(cc.position().z, 1.0f, 0.01f);
    cc.move({0, 0, 0.3f});
    EXPECT_LE(cc.position().z, 1.0f);
}

TEST(PhysicsController, DisabledDoesNotMoveOrCollide) {
    PhysicsWorld w;
    addFloor(w);
    CharacterController& cc = addWalker(w);
    cc.setEnabled(false);
    EXPECT_EQ(cc.move({1, 0, 0}), CollidedNone);
    EXPECT_EQ(cc.position(), glm::vec3(0.0f));
    EXPECT_FALSE(w.rayCast({0, 5, 0}, {0, -1, 0}, 3.5f));
    cc.setEnabled(true);
    auto hit = w.rayCast({0, 5, 0}, {0, -1, 0}, 3.5f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cc.collider());
}

}  // namespace
}  // namespace cr::phys
