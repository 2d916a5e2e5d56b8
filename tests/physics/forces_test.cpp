/*
 * Checks how pushes on a body turn into velocity, depending on the force mode, the mass, and
 * whether the body is kinematic or frozen on an axis. The bodies get no colliders, so contacts
 * cannot disturb the numbers. The tests rely on an order: velocity is read after addForce for what
 * acts at once, and again after step() for what acts over the step.
 */
#include "physics_test_support.h"

namespace cr::phys {
namespace {

using test::kStep;

// Gravity is off so that the pushes alone change the velocity.
BodyId floatingBody(PhysicsWorld& w, float mass) {
    BodyDesc d;
    d.mass = mass;
    d.useGravity = false;
    return w.createBody(d);
}

TEST(PhysicsForces, ContinuousForceOfOneStepOnUnitMass) {
    PhysicsWorld w;
    BodyDesc d;
    d.mass = 1.0f;
    const BodyId b = w.createBody(d);
    w.addForce(b, glm::vec3(0, 0, -1) * 3500.0f, ForceMode::Force);
    EXPECT_EQ(w.velocity(b), glm::vec3(0.0f));  // acts over the step, not at once
    w.step(kStep);
    // 3500 on 1 kg for 0.02 s gives 3500 × 0.02 = 70. The y velocity is not checked, since gravity
    // is not switched off for this body.
    EXPECT_NEAR(w.velocity(b).z, -70.0f, 1e-3f);
    EXPECT_NEAR(w.velocity(b).x, 0.0f, 1e-6f);
    // It acted for that one step only.
    w.step(kStep);
    EXPECT_NEAR(w.velocity(b).z, -70.0f, 1e-3f);
}

TEST(PhysicsForces, FourModesOnTwoKilograms) {
    struct Case {
        ForceMode mode;
        float atOnce;     // velocity right after the call (world units/s)
        float afterStep;  // velocity after one 0.02 s step
    };
    // Pushing with 10 along +x on a 2 kg body.
    const Case cases[] = {
        {ForceMode::Force, 0.0f, 10.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 0.0f, 10.0f * kStep},
        {ForceMode::Impulse, 10.0f / 2.0f, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f, 10.0f},
    };
    for (const auto& c : cases) {
        PhysicsWorld w;
        const BodyId b = floatingBody(w, 2.0f);
        w.addForce(b, {10, 0, 0}, c.mode);
        EXPECT_NEAR(w.velocity(b).x, c.atOnce, 1e-5f) << static_cast<int>(c.mode);
        w.step(kStep);
        EXPECT_NEAR(w.velocity(b).x, c.afterStep, 1e-5f) << static_cast<int>(c.mode);
    }
}

TEST(PhysicsForces, ForcesAddUpWithinAStep) {
    PhysicsWorld w;
    const BodyId b = floatingBody(w, 1.0f);
    w.addForce(b, {100, 0, 0});
    w.addForce(b, {50, 0, 0});
    w.addForce(b, {1, 0, 0}, ForceMode::Impulse);
    w.step(kStep);
    // The two forces give 150 × 0.02 = 3 and the impulse adds 1, so 4 in all.
    EXPECT_NEAR(w.velocity(b).x, 150.0f * kStep + 1.0f, 1e-4f);
}

TEST(PhysicsForces, KinematicBodiesIgnoreForces) {
    PhysicsWorld w;
    BodyDesc d;
    d.kinematic = true;
    const BodyId b = w.createBody(d);
    for (ForceMode m : {ForceMode::Force, ForceMode::Acceleration, ForceMode::Impulse,
                        ForceMode::VelocityChange}) {
        w.addForce(b, {10, 0, 0}, m);
    }
    w.step(kStep);
    EXPECT_EQ(w.velocity(b), glm::vec3(0.0f));
    EXPECT_EQ(w.bodyPose(b).position, glm::vec3(0.0f));
}

TEST(PhysicsForces, FrozenAxisTakesNoForce) {
    PhysicsWorld w;
    const BodyId b = floatingBody(w, 1.0f);
    w.setFreeze(b, FreezePositionX);
    for (ForceMode m : {ForceMode::Force, ForceMode::Acceleration, ForceMode::Impulse,
                        ForceMode::VelocityChange}) {
        w.addForce(b, {10, 0, 10}, m);
    }
    w.step(kStep);
    EXPECT_EQ(w.velocity(b).x, 0.0f);
    // The four modes add up to 0.2 + 0.2 + 10 + 10 = 20.4 on the free axis, so passing 20 needs
    // both instant modes to have worked.
    EXPECT_GT(w.velocity(b).z, 20.0f);
}

}  // namespace
}  // namespace cr::phys
