// Contact entries and exits of solid colliders as behaviours receive them: once per touch on both
// sides (and on a body's object for a child collider), with the point and the normal facing the
// receiver, and exits at once when a side leaves the world.
#include "component_support.h"

#include "engine/core/contact.h"

#include <gtest/gtest.h>

namespace cr::physc {
namespace {

using Lines = std::vector<std::string>;

// Writes "entry <other>" / "exit <other>" and keeps the last contact's point and normal.
class ContactProbe final : public Behaviour {
public:
    Lines events;
    Vec3 point{0};
    Vec3 normal{0};
    std::string ownCollider;
    std::function<void(const Contact&)> onEntryHook;

    void onContactEntry(const Contact& c) override {
        events.push_back("entry " + c.other.object().name());
        point = c.point;
        normal = c.normal;
        ownCollider = c.collider.object().name();
        if (onEntryHook) onEntryHook(c);
    }
    void onContactExit(const Contact& c) override { events.push_back("exit " + c.other.object().name()); }
};

ContactProbe& probe(SceneObject& o) {
    if (auto* p = o.getComponent<ContactProbe>()) return *p;
    return o.addComponent<ContactProbe>();
}

TEST(PhysicsContactComponents, OneEntryPerTouchWhateverHappensWhileTouching) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& box)> whileTouching;  // run once the box rests
        int frames;                                             // then this many frames
    };
    const Case cases[] = {
        {"resting until it sleeps", [](SceneObject&) {}, 200},
        {"sliding along the floor", [](SceneObject& b) { b.getComponent<Rigidbody>()->setVelocity({4, 0, 0}); }, 60},
        {"rolling over by a push at its top", [](SceneObject& b) {
             b.getComponent<Rigidbody>()->setAngularVelocity({0, 0, 300});
         }, 60},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        SceneObject& floor = s.floor();
        SceneObject& box = s.boxBody("Box", {0, 2, 0});
        probe(floor);
        probe(box);
        s.tick(80);
        ASSERT_EQ(probe(box).events, Lines{"entry Floor"}) << c.name;
        ASSERT_EQ(probe(floor).events, Lines{"entry Box"}) << c.name;
        // The deepest point lies on the floor's top; the normal faces each receiver.
        EXPECT_NEAR(probe(box).point.y, 0.0f, 0.05f) << c.name;
        EXPECT_NEAR(probe(box).normal.y, 1.0f, 1e-3f) << c.name;
        EXPECT_NEAR(probe(floor).normal.y, -1.0f, 1e-3f) << c.name;
        c.whileTouching(box);
        s.tick(c.frames);
        EXPECT_EQ(probe(box).events, Lines{"entry Floor"}) << c.name;
        EXPECT_EQ(s.physics.touchingContacts(), 1u) << c.name;
        // Lifted clear and dropped again: one exit, then a second touch.
        box.transform().setPosition({0, 3, 0});
        s.physics.markTeleport(box);
        s.tick(1);
        EXPECT_EQ(probe(box).events, (Lines{"entry Floor", "exit Floor"})) << c.name;
        EXPECT_EQ(probe(floor).events, (Lines{"entry Box", "exit Box"})) << c.name;
        s.tick(80);
        EXPECT_EQ(probe(box).events, (Lines{"entry Floor", "exit Floor", "entry Floor"})) << c.name;
    }
}

TEST(PhysicsContactComponents, BodiesBumpingReportOnBothSidesAndTheBodysObject) {
    PhysicsScene s;
    SceneObject& cart = s.world.createObject("Cart");
    auto& rb = cart.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    SceneObject& nose = s.world.createObject("Nose", &cart.transform());
    nose.transform().setLocalPosition({0, 0, 1});
    nose.addComponent<BoxCollider>();
    SceneObject& wall = s.staticBox("Wall", {0, 0, 5}, {4, 4, 1});
    probe(cart);
    probe(nose);
    probe(wall);
    rb.setVelocity({0, 0, 3});
    s.tick(100);
    EXPECT_EQ(probe(wall).events.front(), "entry Nose");
    EXPECT_EQ(probe(nose).events.front(), "entry Wall");
    EXPECT_EQ(probe(cart).events.front(), "entry Wall");
    EXPECT_EQ(probe(cart).ownCollider, "Nose");
    EXPECT_NEAR(probe(nose).normal.z, -1.0f, 1e-3f);  // out of the wall, back toward the cart
    EXPECT_NEAR(probe(nose).point.z, 4.5f, 0.05f);
    // It bumps once and drifts back off the wall: one touch, one entry and one exit on each side.
    EXPECT_EQ(probe(wall).events, (Lines{"entry Nose", "exit Nose"}));
    EXPECT_EQ(probe(nose).events, (Lines{"entry Wall", "exit Wall"}));
    EXPECT_EQ(probe(cart).events, (Lines{"entry Wall", "exit Wall"}));
    EXPECT_LT(rb.velocity().z, 0.0f);
}

TEST(PhysicsContactComponents, ASideThatLeavesEndsTheTouchAtOnce) {
    struct Case {
        const char* name;
        std::function<void(PhysicsScene&, SceneObject& floor)> act;
        bool atOnce;
    };
    const Case cases[] = {
        {"the floor deactivated", [](PhysicsScene&, SceneObject& f) { f.setActive(false); }, true},
        {"the floor destroyed now", [](PhysicsScene& s, SceneObject& f) { s.world.destroyNow(f); }, true},
        {"the floor destroyed", [](PhysicsScene& s, SceneObject& f) { s.world.destroy(f); }, false},
        {"the floor's collider switched off",
         [](PhysicsScene&, SceneObject& f) { f.getComponent<BoxCollider>()->setEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        SceneObject& floor = s.floor();
        SceneObject& box = s.boxBody("Box", {0, 1, 0});
        probe(box);
        s.tick(60);
        ASSERT_EQ(probe(box).events, Lines{"entry Floor"}) << c.name;
        c.act(s, floor);
        EXPECT_EQ(probe(box).events.size(), c.atOnce ? 2u : 1u) << c.name;
        s.tick(3);
        EXPECT_EQ(probe(box).events, (Lines{"entry Floor", "exit Floor"})) << c.name;
        EXPECT_EQ(s.physics.touchingContacts(), 0u) << c.name;
    }
}

TEST(PhysicsContactComponents, AReceiverThatDestroysTheOtherSideEndsTheOthersCalls) {
    PhysicsScene s;
    SceneObject& floor = s.floor();
    SceneObject& box = s.boxBody("Box", {0, 1, 0});
    const Ref<SceneObject> floorRef(floor);
    const Ref<SceneObject> boxRef(box);
    // Whoever hears first destroys the other, which is then told nothing.
    for (SceneObject* o : {&floor, &box}) {
        probe(*o).onEntryHook = [&](const Contact& c) { s.world.destroyNow(c.other.object()); };
    }
    s.tick(60);
    ASSERT_NE(static_cast<bool>(floorRef), static_cast<bool>(boxRef));
    SceneObject& survivor = floorRef ? *floorRef : *boxRef;
    const std::string gone = floorRef ? "Box" : "Floor";
    EXPECT_EQ(probe(survivor).events, (Lines{"entry " + gone, "exit " + gone}));
    EXPECT_EQ(s.physics.touchingContacts(), 0u);
}

TEST(PhysicsContactComponents, IgnoredPairsAndTriggersNeverReportContacts) {
    PhysicsScene s;
    SceneObject& floor = s.floor();
    SceneObject& box = s.boxBody("Box", {0, 1, 0});
    SceneObject& zone = s.triggerBox("Zone", {0, 0.5f, 0}, {4, 2, 4});
    probe(box);
    probe(zone);
    s.physics.ignoreCollision(*floor.getComponent<BoxCollider>(), *box.getComponent<BoxCollider>());
    s.tick(30);
    EXPECT_TRUE(probe(box).events.empty());
    EXPECT_TRUE(probe(zone).events.empty());
    EXPECT_EQ(s.physics.touchingContacts(), 0u);
}

}  // namespace
}  // namespace cr::physc
