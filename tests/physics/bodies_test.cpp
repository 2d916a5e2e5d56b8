/*
 * Runs small physics worlds for a known number of steps and compares the bodies with results
 * worked out by hand. Each test builds its own world, changes a body through its id, steps, and
 * reads pose, velocity or sleep state back, so no state passes between tests. A step lasts 0.02
 * seconds, and many expected values are a rate times that. Some checks come before any step on
 * purpose, because the change they test must be visible at once. The bounds test also looks into
 * the Bullet world beneath.
 */
#include "physics_test_support.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <functional>

namespace cr::phys {
namespace {

using test::addBox;
using test::addFloor;
using test::kStep;
using test::run;

TEST(PhysicsBodies, DroppedBoxRestsHalfItsSizeAboveThePlane) {
    // Three sizes show that the resting height follows the shape: centres at 0.25, 0.5 and 1. The
    // 150 steps are 3 seconds, while the longest fall takes about 0.7, which leaves time to
    // settle.
    for (float size : {0.5f, 1.0f, 2.0f}) {
        PhysicsWorld w;
        addFloor(w, 0.0f);
        const auto box = addBox(w, {0.0f, 3.0f, 0.0f}, size);
        run(w, 150);
        const Pose p = w.bodyPose(box.body);
        EXPECT_NEAR(p.position.y, size * 0.5f, 0.01f) << "size " << size;
        EXPECT_NEAR(p.position.x, 0.0f, 1e-3f);
        EXPECT_NEAR(p.position.z, 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(w.velocity(box.body)), 0.0f, 0.01f);
    }
}

// Each step refreshes the bounds of a moving body once, after it, where the body is then; a body
// whose motion was changed between two steps is refreshed again at the start of the next, as Bullet
// itself would (its motion over the step differs from the one swept after the last step).
TEST(PhysicsBodies, AMovingBodyHasItsBoundsRefreshedOnceAStepAndAgainWhenItsMotionChanged) {
    struct Case {
        const char* what;
        std::function<void(PhysicsWorld&, BodyId)> between;
        float dt;
        std::uint64_t refreshes;
    };
    const Case cases[] = {
        {"nothing", [](PhysicsWorld&, BodyId) {}, kStep, 1},
        {"velocity", [](PhysicsWorld& w, BodyId b) { w.setVelocity(b, {3, 0, 0}); }, kStep, 2},
        {"spin", [](PhysicsWorld& w, BodyId b) { w.setAngularVelocity(b, {0, 90, 0}); }, kStep, 2},
        {"impulse", [](PhysicsWorld& w, BodyId b) { w.addForce(b, {0, 5, 0}, ForceMode::Impulse); }, kStep, 2},
        {"teleport", [](PhysicsWorld& w, BodyId b) { w.setBodyPose(b, Pose{{2, 6, 0}, {1, 0, 0, 0}}, Placement::Teleport); }, kStep, 2},
        {"drag", [](PhysicsWorld& w, BodyId b) { w.setDrag(b, 2, 1); }, kStep, 2},
        {"another step length", [](PhysicsWorld&, BodyId) {}, 0.01f, 2},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        addFloor(w, 0.0f);
        // These boxes stand still. If static bodies were refreshed too, the counts of 1 and 2
        // below would be far higher.
        for (int i = 0; i < 20; ++i) test::addStaticBox(w, {-10.0f + i, 0.5f, 8}, glm::vec3(0.5f));
        // The box starts high enough to be falling freely throughout, so contact with the floor
        // cannot alter its motion.
        const auto box = addBox(w, {0.0f, 8.0f, 0.0f});
        run(w, 3);
        c.between(w, box.body);
        // Read after the change, so that only refreshes made inside the step are counted, not one
        // the call itself might make.
        const std::uint64_t before = w.boundsRefreshed();
        w.step(c.dt);
        EXPECT_EQ(w.boundsRefreshed() - before, c.refreshes) << c.what;
        // Between two steps the broadphase holds every moving object where it is now, so a query
        // finds it there.
        for (int step = 0; step < 3; ++step) {
            const btCollisionObjectArray& objects = w.bulletWorld().getCollisionObjectArray();
            for (int i = 0; i < objects.size(); ++i) {
                const btCollisionObject* o = objects[i];
                if (o->isStaticObject()) continue;
                btVector3 lo, hi;
                // The exact bounds of the shape where the body is now. The stored ones may be
                // larger, since they can include a margin or the motion ahead, so they only have
                // to enclose these.
                o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
                const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
                for (int k = 0; k < 3; ++k) {
                    EXPECT_LE(proxy->m_aabbMin[k], lo[k]) << c.what;
                    EXPECT_GE(proxy->m_aabbMax[k], hi[k]) << c.what;
                }
            }
            w.step(kStep);
        }
    }
}

TEST(PhysicsBodies, FallsByGravityAndStopsFallingWithGravityOff) {
    PhysicsWorld w;
    const auto box = addBox(w, {0, 10, 0});
    run(w, 1);
    // One step gives the full 9.81 × 0.02 = 0.196 units per second.
    EXPECT_NEAR(w.velocity(box.body).y, -9.81f * kStep, 1e-4f);
    w.setUseGravity(box.body, false);
    EXPECT_FALSE(w.usesGravity(box.body));
    const float vy = w.velocity(box.body).y;
    run(w, 10);
    EXPECT_NEAR(w.velocity(box.body).y, vy, 1e-5f);  // keeps its speed, gains none
    w.setUseGravity(box.body, true);
    run(w, 1);
    EXPECT_NEAR(w.velocity(box.body).y, vy - 9.81f * kStep, 1e-4f);
}

TEST(PhysicsBodies, WorldGravityIsSettableAndReachesSleepingBodies) {
    PhysicsWorld w;
    EXPECT_EQ(w.gravity(), glm::vec3(0, -9.81f, 0));
    const auto box = addBox(w, {0, 10, 0});
    // A sleeping body is not moved by gravity, so the new gravity has to wake it. After one step
    // it has 5 × 0.02 = 0.1 along z, and nothing along y because the old gravity is replaced, not
    // added to.
    w.sleep(box.body);
    w.setGravity({0, 0, 5});
    run(w, 1);
    EXPECT_NEAR(w.velocity(box.body).z, 5.0f * kStep, 1e-4f);
    EXPECT_NEAR(w.velocity(box.body).y, 0.0f, 1e-6f);
}

TEST(PhysicsBodies, KinematicSwitchAtRunTime) {
    PhysicsWorld w;
    BodyDesc d;
    d.pose.position = {0, 5, 0};
    d.kinematic = true;
    const BodyId b = w.createBody(d);
    EXPECT_TRUE(w.isKinematic(b));
    run(w, 20);
    EXPECT_FLOAT_EQ(w.bodyPose(b).position.y, 5.0f);

    w.setKinematic(b, false);
    // In 0.4 seconds the body falls about 0.8 units and reaches about 3.9 units per second, well
    // past both limits below.
    run(w, 20);
    EXPECT_LT(w.bodyPose(b).position.y, 4.9f);
    EXPECT_LT(w.velocity(b).y, -3.0f);

    w.setKinematic(b, true);
    const float y = w.bodyPose(b).position.y;
    // Read before any step: becoming kinematic drops the falling speed at once.
    EXPECT_EQ(w.velocity(b), glm::vec3(0.0f));
    run(w, 20);
    EXPECT_FLOAT_EQ(w.bodyPose(b).position.y, y);
}

TEST(PhysicsBodies, KinematicBodyFollowsItsPoseAndPushesDynamicBodies) {
    PhysicsWorld w;
    addFloor(w);
    const auto pushed = addBox(w, {0, 0.5f, 2});
    BodyDesc d;
    d.pose.position = {0, 0.5f, 0};
    d.kinematic = true;
    const BodyId pusher = w.createBody(d);
    ColliderDesc c;
    c.shape = BoxShape{glm::vec3(1.0f)};
    c.body = pusher;
    w.createCollider(c);
    run(w, 30);
    // Move the pusher 3 units along +z over 60 steps (2.5 units/s).
    for (int i = 1; i <= 60; ++i) {
        // Without a placement argument the pose is a move, carried out by the next step. The body
        // gets the speed that covers the distance, 0.05 / 0.02 = 2.5, and that speed is what
        // pushes the box.
        w.setBodyPose(pusher, Pose{{0, 0.5f, 0.05f * i}});
        w.step(kStep);
        EXPECT_NEAR(w.bodyPose(pusher).position.z, 0.05f * i, 1e-5f);
    }
    EXPECT_NEAR(w.velocity(pusher).z, 2.5f, 1e-3f);
    // The pushed box was shoved ahead: at least a box length in front of the pusher.
    EXPECT_GT(w.bodyPose(pushed.body).position.z, 3.0f + 0.95f);
}

TEST(PhysicsBodies, TeleportedKinematicBodyGetsNoVelocity) {
    PhysicsWorld w;
    BodyDesc d;
    d.kinematic = true;
    const BodyId b = w.createBody(d);
    // Treated as a move, this jump would give 10 / 0.02 = 500 units per second and fling away
    // whatever it touched.
    w.setBodyPose(b, Pose{{10, 0, 0}}, Placement::Teleport);
    w.step(kStep);
    EXPECT_EQ(w.velocity(b), glm::vec3(0.0f));
    w.setBodyPose(b, Pose{{11, 0, 0}});
    w.step(kStep);
    // The same call as a plain move does give a speed: one unit in one step is 50 units per
    // second.
    EXPECT_NEAR(w.velocity(b).x, 1.0f / kStep, 1e-2f);
    EXPECT_EQ(w.bodyPose(b).position, glm::vec3(11, 0, 0));
}

TEST(PhysicsBodies, TeleportingADynamicBodyKeepsItsVelocity) {
    PhysicsWorld w;
    const auto box = addBox(w, {0, 10, 0});
    w.setUseGravity(box.body, false);
    w.setVelocity(box.body, {1, 0, 0});
    w.setBodyPose(box.body, Pose{{5, 20, 5}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))},
                  Placement::Teleport);
    // The teleport is visible before any step.
    EXPECT_EQ(w.bodyPose(box.body).position, glm::vec3(5, 20, 5));
    run(w, 1);
    // The velocity keeps its world direction although the body was turned: still 1 along x, so
    // 0.02 in one step.
    EXPECT_NEAR(w.bodyPose(box.body).position.x, 5.0f + kStep, 1e-4f);
    EXPECT_NEAR(w.bodyPose(box.body).position.y, 20.0f, 1e-4f);
    const glm::vec3 fwd = w.bodyPose(box.body).rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(fwd.x, 1.0f, 1e-4f);  // a quarter turn to the right about +Y
}

TEST(PhysicsBodies, FrozenAxesDoNotMove) {
    PhysicsWorld w;
    const auto box = addBox(w, {0, 10, 0});
    w.setFreeze(box.body, FreezePositionY | FreezePositionX | FreezeRotation);
    EXPECT_EQ(w.freeze(box.body), FreezePositionY | FreezePositionX | FreezeRotation);
    w.setVelocity(box.body, {3, 4, 5});
    // The frozen parts are dropped when the velocity is set, not at the next step.
    EXPECT_EQ(w.velocity(box.body), glm::vec3(0, 0, 5));
    w.addForce(box.body, {100, 100, 0}, ForceMode::Impulse);
    w.setAngularVelocity(box.body, {90, 90, 90});
    run(w, 10);
    const Pose p = w.bodyPose(box.body);
    EXPECT_FLOAT_EQ(p.position.x, 0.0f);
    EXPECT_FLOAT_EQ(p.position.y, 10.0f);
    // Ten steps at 5 units per second are 0.2 seconds, so 1 unit; only the free axis moves.
    EXPECT_NEAR(p.position.z, 5.0f * 10 * kStep, 1e-4f);
    EXPECT_EQ(w.angularVelocity(box.body), glm::vec3(0.0f));
    // A quaternion and its negative are the same rotation, so the size of w is compared, not its
    // sign.
    EXPECT_NEAR(std::abs(p.rotation.w), 1.0f, 1e-6f);

    // Freezing later clears the frozen part of the velocity at once.
    w.setFreeze(box.body, FreezePositionZ);
    EXPECT_EQ(w.velocity(box.body).z, 0.0f);
}

TEST(PhysicsBodies, AngularVelocityIsInDegreesPerSecond) {
    PhysicsWorld w;
    BodyDesc d;
    d.useGravity = false;
    // Drag would slow the spin, and the body would stop short of the quarter turn.
    d.angularDrag = 0.0f;
    const BodyId b = w.createBody(d);
    w.setAngularVelocity(b, {0, 90, 0});
    EXPECT_NEAR(w.angularVelocity(b).y, 90.0f, 1e-3f);
    run(w, 50);  // one second
    const glm::vec3 fwd = w.bodyPose(b).rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(fwd.x, 1.0f, 1e-3f);
    EXPECT_NEAR(fwd.z, 0.0f, 1e-3f);
}

TEST(PhysicsBodies, DragSlowsByOneOverOnePlusDragTimesStep) {
    PhysicsWorld w;
    BodyDesc d;
    d.useGravity = false;
    d.drag = 1.0f;
    const BodyId b = w.createBody(d);
    w.setVelocity(b, {10, 0, 0});
    run(w, 1);
    // Here 10 / 1.02 = 9.8039. The tolerance is tight enough to tell this rule from 10 × (1 -
    // 0.02) = 9.8 and from exponential decay, 9.8020.
    EXPECT_NEAR(w.velocity(b).x, 10.0f / (1.0f + kStep), 1e-3f);
    w.setDrag(b, 0.0f, 0.0f);
    const float v = w.velocity(b).x;
    run(w, 5);
    EXPECT_FLOAT_EQ(w.velocity(b).x, v);
}

TEST(PhysicsBodies, SleepAndWake) {
    PhysicsWorld w;
    const auto box = addBox(w, {0, 10, 0});
    run(w, 5);
    w.sleep(box.body);
    EXPECT_TRUE(w.isSleeping(box.body));
    // Sleeping discards the speed gathered in the fall, so after waking the body starts again from
    // rest.
    EXPECT_EQ(w.velocity(box.body), glm::vec3(0.0f));
    const float y = w.bodyPose(box.body).position.y;
    run(w, 20);
    EXPECT_TRUE(w.isSleeping(box.body));
    EXPECT_FLOAT_EQ(w.bodyPose(box.body).position.y, y);
    w.wakeUp(box.body);
    EXPECT_FALSE(w.isSleeping(box.body));
    run(w, 5);
    EXPECT_LT(w.bodyPose(box.body).position.y, y);
}

TEST(PhysicsBodies, RestingBodiesFallAsleepAndForcesWakeThem) {
    PhysicsWorld w;
    addFloor(w);
    const auto box = addBox(w, {0, 0.5f, 0});
    run(w, 200);
    EXPECT_TRUE(w.isSleeping(box.body));
    // The force must wake the body when it is added; on a body left asleep, the steps below would
    // not move it. In 0.1 seconds it rises about 0.44 units.
    w.addForce(box.body, {0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(w.isSleeping(box.body));
    run(w, 5);
    EXPECT_GT(w.bodyPose(box.body).position.y, 0.6f);
}

TEST(PhysicsBodies, RemovedBodyIsGoneAndIdsAreNotReused) {
    PhysicsWorld w;
    const auto a = addBox(w, {0, 0, 0});
    w.removeBody(a.body);
    EXPECT_FALSE(w.hasBody(a.body));
    // Removing a body takes its collider with it.
    EXPECT_FALSE(w.hasCollider(a.collider));
    const auto b = addBox(w, {0, 0, 0});
    EXPECT_NE(a.body, b.body);
    EXPECT_NE(a.collider, b.collider);
    EXPECT_FALSE(w.hasBody(a.body));
    // Calls on the old id change nothing.
    w.setVelocity(a.body, {1, 2, 3});
    // The new box stands where the old one did, and its zero velocity shows that the call on the
    // old id did not reach it.
    EXPECT_EQ(w.velocity(b.body), glm::vec3(0.0f));
    EXPECT_EQ(w.velocity(a.body), glm::vec3(0.0f));
}

TEST(PhysicsBodies, MassIsKeptAboveZero) {
    PhysicsWorld w;
    const auto box = addBox(w, {0, 0, 0}, 1.0f, 2.5f);
    EXPECT_FLOAT_EQ(w.mass(box.body), 2.5f);
    // In Bullet a mass of zero means a static body, so a zero stored as given would stop this one
    // from moving.
    w.setMass(box.body, 0.0f);
    EXPECT_GT(w.mass(box.body), 0.0f);
}

}  // namespace
}  // namespace cr::phys
