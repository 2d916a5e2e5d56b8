#include "physics_test_support.h"

#include "engine/physics/backend/character_controller.h"
#include "engine/physics/backend/world_impl.h"

#include <algorithm>
#include <string>

namespace cr::phys {
namespace {

using test::addBox;
using test::addFloor;
using test::addStaticBox;
using test::count;
using test::kStep;
using test::run;
using K = TriggerEvent::Kind;

// A floating sphere of radius `r` moving along +z at `speed`.
struct Mover {
    BodyId body;
    ColliderId collider;
};

Mover addMover(PhysicsWorld& w, float z, float speed, float r = 0.1f, std::uint64_t user = 7) {
    BodyDesc bd;
    bd.pose.position = {0, 0, z};
    bd.useGravity = false;
    const BodyId b = w.createBody(bd);
    ColliderDesc cd;
    cd.shape = SphereShape{r};
    cd.body = b;
    cd.userData = user;
    const ColliderId c = w.createCollider(cd);
    w.setVelocity(b, {0, 0, speed});
    return {b, c};
}

// A kinematic body carrying a trigger sphere of radius `r`.
Mover addCarriedTrigger(PhysicsWorld& w, float r, std::uint64_t user = 0) {
    BodyDesc bd;
    bd.kinematic = true;
    const BodyId b = w.createBody(bd);
    ColliderDesc t;
    t.shape = SphereShape{r};
    t.trigger = true;
    t.body = b;
    t.userData = user;
    return {b, w.createCollider(t)};
}

TEST(PhysicsTriggers, CrossingReportsExactlyOneEntryAndOneExit) {
    struct Case {
        const char* name;
        float speed;      // world units/s
        float thickness;  // of the trigger along the motion (world units)
    };
    const Case cases[] = {
        {"slow through a thick trigger", 5.0f, 1.0f},
        {"slow through a thin trigger", 5.0f, 0.1f},
        {"fast through a thin trigger", 60.0f, 0.1f},
        {"very fast through a thin trigger", 300.0f, 0.1f},
    };
    for (const auto& c : cases) {
        PhysicsWorld w;
        const ColliderId trig = addStaticBox(w, {0, 0, 5}, {10, 10, c.thickness}, true, 0, 42);
        // Starts at 0.5 so that at 60 units/s the end poses of the steps straddle the trigger
        // (4.1 then 5.3): only a sweep sees it.
        const Mover m = addMover(w, 0.5f, c.speed);
        const auto events = run(w, static_cast<int>(20.0f / c.speed / kStep) + 2);
        ASSERT_EQ(events.size(), 2u) << c.name;
        EXPECT_EQ(events[0], (TriggerEvent{K::Entry, trig, m.collider, 42, 7})) << c.name;
        EXPECT_EQ(events[1], (TriggerEvent{K::Exit, trig, m.collider, 42, 7})) << c.name;
        EXPECT_GT(w.bodyPose(m.body).position.z, 6.0f) << c.name;  // triggers do not stop bodies
    }
}

TEST(PhysicsTriggers, EntryAndExitComeInTheStepsTheyHappen) {
    PhysicsWorld w;
    const ColliderId trig = addStaticBox(w, {0, 0, 2}, {2, 2, 2}, true);
    const Mover m = addMover(w, 0.0f, 5.0f, 0.25f);  // 0.1 per step
    // The sphere touches the trigger (front face z = 1) once its centre passes z = 0.75.
    int entryStep = -1;
    int exitStep = -1;
    for (int i = 1; i <= 80; ++i) {
        for (const auto& e : w.step(kStep)) {
            EXPECT_EQ(e.a, trig);
            EXPECT_EQ(e.b, m.collider);
            (e.kind == K::Entry ? entryStep : exitStep) = i;
        }
    }
    EXPECT_EQ(entryStep, 8);  // z = 0.8 after step 8
    EXPECT_EQ(exitStep, 33);  // z = 3.3 after step 33, clear of the back face at 3 + 0.25
}

TEST(PhysicsTriggers, BodyRestingInsideReportsOnce) {
    PhysicsWorld w;
    addFloor(w);
    addStaticBox(w, {0, 1, 0}, {4, 2, 4}, true);
    const auto box = addBox(w, {0, 3, 0});
    const auto events = run(w, 400);
    ASSERT_TRUE(w.isSleeping(box.body));
    EXPECT_EQ(count(events, K::Entry), 1);
    EXPECT_EQ(count(events, K::Exit), 0);
}

TEST(PhysicsTriggers, RemovingOrDisablingEitherSideEndsThePair) {
    enum class End { RemoveCollider, RemoveBody, DisableCollider, RemoveTrigger, DisableTrigger };
    for (End how : {End::RemoveCollider, End::RemoveBody, End::DisableCollider, End::RemoveTrigger,
                    End::DisableTrigger}) {
        PhysicsWorld w;
        const ColliderId trig = addStaticBox(w, {0, 0, 0}, {4, 4, 4}, true, 0, 1);
        const Mover m = addMover(w, 0.0f, 0.0f, 0.5f, 2);
        auto events = run(w, 2);
        ASSERT_EQ(events.size(), 1u);
        switch (how) {
        case End::RemoveCollider: w.removeCollider(m.collider); break;
        case End::RemoveBody: w.removeBody(m.body); break;
        case End::DisableCollider: w.setColliderEnabled(m.collider, false); break;
        case End::RemoveTrigger: w.removeCollider(trig); break;
        case End::DisableTrigger: w.setColliderEnabled(trig, false); break;
        }
        events = run(w, 3);
        ASSERT_EQ(events.size(), 1u) << static_cast<int>(how);
        EXPECT_EQ(events[0], (TriggerEvent{K::Exit, trig, m.collider, 1, 2}))
            << static_cast<int>(how);
    }
}

TEST(PhysicsTriggers, ReenablingInsideEntersAgain) {
    PhysicsWorld w;
    const ColliderId trig = addStaticBox(w, {0, 0, 0}, {4, 4, 4}, true);
    const Mover m = addMover(w, 0.0f, 0.0f, 0.5f);
    run(w, 1);
    w.setColliderEnabled(trig, false);
    w.setColliderEnabled(trig, true);
    const auto events = run(w, 1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, K::Exit);
    EXPECT_EQ(events[1].kind, K::Entry);
    EXPECT_EQ(events[1].b, m.collider);
}

TEST(PhysicsTriggers, WhichPairsReport) {
    struct Case {
        const char* name;
        bool triggerOnKinematicBody;  // else a static trigger
        bool otherIsStatic;           // else a dynamic body
        bool otherIsTrigger;
        bool reports;
    };
    const Case cases[] = {
        {"static trigger, dynamic body", false, false, false, true},
        {"static trigger, static collider", false, true, false, false},
        {"static trigger, static trigger", false, true, true, false},
        {"kinematic trigger, static collider", true, true, false, true},
        {"kinematic trigger, static trigger", true, true, true, true},
        {"kinematic trigger, dynamic body", true, false, false, true},
    };
    for (const auto& c : cases) {
        PhysicsWorld w;
        w.setGravity(glm::vec3(0.0f));
        ColliderDesc t;
        t.shape = BoxShape{glm::vec3(2.0f)};
        t.trigger = true;
        if (c.triggerOnKinematicBody) {
            BodyDesc bd;
            bd.kinematic = true;
            t.body = w.createBody(bd);
        }
        w.createCollider(t);
        if (c.otherIsStatic) {
            addStaticBox(w, {0.5f, 0, 0}, glm::vec3(1.0f), c.otherIsTrigger);
        } else {
            addBox(w, {0.5f, 0, 0});
        }
        const auto events = run(w, 2);
        EXPECT_EQ(events.size(), c.reports ? 1u : 0u) << c.name;
    }
}

TEST(PhysicsTriggers, TwoTriggersReportOncePerPair) {
    PhysicsWorld w;
    const ColliderId fixed = addStaticBox(w, {0, 0, 0}, glm::vec3(2.0f), true);
    const Mover carried = addCarriedTrigger(w, 0.5f);
    const ColliderId moving = carried.collider;
    const auto events = run(w, 2);
    ASSERT_EQ(events.size(), 1u);
    const ColliderId lo = fixed.value < moving.value ? fixed : moving;
    EXPECT_EQ(events[0].a, lo);
}

TEST(PhysicsTriggers, LayersAndIgnoresApplyToTriggers) {
    LayerTable layers = LayerTable::defaults();
    layers.setCollides(8, 4, false);
    PhysicsWorld w(layers);
    addStaticBox(w, {0, 0, 0}, glm::vec3(4.0f), true, 4);
    const Mover player = addMover(w, 0.0f, 0.0f, 0.5f);
    w.setColliderLayer(player.collider, 8);
    const ColliderId other = addStaticBox(w, {10, 0, 0}, glm::vec3(4.0f), true);
    const Mover enemy = addMover(w, 0.0f, 0.0f, 0.5f);
    w.setBodyPose(enemy.body, Pose{{10, 0, 0}}, Placement::Teleport);
    w.ignoreCollision(other, enemy.collider);
    EXPECT_TRUE(run(w, 3).empty());
    // Lifting the ignore lets the pair report.
    w.ignoreCollision(other, enemy.collider, false);
    const auto events = run(w, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].a, other);
}

TEST(PhysicsTriggers, TriggerOnABodyMovesWithIt) {
    PhysicsWorld w;
    const ColliderId wall = addStaticBox(w, {0, 0, 10}, {10, 10, 1}, false, 0, 5);
    BodyDesc bd;
    bd.kinematic = true;
    const BodyId shot = w.createBody(bd);
    ColliderDesc t;
    t.shape = SphereShape{0.2f};
    t.trigger = true;
    t.body = shot;
    t.pose.position = {0, 0, 0.45f};
    t.userData = 9;
    const ColliderId trig = w.createCollider(t);
    // Flies at 20 units/s by direct placement, as a shot moved each frame does.
    std::vector<TriggerEvent> events;
    for (int i = 1; i <= 40; ++i) {
        w.setBodyPose(shot, Pose{{0, 0, 20.0f * kStep * i}});
        const auto& e = w.step(kStep);
        events.insert(events.end(), e.begin(), e.end());
        if (!events.empty()) break;
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (TriggerEvent{K::Entry, trig, wall, 9, 5}));
    // The trigger's centre was within its radius of the wall's face at z = 9.5.
    EXPECT_NEAR(w.colliderPose(trig).position.z, 9.5f, 0.4f + 0.2f);
}

TEST(PhysicsTriggers, PlacementAcrossATriggerIsSweptButATeleportIsNot) {
    for (Placement placement : {Placement::Move, Placement::Teleport}) {
        PhysicsWorld w;
        addStaticBox(w, {0, 0, 5}, {10, 10, 0.1f}, true);
        const Mover m = addMover(w, 0.0f, 0.0f);
        run(w, 1);
        w.setBodyPose(m.body, Pose{{0, 0, 10}}, placement);
        const auto events = run(w, 1);
        EXPECT_EQ(events.size(), placement == Placement::Move ? 2u : 0u);
    }
}

TEST(PhysicsTriggers, CharacterControllersSetOffTriggers) {
    PhysicsWorld w;
    addFloor(w);
    const ColliderId trig = addStaticBox(w, {0, 1, 3}, {4, 2, 0.1f}, true);
    ControllerDesc cd;
    cd.centre = {0, 1, 0};
    cd.radius = 0.3f;
    cd.userData = 77;
    const ControllerId id = w.createController(cd);
    CharacterController* cc = w.controller(id);
    std::vector<TriggerEvent> events;
    for (int i = 0; i < 10; ++i) {
        cc->move({0, -0.01f, 0.6f});  // 30 units/s in 0.02 s steps, past a thin trigger
        const auto& e = w.step(kStep);
        events.insert(events.end(), e.begin(), e.end());
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (TriggerEvent{K::Entry, trig, cc->collider(), 0, 77}));
    EXPECT_EQ(events[1].kind, K::Exit);
    // Standing in it and then removed: an exit follows.
    cc->setPosition({0, 0, 3}, Placement::Teleport);
    events = run(w, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, K::Entry);
    const ColliderId ccCollider = cc->collider();
    w.removeController(id);
    EXPECT_EQ(w.controller(id), nullptr);
    events = run(w, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (TriggerEvent{K::Exit, trig, ccCollider, 0, 77}));
}

TEST(PhysicsTriggers, EachColliderOfABodyReportsForItself) {
    PhysicsWorld w;
    const ColliderId trig = addStaticBox(w, {0, 0, 0}, {1, 10, 10}, true);
    BodyDesc bd;
    bd.pose.position = {-3, 0, 0};
    bd.useGravity = false;
    const BodyId b = w.createBody(bd);
    ColliderDesc front;
    front.shape = SphereShape{0.25f};
    front.body = b;
    front.pose.position = {1, 0, 0};
    front.userData = 1;
    ColliderDesc back = front;
    back.pose.position = {-1, 0, 0};
    back.userData = 2;
    const ColliderId f = w.createCollider(front);
    const ColliderId k = w.createCollider(back);
    w.setVelocity(b, {5, 0, 0});  // 0.1 per step
    std::vector<std::pair<int, TriggerEvent>> seen;
    for (int i = 1; i <= 80; ++i) {
        for (const auto& e : w.step(test::kStep)) seen.emplace_back(i, e);
    }
    ASSERT_EQ(seen.size(), 4u);
    // The front sphere (leading by 2) enters and leaves 20 steps before the back one.
    EXPECT_EQ(seen[0].second, (TriggerEvent{K::Entry, trig, f, 0, 1}));
    EXPECT_EQ(seen[1].second, (TriggerEvent{K::Exit, trig, f, 0, 1}));
    EXPECT_EQ(seen[2].second, (TriggerEvent{K::Entry, trig, k, 0, 2}));
    EXPECT_EQ(seen[3].second, (TriggerEvent{K::Exit, trig, k, 0, 2}));
    EXPECT_EQ(seen[2].first - seen[0].first, 20);
    EXPECT_EQ(seen[3].first - seen[1].first, 20);
}

TEST(PhysicsTriggers, TriggerFlagSwitchesAtRunTime) {
    PhysicsWorld w;
    addFloor(w, -5.0f);
    const ColliderId shelf = addStaticBox(w, {0, -0.5f, 0}, {4, 1, 4});
    const auto box = addBox(w, {0, 0.5f, 0});
    EXPECT_TRUE(run(w, 200).empty());
    EXPECT_NEAR(w.bodyPose(box.body).position.y, 0.5f, 0.01f);
    ASSERT_TRUE(w.isSleeping(box.body));  // and still it notices the shelf is gone
    w.setTrigger(shelf, true);
    EXPECT_TRUE(w.isTrigger(shelf));
    const auto events = run(w, 60);
    ASSERT_EQ(events.size(), 2u);  // fell into it and out through the bottom
    EXPECT_EQ(events[0], (TriggerEvent{K::Entry, shelf, box.collider, 0, 0}));
    EXPECT_EQ(events[1].kind, K::Exit);
    EXPECT_NEAR(w.bodyPose(box.body).position.y, -4.5f, 0.01f);
    w.setTrigger(shelf, false);
    w.setBodyPose(box.body, Pose{{0, 2, 0}}, Placement::Teleport);
    EXPECT_TRUE(run(w, 60).empty());
    EXPECT_NEAR(w.bodyPose(box.body).position.y, 0.5f, 0.01f);
}

TEST(PhysicsTriggers, NoStepNoEvents) {
    PhysicsWorld w;
    const ColliderId trig = addStaticBox(w, {0, 0, 0}, {4, 4, 4}, true);
    addMover(w, 0.0f, 0.0f, 0.5f);
    ASSERT_EQ(run(w, 1).size(), 1u);
    w.removeCollider(trig);
    EXPECT_TRUE(w.step(0.0f).empty());
    EXPECT_TRUE(w.triggerEvents().empty());
    EXPECT_EQ(w.step(kStep).size(), 1u);  // the exit waited for a real step
    EXPECT_EQ(w.triggerEvents().size(), 1u);
}

// Static triggers meet a few movers directly and many through the broadphase tree: the same scene
// must journal the same events either way. The scene has a lane of standing triggers (coins, a
// gate) and movers that cross them, rest in them asleep, teleport in and out, are disabled or
// removed mid-overlap, change layer, are ignored, and a trigger carried by a body.
TEST(PhysicsTriggers, FewOrManyMoversJournalTheSameEvents) {
    auto journal = [](std::size_t idleCrowd) {
        LayerTable layers = LayerTable::defaults();
        layers.setCollides(8, 4, false);
        PhysicsWorld w(layers);
        addFloor(w, -1.0f);
        // Triggers 1-6: a coin every 2 units along +z, a wide gate, a coin on layer 4.
        std::vector<ColliderId> coins;
        for (int i = 0; i < 5; ++i) {
            coins.push_back(addStaticBox(w, {0, 0, 2.0f + 2.0f * i}, glm::vec3(0.6f), true, 0, 1 + i));
        }
        const ColliderId gate = addStaticBox(w, {0, 0, 20}, {40, 4, 0.1f}, true, 0, 6);
        addStaticBox(w, {6, 0, 4}, glm::vec3(1.0f), true, 4, 7);
        addStaticBox(w, {-6, -0.5f, 4}, {2, 1, 2}, true, 0, 8);  // a pool on the floor
        // Movers 101-.
        addMover(w, 0.0f, 4.0f, 0.2f, 101);    // through every coin at 0.08 a step
        addMover(w, -4.0f, 90.0f, 0.1f, 102);  // 1.8 a step: swept through coins and gate
        const Mover hopper = addMover(w, 0.0f, 0.0f, 0.2f, 103);
        w.setBodyPose(hopper.body, Pose{{6, 0, -5}}, Placement::Teleport);
        const Mover layered = addMover(w, 0.0f, 0.0f, 0.3f, 104);
        w.setBodyPose(layered.body, Pose{{6, 0, 4}}, Placement::Teleport);
        const auto sleeper = addBox(w, {-6, 1, 4}, 0.5f, 1.0f, 0, 105);  // falls into the pool, sleeps there
        const Mover doomed = addMover(w, 0.0f, 0.0f, 0.3f, 106);
        w.setBodyPose(doomed.body, Pose{{0, 0, 6}}, Placement::Teleport);
        const Mover ignored = addMover(w, 0.0f, 0.0f, 0.3f, 107);
        w.setBodyPose(ignored.body, Pose{{0, 0, 8}}, Placement::Teleport);
        w.ignoreCollision(ignored.collider, coins[3]);
        const BodyId carrier = addCarriedTrigger(w, 0.3f, 108).body;
        w.setBodyPose(carrier, Pose{{3, 0, -2}}, Placement::Teleport);
        // Idle bodies far off, none near a trigger: they only swell the count of movers.
        for (std::size_t i = 0; i < idleCrowd; ++i) {
            const Mover idle = addMover(w, 0.0f, 0.0f, 0.2f, 1000 + i);
            w.setBodyPose(idle.body, Pose{{1000.0f + 3.0f * static_cast<float>(i), 0, 0}}, Placement::Teleport);
        }
        std::vector<std::string> lines;
        for (int step = 1; step <= 200; ++step) {
            switch (step) {
            case 10: w.setBodyPose(hopper.body, Pose{{0, 0, 6}}, Placement::Teleport); break;
            case 20: w.setBodyPose(hopper.body, Pose{{6, 0, -5}}, Placement::Teleport); break;
            case 30: w.setColliderLayer(layered.collider, 8); break;
            case 40: w.setColliderLayer(layered.collider, 0); break;
            case 50: w.setColliderEnabled(doomed.collider, false); break;
            case 60: w.setColliderEnabled(doomed.collider, true); break;
            case 70: w.removeBody(doomed.body); break;
            case 80: w.ignoreCollision(ignored.collider, coins[3], false); break;
            case 90: w.setColliderEnabled(gate, false); break;
            default: break;
            }
            w.setBodyPose(carrier, Pose{{3.0f - 0.05f * step, 0, -2.0f + 0.12f * step}});
            for (const auto& e : w.step(kStep)) {
                lines.push_back(std::to_string(step) + (e.kind == K::Entry ? " entry " : " exit ") +
                                std::to_string(e.userDataA) + " " + std::to_string(e.userDataB));
            }
        }
        EXPECT_TRUE(w.isSleeping(sleeper.body));
        return lines;
    };
    const auto few = journal(0);
    const auto many = journal(kDirectTriggerMovers + 20);
    EXPECT_EQ(few, many);
    // The scene does what it is for: the sleeper entered the pool once and stayed, the fast mover
    // crossed the thin gate, the carried trigger met a coin, the teleports went in and out.
    auto times = [&](const std::string& tail) {
        return std::count_if(few.begin(), few.end(), [&](const std::string& l) {
            return l.size() > tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0;
        });
    };
    EXPECT_EQ(times(" entry 8 105"), 1);
    EXPECT_EQ(times(" exit 8 105"), 0);
    EXPECT_EQ(times(" entry 6 102"), 1);
    EXPECT_EQ(times(" exit 6 102"), 1);
    EXPECT_EQ(std::count(few.begin(), few.end(), std::string("10 entry 3 103")), 1);
    EXPECT_EQ(std::count(few.begin(), few.end(), std::string("20 exit 3 103")), 1);
    EXPECT_GE(few.size(), 20u);
}

}  // namespace
}  // namespace cr::phys
