/*
 * Checks that two colliders told to ignore each other pass through while everything else still
 * stops them. Boxes are dropped or left resting on a platform, the pair is set with
 * ignoreCollision, and the height after some steps shows which contacts held. Further tests cover
 * compound bodies, removed colliders and character controllers, which follow the same pairs.
 */
#include "physics_test_support.h"

#include "engine/core/log.h"
#include "engine/physics/backend/character_controller.h"

namespace cr::phys {
namespace {

using test::addBox;
using test::addFloor;
using test::addStaticBox;
using test::run;

TEST(PhysicsIgnore, IgnoredPairsPassThroughOthersStillCollide) {
    struct Case {
        const char* name;
        bool platformIsBody;  // a resting dynamic box instead of a static platform
        bool ignore;
        // The static platform's top is at 1.5 + 1 = 2.5, so a box of side 1 rests at 3.0. On the
        // dynamic box, whose top is at 1.0, it rests at 1.5, and on the floor at 0.5.
        float restY;          // where the dropped box ends up
    };
    const Case cases[] = {
        {"static platform", false, false, 3.0f},
        {"static platform ignored", false, true, 0.5f},
        {"dynamic box", true, false, 1.5f},
        {"dynamic box ignored", true, true, 0.5f},
    };
    for (const auto& c : cases) {
        PhysicsWorld w;
        addFloor(w);
        ColliderId platform;
        BodyId platformBody;
        if (c.platformIsBody) {
            auto p = addBox(w, {3, 0.5f, 0}, 1.0f, 50.0f);
            // Only up and down stay free, so the falling box cannot shove or tip the platform out
            // from under itself.
            w.setFreeze(p.body, FreezePositionX | FreezePositionZ | FreezeRotation);
            platform = p.collider;
            platformBody = p.body;
            // The teleport brings it under the drop point in spite of the frozen axes.
            w.setBodyPose(p.body, Pose{{0, 0.5f, 0}}, Placement::Teleport);
        } else {
            platform = addStaticBox(w, {0, 1.5f, 0}, {3, 2, 3});
        }
        run(w, 20);
        const auto dropped = addBox(w, {0, 4, 0});
        if (c.ignore) {
            EXPECT_TRUE(w.ignoreCollision(platform, dropped.collider));
            // Asked with the colliders swapped, since a pair has no order.
            EXPECT_TRUE(w.isIgnoring(dropped.collider, platform));
        }
        run(w, 200);
        EXPECT_NEAR(w.bodyPose(dropped.body).position.y, c.restY, 0.02f) << c.name;
        // For a static platform the id stays unset and tests false, so this check is skipped.
        if (platformBody) EXPECT_NEAR(w.bodyPose(platformBody).position.y, 0.5f, 0.02f) << c.name;
    }
}

TEST(PhysicsIgnore, IgnoringWhileRestingLetsGoAndLiftingItHoldsAgain) {
    PhysicsWorld w;
    // The floor is far below, so only the shelf can hold the box up.
    addFloor(w, -10.0f);
    const ColliderId shelf = addStaticBox(w, {0, -0.5f, 0}, {4, 1, 4});
    const auto box = addBox(w, {0, 0.5f, 0});
    run(w, 200);
    // It must be asleep first: the test is that ignoring the shelf also wakes the box, which would
    // otherwise hang in the air.
    ASSERT_TRUE(w.isSleeping(box.body));
    w.ignoreCollision(shelf, box.collider);
    run(w, 10);
    EXPECT_LT(w.bodyPose(box.body).position.y, 0.4f);
    // Lifted before it is through: the shelf pushes it back out on top.
    w.ignoreCollision(shelf, box.collider, false);
    EXPECT_FALSE(w.isIgnoring(shelf, box.collider));
    run(w, 100);
    EXPECT_NEAR(w.bodyPose(box.body).position.y, 0.5f, 0.02f);
}

TEST(PhysicsIgnore, CompoundChildrenAreIgnoredOneByOne) {
    PhysicsWorld w;
    addFloor(w, -10.0f);
    const ColliderId shelf = addStaticBox(w, {0, -0.5f, 0}, {10, 1, 10});
    BodyDesc bd;
    bd.pose.position = {0, 0.6f, 0};
    // Held up on one side only, the body would tip over if it could turn.
    bd.freeze = FreezeRotation;
    const BodyId b = w.createBody(bd);
    ColliderDesc left;
    left.shape = BoxShape{glm::vec3(1)};
    left.body = b;
    left.pose.position = {-2, 0, 0};
    // The copy keeps the shape and the body, so only the position has to change.
    ColliderDesc right = left;
    right.pose.position = {2, 0, 0};
    const ColliderId l = w.createCollider(left);
    w.createCollider(right);
    w.ignoreCollision(shelf, l);
    run(w, 100);
    // Still held up by the right-hand box.
    EXPECT_NEAR(w.bodyPose(b).position.y, 0.5f, 0.02f);
}

TEST(PhysicsIgnore, LastsWhileBothExist) {
    installLog(true);
    PhysicsWorld w;
    const ColliderId a = addStaticBox(w, {0, 0, 0}, glm::vec3(1));
    const auto b = addBox(w, {0, 5, 0});
    EXPECT_TRUE(w.ignoreCollision(a, b.collider));
    w.removeCollider(a);
    EXPECT_FALSE(w.isIgnoring(a, b.collider));
    const ColliderId a2 = addStaticBox(w, {0, 0, 0}, glm::vec3(1));
    // A new collider in the same place does not inherit the pair of the removed one.
    EXPECT_FALSE(w.isIgnoring(a2, b.collider));
    // Cleared so that only the next call can have written the message looked for.
    logCapture().clear();
    EXPECT_FALSE(w.ignoreCollision(a, b.collider));
    EXPECT_TRUE(logCapture().contains("collision ignore between colliders that do not exist"));
}

TEST(PhysicsIgnore, ControllersWalkThroughWhatTheyIgnore) {
    PhysicsWorld w;
    addFloor(w);
    const ColliderId wall = addStaticBox(w, {0, 1, 2}, {4, 2, 0.5f});
    ControllerDesc cd;
    cd.centre = {0, 1, 0};
    CharacterController* cc = w.controller(w.createController(cd));
    for (int i = 0; i < 20; ++i) cc->move({0, -0.05f, 0.2f});
    EXPECT_NEAR(cc->position().z, 2.0f - 0.25f - 0.5f - cd.skinWidth, 0.02f);
    w.ignoreCollision(wall, cc->collider());
    for (int i = 0; i < 20; ++i) cc->move({0, -0.05f, 0.2f});
    // The near face at 1.75 stopped it at 1.25 less the skin. Another 20 × 0.2 = 4 carries it to
    // about 5.2, beyond the far face at 2.25.
    EXPECT_GT(cc->position().z, 4.0f);
}

}  // namespace
}  // namespace cr::phys
