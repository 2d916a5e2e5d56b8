// Trigger entries and exits as behaviours receive them: both sides, the body's object for a child
// collider, fast crossings, hand moves and teleports, and exits when a side leaves the world.
#include "component_support.h"

#include <gtest/gtest.h>

namespace cr::physc {
namespace {

using Lines = std::vector<std::string>;

// A floating ball body of radius 0.25 named `name`, with a probe.
SceneObject& ball(PhysicsScene& s, const std::string& name, const Vec3& at) {
    // Every caller gets the same shape: one body, one sphere on the same object and one probe, so
    // events for the collider and for the body land in a single list. With gravity off, a ball
    // keeps to the straight line its velocity or placement gives it.
    SceneObject& o = s.world.createObject(name);
    o.transform().setPosition(at);
    auto& rb = o.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    o.addComponent<SphereCollider>().setRadius(0.25f);
    o.addComponent<TriggerProbe>();
    return o;
}

// Dereferences the lookup unchecked, so the object must already carry a TriggerProbe.
TriggerProbe& probe(SceneObject& o) { return *o.getComponent<TriggerProbe>(); }

TEST(PhysicsTriggerComponents, AFastCrossingReportsOneEntryAndOneExitOnEachSide) {
    struct Case {
        const char* name;
        float speed;     // world units/second along +z
        bool onChild;    // the collider sits on a child of the body's object
    };
    const Case cases[] = {
        {"fast, collider on the body's object", 100.0f, false},
        {"fast, collider on a child", 100.0f, true},
        {"slow, collider on a child", 3.0f, true},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        // The gate spans z 4.95 to 5.05. At 100 units/second a step covers 2 units, so the body
        // goes 0.3, 2.3, 4.3, 6.3 and its ball never ends a step touching the gate; only a sweep
        // between poses can find the crossing. At 3 units/second a step is 0.06, and the pair
        // overlaps for several steps without a second entry.
        SceneObject& gate = s.triggerBox("Gate", {0, 0, 5}, {10, 10, 0.1f});
        SceneObject& sled = s.world.createObject("Sled");
        sled.transform().setPosition({0, 0, 0.3f});
        auto& rb = sled.addComponent<Rigidbody>();
        rb.setUseGravity(false);
        sled.addComponent<TriggerProbe>();
        SceneObject* holder = &sled;
        if (c.onChild) {
            holder = &s.world.createObject("Runner", &sled.transform());
            holder->transform().setLocalPosition({0, 0, 0.2f});
            // The child has its own probe besides the one on the body's object, so the test can
            // tell whether both are called.
            holder->addComponent<TriggerProbe>();
        }
        holder->addComponent<SphereCollider>().setRadius(0.25f);
        rb.setVelocity({0, 0, c.speed});
        // Enough steps to travel about 10 units, plus two spare: at 3 units/second, 166 + 2 steps
        // of 0.06 end near z = 10.4, well past the gate.
        s.tick(static_cast<int>(10.0f / c.speed / 0.02f) + 2);
        ASSERT_GT(sled.transform().position().z, 6.0f) << c.name;
        // The gate is told of the object that holds the collider, so with a child it hears
        // "Runner" and not "Sled".
        const std::string crosser = holder->name();
        EXPECT_EQ(probe(gate).events, (Lines{"entry " + crosser, "exit " + crosser})) << c.name;
        EXPECT_EQ(probe(*holder).events, (Lines{"entry Gate", "exit Gate"})) << c.name;
        // Without a child, holder is the sled itself and its list has just been checked.
        if (c.onChild) {
            EXPECT_EQ(probe(sled).events, (Lines{"entry Gate", "exit Gate"})) << c.name;
        }
        EXPECT_EQ(s.physics.touchingPairs(), 0u) << c.name;
    }
}

TEST(PhysicsTriggerComponents, HandMovesAreSweptButTeleportsJumpOverTriggers) {
    struct Case {
        const char* name;
        float to;  // z the kinematic body is put at in one frame, from 0
        bool markTeleport;
        bool reparent;
        int crossings;
    };
    // Distance alone separates the first two cases: 10 units in a frame is still swept, 30 is
    // taken as a jump. The last two also go only 10 units, so it is the mark or the new parent
    // that suppresses the sweep.
    const Case cases[] = {
        {"a move across the gate", 10.0f, false, false, 1},
        {"a jump past the teleport distance", 30.0f, false, false, 0},
        {"a move marked as a teleport", 10.0f, true, false, 0},
        {"a re-parenting move", 10.0f, false, true, 0},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        SceneObject& gate = s.triggerBox("Gate", {0, 0, 5}, {10, 10, 0.5f});
        SceneObject& dart = ball(s, "Dart", {0, 0, 0});
        dart.getComponent<Rigidbody>()->setKinematic(true);
        SceneObject& shooter = s.world.createObject("Shooter");
        // Lets the body settle into the world at z = 0 first, so that the later placement is a
        // move from a known pose and not its first appearance.
        s.tick(2);
        if (c.reparent) dart.transform().setParent(&shooter.transform());
        dart.transform().setPosition({0, 0, c.to});
        if (c.markTeleport) s.physics.markTeleport(dart);
        s.tick(2);
        // A swept crossing starts and ends outside the gate, so entry and exit come as a pair or
        // not at all, and one number serves both sides.
        const int n = c.crossings;
        EXPECT_EQ(probe(gate).count("entry Dart"), n) << c.name;
        EXPECT_EQ(probe(gate).count("exit Dart"), n) << c.name;
        EXPECT_EQ(probe(dart).count("entry Gate"), n) << c.name;
        EXPECT_EQ(probe(dart).count("exit Gate"), n) << c.name;
    }
}

TEST(PhysicsTriggerComponents, ASideThatLeavesEndsThePairAtOnce) {
    enum class Who { Gate, Dart };
    struct Case {
        const char* name;
        Who survivor;
        std::function<void(PhysicsScene&, SceneObject& gate, SceneObject& dart)> act;
        bool atOnce;              // the exit comes before the call returns (else at the frame's end)
        bool leaverHearsToo;      // the leaving side still runs and hears of it
    };
    const Case cases[] = {
        {"the trigger's object deactivated", Who::Dart,
         [](PhysicsScene&, SceneObject& g, SceneObject&) { g.setActive(false); }, true, false},
        {"the trigger's object destroyed", Who::Dart,
         [](PhysicsScene& s, SceneObject& g, SceneObject&) { s.world.destroy(g); }, false, false},
        {"the trigger's object destroyed now", Who::Dart,
         [](PhysicsScene& s, SceneObject& g, SceneObject&) { s.world.destroyNow(g); }, true, false},
        {"the trigger's collider switched off", Who::Dart,
         [](PhysicsScene&, SceneObject& g, SceneObject&) { g.getComponent<BoxCollider>()->setEnabled(false); },
         true, true},
        {"the trigger's collider destroyed", Who::Dart,
         [](PhysicsScene& s, SceneObject& g, SceneObject&) { s.world.destroy(*g.getComponent<BoxCollider>()); },
         false, true},
        {"the body's object deactivated", Who::Gate,
         [](PhysicsScene&, SceneObject&, SceneObject& d) { d.setActive(false); }, true, false},
        {"the body's object destroyed now", Who::Gate,
         [](PhysicsScene& s, SceneObject&, SceneObject& d) { s.world.destroyNow(d); }, true, false},
        {"the body's parent deactivated", Who::Gate,
         [](PhysicsScene&, SceneObject&, SceneObject& d) { d.transform().parent()->object().setActive(false); },
         true, false},
        {"the Rigidbody removed (the collider stays, static)", Who::Gate,
         [](PhysicsScene& s, SceneObject&, SceneObject& d) { s.world.destroy(*d.getComponent<Rigidbody>()); },
         false, true},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        // Gate and ball share the origin, so they overlap from the start and the pair begins
        // without any motion.
        SceneObject& gate = s.triggerBox("Gate", {0, 0, 0}, {2, 2, 2});
        SceneObject& holder = s.world.createObject("Holder");
        SceneObject& dart = ball(s, "Dart", {0, 0, 0});
        // The extra parent is there for the case that deactivates the body from above.
        dart.transform().setParent(&holder.transform());
        s.tick(2);
        ASSERT_EQ(probe(gate).events, Lines{"entry Dart"}) << c.name;
        ASSERT_EQ(probe(dart).events, Lines{"entry Gate"}) << c.name;
        const bool gateSurvives = c.survivor == Who::Gate;
        TriggerProbe& survivor = probe(gateSurvives ? gate : dart);
        // A Ref, because some actions destroy the leaver's object; it then tests false instead of
        // dangling. The survivor is never destroyed, so a plain reference will do.
        const Ref<TriggerProbe> leaver(probe(gateSurvives ? dart : gate));
        const std::string expected = gateSurvives ? "exit Dart" : "exit Gate";
        const std::string heard = gateSurvives ? "exit Gate" : "exit Dart";
        c.act(s, gate, dart);
        // Deactivating, disabling and destroyNow must report before they return. destroy() is
        // deferred, so its exit may not have come yet.
        EXPECT_EQ(survivor.count(expected), c.atOnce ? 1 : 0) << c.name;
        // Runs past the end of the frame for the deferred cases, then on to catch a repeated exit
        // or a new entry. With the Rigidbody gone the ball still overlaps the gate, but two static
        // colliders do not report.
        s.tick(5);
        EXPECT_EQ(survivor.count(expected), 1) << c.name;
        EXPECT_EQ(survivor.events.size(), 2u) << c.name;  // nothing entered again
        EXPECT_EQ(s.physics.touchingPairs(), 0u) << c.name;
        // Only the collider or the Rigidbody went, so the leaver's probe is still active and must
        // hear the exit as well.
        if (c.leaverHearsToo) {
            ASSERT_TRUE(leaver) << c.name;
            EXPECT_EQ(leaver->events, (Lines{gateSurvives ? "entry Gate" : "entry Dart", heard})) << c.name;
        } else if (leaver) {
            EXPECT_EQ(leaver->events.size(), 1u) << c.name;  // switched off with its object first
        }
    }
}

TEST(PhysicsTriggerComponents, AChildColliderThatLeavesTellsItsBodysObjectToo) {
    PhysicsScene s;
    SceneObject& gate = s.triggerBox("Gate", {0, 0, 0}, {2, 2, 2});
    // The sled's own ball sits at z = 5, clear of the gate's -1 to 1. The runner's local -5 brings
    // it to z = 0, so every event here comes from the child's collider.
    SceneObject& sled = ball(s, "Sled", {0, 0, 5});
    SceneObject& runner = s.world.createObject("Runner", &sled.transform());
    runner.transform().setLocalPosition({0, 0, -5});
    runner.addComponent<SphereCollider>().setRadius(0.25f);
    runner.addComponent<TriggerProbe>();
    s.tick(2);
    EXPECT_EQ(probe(gate).events, Lines{"entry Runner"});
    EXPECT_EQ(probe(sled).events, Lines{"entry Gate"});
    // No tick follows: the exit must reach the gate and the sled during this call.
    runner.setActive(false);
    EXPECT_EQ(probe(gate).events, (Lines{"entry Runner", "exit Runner"}));
    EXPECT_EQ(probe(sled).events, (Lines{"entry Gate", "exit Gate"}));
    EXPECT_EQ(probe(runner).events, Lines{"entry Gate"});  // switched off with its object
    runner.setActive(true);
    s.tick();
    // Coming back while still inside counts as a fresh entry. The runner therefore logs two
    // entries with no exit between them.
    EXPECT_EQ(probe(gate).count("entry Runner"), 2);
    EXPECT_EQ(probe(runner).count("entry Gate"), 2);
}

TEST(PhysicsTriggerComponents, AReceiverThatDestroysTheOtherSideEndsTheOthersCalls) {
    PhysicsScene s;
    SceneObject& coin = s.triggerBox("Coin", {0, 0, 0}, {1, 1, 1});
    SceneObject& player = ball(s, "Player", {0, 0, -3});
    // The hook destroys the player during a tick, so it may only be looked at through a Ref
    // afterwards.
    const Ref<SceneObject> playerRef(player);
    probe(coin).onEntryHook = [&](TriggerProbe&, Collider& other) { s.world.destroyNow(other.object()); };
    player.getComponent<Rigidbody>()->setVelocity({0, 0, 10});
    // At 0.2 a step the ball touches the coin's face (z = -0.5) at about z = -0.75, some 12 steps
    // in, so 30 steps are ample.
    s.tick(30);
    // The coin heard the entry, destroyed the player, and then heard that it left; the player,
    // destroyed before its turn, heard nothing.
    EXPECT_EQ(probe(coin).events, (Lines{"entry Player", "exit Player"}));
    EXPECT_FALSE(playerRef);
    EXPECT_EQ(s.physics.touchingPairs(), 0u);
}

TEST(PhysicsTriggerComponents, ATriggerRemovedByItsOwnReceiverLikeACoin) {
    PhysicsScene s;
    const Ref<SceneObject> coin(s.triggerBox("Coin", {0, 0, 0}, {1, 1, 1}));
    SceneObject& player = ball(s, "Player", {0, 0, -3});
    int entries = 0;
    probe(player).onEntryHook = [&](TriggerProbe&, Collider& other) {
        ++entries;
        // The deferred destroy keeps the coin alive while its entry is still being delivered; the
        // exit follows from its removal, not from the player flying out the far side.
        s.world.destroy(other.object());
    };
    player.getComponent<Rigidbody>()->setVelocity({0, 0, 10});
    s.tick(60);
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(coin);
    EXPECT_EQ(probe(player).events, (Lines{"entry Coin", "exit Coin"}));
}

TEST(PhysicsTriggerComponents, AKinematicShotSensesAStaticWall) {
    PhysicsScene s;
    // A plain solid box without a body. The pair still reports, because the trigger side rides on
    // a kinematic body.
    SceneObject& wall = s.staticBox("Wall", {0, 0, 5}, {10, 10, 1});
    wall.addComponent<TriggerProbe>();
    SceneObject& shot = s.world.createObject("Shot");
    auto& rb = shot.addComponent<Rigidbody>();
    rb.setKinematic(true);
    auto& sphere = shot.addComponent<SphereCollider>();
    sphere.setRadius(0.2f);
    sphere.setTrigger(true);
    shot.addComponent<TriggerProbe>();
    // Flies at 20 units/second, moved by hand each frame as a projectile is, into the wall.
    for (int i = 0; i < 12; ++i) {
        shot.transform().translate({0, 0, 20 * 0.02f});
        s.tick();
    }
    // Steps of 0.4 bring the shot to z = 4.4 on frame 11, where its radius of 0.2 reaches the
    // wall's face at 4.5. It stops at 4.8, still inside, so no exit follows.
    EXPECT_EQ(probe(shot).events, Lines{"entry Wall"});
    EXPECT_EQ(probe(wall).events, Lines{"entry Shot"});
}

}  // namespace
}  // namespace cr::physc
