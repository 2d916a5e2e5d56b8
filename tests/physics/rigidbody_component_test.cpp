// Rigid bodies through the world's frame: falling and resting, forces, the gravity switch,
// kinematic placement, sleep, freezing, and leaving and joining the simulation.
#include "component_support.h"

#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"

#include <gtest/gtest.h>

#include <memory>

namespace cr::physc {
namespace {

// Raises its object along the world's up axis while `lifting`, as the player animal's jump does.
class Lifter final : public Behaviour {
public:
    // Off at first, so a test can let the box settle before it switches the lift on.
    bool lifting = false;
    float speed = 15;  // world units/second
    void onFrame() override {
        // Scaled by the frame time: at 0.02 s a frame lifts by 15 * 0.02 = 0.3 units. World space
        // keeps the path vertical even if the box has tilted.
        if (lifting) transform().translate(kUp * speed * deltaTime(), Space::World);
    }
};

TEST(PhysicsBodies, BoxesDroppedOnTheGroundComeToRestOnIt) {
    PhysicsScene s;
    ASSERT_EQ(s.load("drop.json"), "");
    EXPECT_EQ(s.physics.bodyCount(), 3u);
    EXPECT_EQ(s.physics.colliderCount(), 4u);
    // 250 ticks are 5 s, time enough to fall, settle and lose the remaining speed.
    s.tick(250);
    struct Case {
        const char* path;
        float restY;  // world units: half the shape's height, or the wheel's offset above it
    };
    // The cart rests on its wheel, so its origin stays one unit above the wheel's centre at 0.5.
    // The barrel's radius follows the object's scale: 0.25 * 2 = 0.5.
    const Case cases[] = {
        {"Crate", 0.5f},        // a unit box
        {"Barrel", 0.5f},       // a 0.25 sphere scaled by 2
        {"Cart", 1.5f},         // its wheel, one unit below it, has radius 0.5
        {"Cart/Wheel", 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(s.object(c.path).transform().position().y, c.restY, 0.02f) << c.path;
    }
    auto& crate = s.get<Rigidbody>("Crate");
    EXPECT_NEAR(glm::length(crate.velocity()), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(crate.mass(), 2.0f);
    // Still turned as it was dropped: it fell flat.
    EXPECT_NEAR(s.object("Crate").transform().eulerAngles().y, 30.0f, 0.5f);
    // The wheel is part of the cart's body.
    EXPECT_EQ(s.get<SphereCollider>("Cart/Wheel").attachedRigidbody(), &s.get<Rigidbody>("Cart"));
}

TEST(PhysicsBodies, AForceOf3500OnAUnitMassForOneStepGives70UnitsPerSecond) {
    PhysicsScene s;
    ASSERT_EQ(s.load("push.json"), "");
    auto& rb = s.get<Rigidbody>("Ball");
    s.tick();  // the push (first-run step), then one physics step of 0.02 s
    EXPECT_NEAR(rb.velocity().z, -70.0f, 1e-3f);
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.02f, 1e-4f);
    s.tick();  // a force acts for one step only
    EXPECT_NEAR(rb.velocity().z, -70.0f, 1e-3f);
    // Each step moves the ball with the speed it has just gained: -1.4 after the first step and
    // -2.8 after the second. Moving with the speed from before the step would give only -1.4 here.
    EXPECT_NEAR(s.object("Ball").transform().position().z, -70.0f * 0.04f, 1e-3f);
}

TEST(PhysicsBodies, TheFourForceModes) {
    struct Case {
        const char* name;
        ForceMode mode;
        float dv;  // world units/second after one step, for (0, 0, 10) on a 2 kg body
    };
    // The 2 kg separate the modes: force and impulse are divided by the mass, the other two are
    // not, and only force and acceleration are multiplied by the 0.02 s of the step. A mass of 1
    // would make force and acceleration look the same.
    const Case cases[] = {
        {"force: 10 N / 2 kg over 0.02 s", ForceMode::Force, 0.1f},
        {"acceleration: 10 over 0.02 s", ForceMode::Acceleration, 0.2f},
        {"impulse: 10 N s / 2 kg", ForceMode::Impulse, 5.0f},
        {"velocity change: 10", ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        // A new scene for each mode, so no speed is left over from the one before.
        PhysicsScene s;
        SceneObject& o = s.world.createObject("Ball");
        auto& rb = o.addComponent<Rigidbody>();
        rb.setMass(2);
        // Without gravity the vertical speed stays at zero, and the push is the only thing that
        // can change the velocity.
        rb.setUseGravity(false);
        o.addComponent<SphereCollider>();
        auto& push = o.addComponent<PushOnStart>();
        push.force = {0, 0, 10};
        push.mode = c.mode;
        s.tick();
        EXPECT_NEAR(rb.velocity().z, c.dv, 1e-5f) << c.name;
        EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-6f) << c.name;
    }
}

TEST(PhysicsBodies, GravityOffHoldsAHandLiftedBodyAndOnLetsItFallBack) {
    PhysicsScene s;
    s.floor();
    SceneObject& animal = s.boxBody("Animal", {0, 0.5f, 0});
    auto& lifter = animal.addComponent<Lifter>();
    auto& rb = *animal.getComponent<Rigidbody>();
    s.tick(50);
    // Measured after a second of settling rather than taken as 0.5, so the later heights are
    // compared with where the box really came to rest.
    const float rest = animal.transform().position().y;
    EXPECT_NEAR(rest, 0.5f, 0.02f);

    // The jump: gravity off, then 30 frames of rising at 15 units/second.
    rb.setUseGravity(false);
    EXPECT_FALSE(rb.useGravity());
    lifter.lifting = true;
    s.tick(30);
    lifter.lifting = false;
    const float top = animal.transform().position().y;
    // 30 frames at 0.3 units each are 9 units. The body is dynamic all the while, so this also
    // checks that moves made on the transform are carried over to it and not undone by the step.
    EXPECT_NEAR(top, rest + 30 * 15 * 0.02f, 0.05f);
    s.tick(20);  // with gravity off it hangs there
    EXPECT_NEAR(animal.transform().position().y, top, 0.05f);

    rb.setUseGravity(true);
    // In 0.2 s gravity gives about -1.96 units/second and a drop of about 0.2 units, so both
    // limits below leave room.
    s.tick(10);
    EXPECT_LT(animal.transform().position().y, top - 0.1f);
    EXPECT_LT(rb.velocity().y, -1.0f);
    // 3 s, where the fall of about 9 units takes some 1.4 s; the rest is for settling.
    s.tick(150);
    EXPECT_NEAR(animal.transform().position().y, rest, 0.02f);
}

TEST(PhysicsBodies, KinematicBodiesFollowTheirTransformsAndPushDynamicOnes) {
    PhysicsScene s;
    s.floor();
    SceneObject& crate = s.boxBody("Crate", {0, 0.5f, 3});
    SceneObject& pusher = s.boxBody("Pusher", {0, 0.5f, 0});
    auto& prb = *pusher.getComponent<Rigidbody>();
    prb.setKinematic(true);
    EXPECT_TRUE(prb.isKinematicNow());
    s.tick(10);
    // Moved by hand at 5 units/second toward the crate, through it.
    for (int i = 0; i < 100; ++i) {
        // 0.1 units a tick, 10 units in 100 ticks. The gap between the facing sides is 2 units, so
        // the crate is reached after about 20 ticks and pushed from then on.
        pusher.transform().translate({0, 0, 5 * 0.02f});
        s.tick();
    }
    // Exactly where the transform was put: the crate's resistance must not hold a kinematic body
    // back.
    EXPECT_NEAR(pusher.transform().position().z, 10.0f, 1e-4f);
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-4f);  // gravity does not move it
    EXPECT_GT(crate.transform().position().z, 10.4f);            // shoved ahead of it
    EXPECT_NEAR(prb.position().z, 10.0f, 1e-4f);
}

TEST(PhysicsBodies, MovePositionTakesEffectAtTheNextStep) {
    PhysicsScene s;
    SceneObject& o = s.boxBody("Lift", {0, 0, 0});
    auto& rb = *o.getComponent<Rigidbody>();
    rb.setKinematic(true);
    // Only notes the target. The transform must not change until a step has run, which the check
    // before the tick confirms.
    rb.movePosition({1, 2, 3});
    rb.moveRotation(angleAxis(90, kUp));
    EXPECT_NEAR(o.transform().position().x, 0.0f, 1e-6f);
    s.tick();
    EXPECT_NEAR(o.transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(o.transform().position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(o.transform().position().z, 3.0f, 1e-5f);
    // A quarter turn about the up axis takes forward from +z to +x.
    EXPECT_NEAR(o.transform().forward().x, 1.0f, 1e-5f);
    // A hand move later is taken as usual.
    o.transform().setPosition({5, 5, 5});
    s.tick();
    // The earlier target was used up by its step. Were it kept, it would pull the body back to (1,
    // 2, 3) and undo the hand move.
    EXPECT_NEAR(rb.position().x, 5.0f, 1e-5f);
}

TEST(PhysicsBodies, SleepWakeAndTimeStandingStill) {
    PhysicsScene s;
    s.floor();
    SceneObject& o = s.boxBody("Box", {0, 3, 0});
    auto& rb = *o.getComponent<Rigidbody>();
    // 0.1 s of falling, so the box is in mid-air and has speed when it is put to sleep.
    s.tick(5);
    rb.sleep();
    EXPECT_TRUE(rb.isSleeping());
    const float y = o.transform().position().y;
    s.tick(5);
    EXPECT_FLOAT_EQ(o.transform().position().y, y);  // asleep in mid-air until woken
    rb.wakeUp();
    EXPECT_FALSE(rb.isSleeping());
    s.tick(5);
    EXPECT_LT(o.transform().position().y, y);

    const float before = o.transform().position().y;
    // With time stopped no step may move the body, so the heights are compared for equality over
    // 20 ticks. One tick after time runs again has to show movement.
    s.world.time().timeScale = 0;
    s.tick(20);
    EXPECT_FLOAT_EQ(o.transform().position().y, before);
    s.world.time().timeScale = 1;
    s.tick();
    EXPECT_LT(o.transform().position().y, before);
}

TEST(PhysicsBodies, FrozenAxesAreNotUsed) {
    PhysicsScene s;
    SceneObject& o = s.boxBody("Rail", {0, 0, 0});
    auto& rb = *o.getComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.setFrozen<FreezePositionX>(true);
    // Adds to the flags already set; passing FreezeRotation alone would release the x axis again.
    rb.setFreeze(rb.freeze() | FreezeRotation);
    EXPECT_TRUE(rb.frozen<FreezePositionX>());
    EXPECT_FALSE(rb.frozen<FreezePositionY>());
    // The same speed on x and y, so the only difference between the two axes is the freeze. After
    // 10 ticks, 0.2 s, y has moved 5 * 0.2 = 1 unit and x not at all.
    rb.addForce({5, 5, 0}, ForceMode::VelocityChange);
    rb.addForce({0, 0, 0}, ForceMode::Force);
    // Would turn the box visibly within 0.2 s if rotation were not frozen.
    rb.setAngularVelocity({90, 90, 90});
    s.tick(10);
    EXPECT_FLOAT_EQ(o.transform().position().x, 0.0f);
    EXPECT_NEAR(o.transform().position().y, 5 * 0.2f, 1e-4f);
    EXPECT_NEAR(angleBetween(o.transform().rotation(), Quat(1, 0, 0, 0)), 0.0f, 1e-3f);
}

TEST(PhysicsBodies, ABodyLeavesWhileInactiveAndJoinsWhereItsTransformIsThen) {
    PhysicsScene s;
    s.floor();
    SceneObject& o = s.boxBody("Box", {0, 0.5f, 0});
    auto& rb = *o.getComponent<Rigidbody>();
    s.tick(10);
    o.setActive(false);
    EXPECT_FALSE(rb.isSimulated());
    // Deactivating the object takes its body out at once, without waiting for a tick.
    EXPECT_EQ(s.physics.bodyCount(), 0u);
    rb.addForce({0, 100, 0}, ForceMode::VelocityChange);  // out of the world: nothing happens
    EXPECT_EQ(rb.velocity(), Vec3(0));
    // Moved while out of the simulation, when there is no body to follow. Activation has to read
    // the transform as it is then, not the place where the body left.
    o.transform().setPosition({5, 4, 0});
    o.setActive(true);
    EXPECT_TRUE(rb.isSimulated());
    EXPECT_NEAR(rb.position().x, 5.0f, 1e-6f);
    // The ignored push must not have been kept for later. With no speed on return, the box falls
    // straight down and x stays at 5.
    EXPECT_EQ(rb.velocity(), Vec3(0));
    s.tick(150);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(o.transform().position().x, 5.0f, 0.01f);
}

TEST(PhysicsBodies, ANavigationAgentThatIsOnMakesTheBodyKinematic) {
    PhysicsScene s;
    s.floor();
    SceneObject& rival = s.boxBody("Rival", {0, 3, 0});
    auto& rb = *rival.getComponent<Rigidbody>();
    // Adding the agent is enough: the checks that follow hold before any tick.
    auto& agent = rival.addComponent<NavAgent>();
    EXPECT_TRUE(rb.isHeldKinematic());
    // The body's own setting stays untouched while the agent holds it, so releasing the hold gives
    // back what was set before. isKinematicNow() is true for either reason.
    EXPECT_FALSE(rb.isKinematic());
    EXPECT_TRUE(rb.isKinematicNow());
    s.tick(20);
    EXPECT_NEAR(rival.transform().position().y, 3.0f, 1e-6f);  // placed, not falling
    // Asks the backend too, since the component's answer alone would not show that the simulation
    // treats the body as kinematic.
    EXPECT_TRUE(s.physics.backend().isKinematic(rb.bodyId()));

    // The spawner switches the chosen animal's agent off: physics has it again.
    agent.setEnabled(false);
    EXPECT_FALSE(rb.isKinematicNow());
    s.tick(100);
    EXPECT_NEAR(rival.transform().position().y, 0.5f, 0.02f);
    agent.setEnabled(true);
    // The component's answer follows the agent at once, but the backend is asked only after a tick
    // has carried the change over.
    s.tick();
    EXPECT_TRUE(s.physics.backend().isKinematic(rb.bodyId()));
    // Destroying the agent must end the hold just as switching it off does, or the body would stay
    // kinematic with nothing left to release it.
    s.world.destroy(agent);
    s.tick(2);
    EXPECT_FALSE(rb.isHeldKinematic());
    EXPECT_FALSE(s.physics.backend().isKinematic(rb.bodyId()));
}

TEST(PhysicsBodies, RootMotionMovesTheObjectAndTheBodyFollows) {
    PhysicsScene s;
    SceneObject& frog = s.boxBody("Frog", {0, 0, 0});
    auto& rb = *frog.getComponent<Rigidbody>();
    rb.setUseGravity(false);
    // The animator finds the receiver among the object's components.
    ASSERT_EQ(frog.getComponent<RootMotionReceiver>(), static_cast<RootMotionReceiver*>(&rb));
    // Moves and turns the transform immediately, before any tick; the body takes the new pose over
    // in the step that follows.
    frog.getComponent<RootMotionReceiver>()->applyRootMotion({0, 0, 0.5f}, angleAxis(90, kUp));
    EXPECT_NEAR(frog.transform().position().z, 0.5f, 1e-6f);
    EXPECT_NEAR(frog.transform().forward().x, 1.0f, 1e-6f);
    s.tick();
    EXPECT_NEAR(rb.position().z, 0.5f, 1e-5f);
    EXPECT_NEAR((rb.rotation() * kForward).x, 1.0f, 1e-5f);
}

TEST(PhysicsBodies, ComponentsLiveBeforeTheSystemJoinAtTheFirstStep) {
    installLog(true);
    registerTestTypes();
    World world;
    SceneObject& o = world.createObject("Early");
    o.transform().setPosition({0, 10, 0});
    auto& rb = o.addComponent<Rigidbody>();
    o.addComponent<BoxCollider>();
    // Components may exist in a world that has no physics; they just take no part in a simulation
    // yet.
    EXPECT_FALSE(rb.isSimulated());
    PhysicsSystem physics;
    // Added after the components, so the system has to pick up what is already there. The first
    // tick both joins the body and makes it fall.
    world.addSystem(&physics);
    world.tick(0.02);
    EXPECT_TRUE(rb.isSimulated());
    EXPECT_EQ(physics.colliderCount(), 1u);
    EXPECT_LT(o.transform().position().y, 10.0f);
    // The system was declared after the world and is destroyed before it, so it is taken out
    // first; the world would otherwise be left holding a pointer to a dead system.
    world.removeSystem(&physics);
}

TEST(PhysicsBodies, EitherTheWorldOrTheSystemMayGoFirst) {
    installLog(true);
    registerTestTypes();
    // Runs the same setup for both orders of destruction. Unique pointers let each side be ended
    // at a chosen moment.
    for (bool worldFirst : {true, false}) {
        auto physics = std::make_unique<PhysicsSystem>();
        auto world = std::make_unique<World>();
        world->addSystem(physics.get());
        SceneObject& gate = world->createObject("Gate");
        gate.addComponent<BoxCollider>().setTrigger(true);
        gate.addComponent<TriggerProbe>();
        SceneObject& cart = world->createObject("Cart");
        cart.addComponent<Rigidbody>().setUseGravity(false);
        // The wheel has no body of its own and belongs to the cart's. Cart and gate are both at
        // the origin, and gravity is off, so the wheel stays inside the trigger.
        world->createObject("Wheel", &cart.transform()).addComponent<SphereCollider>();
        world->tick(0.02);
        // One pair is touching when the teardown starts, so both orders have to deal with an open
        // contact and not just with idle colliders.
        ASSERT_EQ(physics->touchingPairs(), 1u);
        if (worldFirst) {
            world.reset();  // no callbacks while it is torn down
            // The world's end has to clear its bodies and colliders out of the system, which
            // outlives it here and is destroyed next.
            EXPECT_EQ(physics->bodyCount(), 0u);
            EXPECT_EQ(physics->colliderCount(), 0u);
            physics.reset();
        } else {
            // Here the system goes first, so it is detached before it is freed. The components
            // live on and must report that they are no longer simulated.
            world->removeSystem(physics.get());
            physics.reset();
            EXPECT_FALSE(cart.getComponent<Rigidbody>()->isSimulated());
            world.reset();
        }
    }
}

}  // namespace
}  // namespace cr::physc
