// The character controller component: sliding along walls, steps, grounding, its velocity, and
// its part in rays and triggers.
#include "component_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace cr::physc {
namespace {

// A capsule of radius 0.5 and height 2 standing with its feet at `at`.
CharacterController& walker(PhysicsScene& s, const Vec3& at) {
    SceneObject& o = s.world.createObject("Walker");
    o.transform().setPosition(at);
    auto& cc = o.addComponent<CharacterController>();
    cc.setCenter({0, 1, 0});
    return cc;
}

TEST(PhysicsControllerComponent, SlidesAlongAWallMetAt45Degrees) {
    PhysicsScene s;
    s.floor();
    // A long wall turned 45° to the right: its near face looks toward -x and -z.
    s.staticBox("Wall", {0, 2, 4}, {20, 4, 1}, angleAxis(45, kUp));
    CharacterController& cc = walker(s, {0, 0, 0});
    Transform& t = cc.transform();
    std::uint32_t seen = 0;
    Vec3 at60{0};
    for (int i = 0; i < 100; ++i) {
        seen |= cc.move({0, -0.05f, 0.1f});
        s.tick();
        if (i == 59) at60 = t.position();
    }
    EXPECT_TRUE(seen & CollidedSides);
    EXPECT_TRUE(cc.isGrounded());
    const Vec3 end = t.position();
    // Each move of 0.1 along z keeps 0.1 × cos 45° along the wall: 0.05 along -x and 0.05 along z.
    EXPECT_NEAR(end.x - at60.x, -40 * 0.05f, 0.05f);
    EXPECT_NEAR(end.z - at60.z, 40 * 0.05f, 0.05f);
    EXPECT_NEAR(end.y, 0.0f, 0.03f);
    // It keeps its radius (and skin) off the wall's face.
    const Vec3 n = angleAxis(45, kUp) * Vec3(0, 0, -1);
    const float fromFace = glm::dot(Vec3(end.x, 0, end.z) - Vec3(0, 0, 4), n) - 0.5f;
    EXPECT_NEAR(fromFace, 0.5f + cc.skinWidth(), 0.03f);
    EXPECT_NEAR(cc.velocity().x, -0.05f / 0.02f, 0.05f);
    EXPECT_NEAR(cc.velocity().z, 0.05f / 0.02f, 0.05f);
}

TEST(PhysicsControllerComponent, ClimbsStepsBelowItsStepOffsetButNotAbove) {
    struct Case {
        float stepHeight;  // world units
        bool climbs;
    };
    const Case cases[] = {{0.1f, true}, {0.25f, true}, {0.4f, false}, {0.8f, false}};
    for (const Case& c : cases) {
        PhysicsScene s;
        s.floor();
        // The step runs from z = 1 to z = 9.
        s.staticBox("Step", {0, c.stepHeight / 2, 5}, {4, c.stepHeight, 8});
        CharacterController& cc = walker(s, {0, 0, 0});
        EXPECT_FLOAT_EQ(cc.stepOffset(), 0.3f);
        for (int i = 0; i < 60; ++i) {
            cc.move({0, -0.1f, 0.1f});
            s.tick();
        }
        const Vec3 p = cc.transform().position();
        if (c.climbs) {
            EXPECT_NEAR(p.y, c.stepHeight, 0.03f) << c.stepHeight;
            EXPECT_NEAR(p.z, 6.0f, 0.05f) << c.stepHeight;
        } else {
            EXPECT_NEAR(p.y, 0.0f, 0.03f) << c.stepHeight;
            // Stopped where its round foot meets the edge (the foot's full radius above 0.5).
            const float below = std::max(0.0f, 0.5f - c.stepHeight);
            const float reach = std::sqrt(0.25f - below * below);
            EXPECT_NEAR(p.z, 1.0f - reach - cc.skinWidth(), 0.03f) << c.stepHeight;
        }
        EXPECT_TRUE(cc.isGrounded()) << c.stepHeight;
    }
}

TEST(PhysicsControllerComponent, IsAColliderForRaysAndTriggersAndIsPlacedByHand) {
    PhysicsScene s;
    SceneObject& gate = s.triggerBox("Gate", {0, 1, 3}, {6, 4, 0.2f});
    CharacterController& cc = walker(s, {0, 0, 0});
    cc.object().addComponent<TriggerProbe>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(s.world, {0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, &cc);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    for (int i = 0; i < 30; ++i) {
        cc.move({0, 0, 0.25f});
        s.tick();
    }
    EXPECT_EQ(gate.getComponent<TriggerProbe>()->events,
              (std::vector<std::string>{"entry Walker", "exit Walker"}));
    // Put somewhere else by hand: the next move starts there.
    cc.transform().setPosition({20, 0, 0});
    cc.move({0, 0, 1});
    EXPECT_NEAR(cc.transform().position().x, 20.0f, 1e-5f);
    EXPECT_NEAR(cc.transform().position().z, 1.0f, 1e-5f);
    // Switched off it takes no part, and a move does nothing.
    cc.setEnabled(false);
    EXPECT_EQ(cc.move({0, 0, 1}), CollidedNone);
    EXPECT_NEAR(cc.transform().position().z, 1.0f, 1e-5f);
    EXPECT_FALSE(Physics::raycast(s.world, {20, 5, 1}, {0, -1, 0}, 10));
}

}  // namespace
}  // namespace cr::physc
