// Colliders follow their objects: hand moves, offsets and scale under a body, the object's layer,
// switches, live shape changes, bodies that come and go above them, and the shape kinds.
#include "component_support.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace cr::physc {
namespace {

// The height a ray straight down from (x, 20, z) hits, or -100 when it hits nothing.
float hitHeight(PhysicsScene& s, float x, float z, std::uint32_t mask = Physics::kDefaultRaycastLayers,
                bool triggers = false) {
    RaycastHit hit;
    if (!Physics::raycast(s.world, {x, 20, z}, {0, -1, 0}, 100, hit, mask, triggers)) return -100;
    return hit.point.y;
}

TEST(PhysicsColliderComponents, AColliderMovedByHandIsHitWhereItWasPut) {
    struct Case {
        const char* name;
        std::function<SceneObject&(PhysicsScene&)> make;  // a unit box at the origin, top at 0.5
        bool tickBetween;
    };
    auto staticBox = [](PhysicsScene& s) -> SceneObject& { return s.staticBox("Box", {0, 0, 0}, Vec3(1)); };
    auto body = [](PhysicsScene& s, bool kinematic) -> SceneObject& {
        SceneObject& o = s.boxBody("Box", {0, 0, 0});
        o.getComponent<Rigidbody>()->setKinematic(kinematic);
        o.getComponent<Rigidbody>()->setUseGravity(false);
        return o;
    };
    const Case cases[] = {
        {"static, ray right after the move", staticBox, false},
        {"static, ray after a step", staticBox, true},
        {"kinematic body", [&](PhysicsScene& s) -> SceneObject& { return body(s, true); }, false},
        {"dynamic body", [&](PhysicsScene& s) -> SceneObject& { return body(s, false); }, true},
        {"child of a plain object",
         [](PhysicsScene& s) -> SceneObject& {
             SceneObject& parent = s.world.createObject("Parent");
             SceneObject& o = s.world.createObject("Box", &parent.transform());
             o.addComponent<BoxCollider>();
             return parent;
         },
         true},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        SceneObject& o = c.make(s);
        s.tick();
        EXPECT_NEAR(hitHeight(s, 0, 0), 0.5f, 1e-4f) << c.name;
        o.transform().setPosition({5, 1, 0});
        if (c.tickBetween) s.tick();
        EXPECT_NEAR(hitHeight(s, 5, 0), 1.5f, 1e-3f) << c.name;
        EXPECT_EQ(hitHeight(s, 0, 0), -100) << c.name;
    }
}

TEST(PhysicsColliderComponents, OnlyWhatMovedIsPlacedAgainOrHasItsBoundsRefreshed) {
    PhysicsScene s;
    s.floor();
    std::vector<SceneObject*> rocks;
    for (int i = 0; i < 50; ++i) rocks.push_back(&s.staticBox("Rock", {-20.0f + i * 0.8f, 0.25f, 10}, Vec3(0.5f)));
    SceneObject& trigger = s.triggerBox("Gate", {0, 1.5f, 0}, Vec3(2));
    SceneObject& crate = s.boxBody("Crate", {0, 3, 0});
    s.tick();
    const std::uint64_t synced = s.physics.collidersSynced();
    const std::uint64_t refreshed = s.physics.backend().boundsRefreshed();
    s.tick(10);
    // Only the falling crate moved, by the system's own hand: nothing is placed again, and its
    // bounds alone are refreshed, once a step.
    EXPECT_EQ(s.physics.collidersSynced(), synced);
    EXPECT_EQ(s.physics.backend().boundsRefreshed() - refreshed, 10u);
    EXPECT_EQ(trigger.getComponent<TriggerProbe>()->count("entry Crate"), 1) << "the crate fell into the gate";
    // Once it is asleep on the floor nothing moves at all.
    s.tick(200);
    ASSERT_TRUE(crate.getComponent<Rigidbody>()->isSleeping());
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    const std::uint64_t restRefreshed = s.physics.backend().boundsRefreshed();
    s.tick(20);
    EXPECT_EQ(s.physics.backend().boundsRefreshed(), restRefreshed);
    // A rock moved by hand is placed again once, and found where it is now; its neighbours stay.
    const std::uint64_t before = s.physics.collidersSynced();
    rocks[25]->transform().setPosition({30, 0.25f, 30});
    s.tick(3);
    EXPECT_EQ(s.physics.collidersSynced(), before + 1);
    // (Within the boxes' collision margin.)
    EXPECT_NEAR(hitHeight(s, 30, 30), 0.5f, 0.01f);
    EXPECT_NEAR(hitHeight(s, rocks[24]->transform().position().x, 10), 0.5f, 0.01f);
    // The crate, woken by a rock dropped onto it, moves and is refreshed again.
    rocks[26]->transform().setPosition({0, 0.75f, 0});
    s.tick();
    EXPECT_GT(s.physics.backend().boundsRefreshed(), restRefreshed);
}

TEST(PhysicsColliderComponents, AChildColliderIsPartOfTheBodyAtItsOffsetWithScale) {
    PhysicsScene s;
    SceneObject& cart = s.world.createObject("Cart");
    cart.transform().setPosition({0, 5, 0});
    cart.transform().setLocalScale(Vec3(2));
    auto& rb = cart.addComponent<Rigidbody>();
    rb.setKinematic(true);
    SceneObject& side = s.world.createObject("Side", &cart.transform());
    side.transform().setLocalPosition({1, 0, 0});  // two world units out, by the scale
    auto& box = side.addComponent<BoxCollider>();
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    EXPECT_EQ(rb.colliders(), std::vector<Collider*>{&box});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(s.world, {2, 20, 0}, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, 6.0f, 1e-4f);  // a 2-unit box centred at y 5
    EXPECT_EQ(hit.collider, &box);
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_EQ(hit.object(), &side);
    EXPECT_EQ(hitHeight(s, 3.1f, 0), -100);
    EXPECT_NEAR(hitHeight(s, 2.9f, 0), 6.0f, 1e-4f);

    // A quarter turn to the right takes the body's +x to world -z, and the side with it.
    cart.transform().setRotation(angleAxis(90, kUp));
    EXPECT_NEAR(hitHeight(s, 0, -2), 6.0f, 1e-4f);
    // The child moved by hand within the body.
    side.transform().setLocalPosition({0, 1, 0});
    EXPECT_NEAR(hitHeight(s, 0, 0), 8.0f, 1e-4f);
    EXPECT_EQ(hitHeight(s, 0, -2), -100);
}

TEST(PhysicsColliderComponents, TheLayerIsTheObjectsAndFollowsIt) {
    PhysicsScene s;
    SceneObject& o = s.staticBox("Box", {0, 0, 0}, Vec3(1));
    const std::uint32_t player = Physics::layerMask({"Player"});
    EXPECT_EQ(player, 1u << 8);
    EXPECT_EQ(hitHeight(s, 0, 0, player), -100);
    o.setLayer(8);
    EXPECT_EQ(o.getComponent<BoxCollider>()->layer(), 8);
    EXPECT_NEAR(hitHeight(s, 0, 0, player), 0.5f, 1e-4f);
    o.setLayer(2);  // "Ignore Raycast": solid, but default rays pass it
    EXPECT_EQ(hitHeight(s, 0, 0), -100);
    EXPECT_NEAR(hitHeight(s, 0, 0, Physics::kAllLayers), 0.5f, 1e-4f);
}

TEST(PhysicsColliderComponents, SwitchesAndShapeChangesTakeEffectAtOnce) {
    PhysicsScene s;
    SceneObject& o = s.staticBox("Box", {0, 0, 0}, Vec3(1));
    auto& box = *o.getComponent<BoxCollider>();
    box.setSize({1, 3, 1});
    EXPECT_NEAR(hitHeight(s, 0, 0), 1.5f, 1e-4f);
    box.setCenter({0, 1, 0});
    EXPECT_NEAR(hitHeight(s, 0, 0), 2.5f, 1e-4f);
    box.setTrigger(true);
    EXPECT_EQ(hitHeight(s, 0, 0), -100);
    EXPECT_NEAR(hitHeight(s, 0, 0, Physics::kAllLayers, true), 2.5f, 1e-4f);
    box.setTrigger(false);
    box.setEnabled(false);
    EXPECT_FALSE(box.isSimulated());
    EXPECT_EQ(hitHeight(s, 0, 0), -100);
    box.setEnabled(true);
    EXPECT_NEAR(hitHeight(s, 0, 0), 2.5f, 1e-4f);
    o.transform().setLocalScale({1, 2, 1});
    EXPECT_NEAR(hitHeight(s, 0, 0), 5.0f, 1e-4f);
}

TEST(PhysicsColliderComponents, ABodyThatComesOrGoesAboveAColliderTakesOrReleasesIt) {
    PhysicsScene s;
    s.floor();
    SceneObject& crate = s.staticBox("Crate", {0, 5, 0}, Vec3(1));
    auto& box = *crate.getComponent<BoxCollider>();
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    s.tick(5);
    EXPECT_NEAR(crate.transform().position().y, 5.0f, 1e-6f);

    auto& rb = crate.addComponent<Rigidbody>();
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    s.tick(150);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);

    s.world.destroy(rb);
    s.tick();
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    EXPECT_TRUE(box.isSimulated());
    EXPECT_EQ(s.physics.bodyCount(), 0u);
    crate.transform().setPosition({0, 5, 0});
    s.tick(20);
    EXPECT_NEAR(crate.transform().position().y, 5.0f, 1e-6f);  // static again: it stays put

    // Re-parented under a body, it joins that body.
    SceneObject& sled = s.boxBody("Sled", {3, 0.5f, 0});
    crate.transform().setParent(&sled.transform());
    s.tick();
    EXPECT_EQ(box.attachedRigidbody(), sled.getComponent<Rigidbody>());
}

// The system looks only at objects whose watch queued them: what changes deep below a re-parented
// object, a layer, a move call, and objects that go while queued must still be seen or let go.
TEST(PhysicsColliderComponents, WhatChangesIsSeenThroughItsWatchAlone) {
    PhysicsScene s;
    s.floor();
    // A collider two levels below a holder: re-parenting the holder changes no parent of the
    // collider's own object.
    SceneObject& holder = s.world.createObject("Holder");
    holder.transform().setPosition({0, 5, 0});
    SceneObject& arm = s.world.createObject("Arm", &holder.transform());
    SceneObject& tip = s.world.createObject("Tip", &arm.transform());
    auto& box = tip.addComponent<BoxCollider>();
    SceneObject& sled = s.boxBody("Sled", {3, 0.5f, 0});
    auto& sledBody = *sled.getComponent<Rigidbody>();
    s.tick(30);
    const std::uint64_t synced = s.physics.collidersSynced();
    s.tick(5);
    EXPECT_EQ(s.physics.collidersSynced(), synced) << "nothing moved";
    holder.transform().setParent(&sled.transform());
    s.tick();
    EXPECT_EQ(box.attachedRigidbody(), &sledBody);
    holder.transform().setParent(nullptr);
    s.tick();
    EXPECT_EQ(box.attachedRigidbody(), nullptr);

    // A layer change alone, on a collider that stands still.
    SceneObject& post = s.staticBox("Post", {10, 0.5f, 0}, Vec3(1));
    s.tick(3);
    RaycastHit hit;
    const std::uint32_t player = Physics::layerMask({"Player"});
    EXPECT_FALSE(Physics::raycast(s.world, {10, 20, 0}, {0, -1, 0}, 100, hit, player));
    post.setLayer(8);
    EXPECT_TRUE(Physics::raycast(s.world, {10, 20, 0}, {0, -1, 0}, 100, hit, player));

    // A move call on a kinematic body nobody else touches.
    sledBody.setKinematic(true);
    s.tick();
    sledBody.movePosition({6, 0.5f, 0});
    s.tick();
    EXPECT_NEAR(sled.transform().position().x, 6.0f, 1e-4f);

    // Moved by hand and gone before the step, with and without its body; the world goes with a
    // queued object, and a system goes before its world with one.
    SceneObject& crate = s.boxBody("Crate", {-3, 0.5f, 0});
    s.tick();
    crate.transform().setPosition({-3, 2, 0});
    tip.transform().setLocalPosition({0, 1, 0});
    s.world.destroyNow(crate);
    s.world.destroy(box);
    s.tick(2);
    EXPECT_EQ(s.physics.bodyCount(), 1u);
    for (bool systemFirst : {false, true}) {
        auto world = std::make_unique<World>();
        auto physics = std::make_unique<PhysicsSystem>();
        world->addSystem(physics.get());
        SceneObject& o = world->createObject("Box");
        o.addComponent<Rigidbody>();
        o.addComponent<BoxCollider>();
        world->tick(kFrame);
        o.transform().setPosition({1, 2, 3});
        if (systemFirst) {
            world->removeSystem(physics.get());
            physics.reset();
            o.transform().setPosition({1, 2, 4});
        }
        world.reset();
    }
}

TEST(PhysicsColliderComponents, SpheresCapsulesAndMeshes) {
    PhysicsScene s;
    SceneObject& ball = s.world.createObject("Ball");
    ball.transform().setPosition({0, 0, 0});
    ball.addComponent<SphereCollider>().setRadius(1.5f);
    SceneObject& log = s.world.createObject("Log");
    log.transform().setPosition({10, 0, 0});
    auto& cap = log.addComponent<CapsuleCollider>();
    cap.setRadius(0.5f);
    cap.setHeight(4);
    cap.setDirection(0);  // lying along x: from 8 to 12
    SceneObject& ramp = s.world.createObject("Ramp");
    ramp.transform().setPosition({20, 0, 0});
    ramp.transform().setLocalScale({1, 2, 1});
    // A 2 × 2 slope rising along +x from 0 to 1 (before the scale of 2 in y).
    ramp.addComponent<MeshCollider>().setMesh(TriangleMesh{{{-1, 0, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2}});

    EXPECT_NEAR(hitHeight(s, 0, 0), 1.5f, 1e-4f);
    EXPECT_NEAR(hitHeight(s, 11.4f, 0), 0.5f, 1e-3f);
    EXPECT_NEAR(hitHeight(s, 8.6f, 0), 0.5f, 1e-3f);
    EXPECT_NEAR(hitHeight(s, 11.8f, 0), 0.4f, 1e-3f);  // on the cap: sqrt(0.5² - 0.3²)
    EXPECT_EQ(hitHeight(s, 12.6f, 0), -100);
    EXPECT_NEAR(hitHeight(s, 20, 0), 1.0f, 1e-4f);   // halfway up: 0.5 × 2
    EXPECT_NEAR(hitHeight(s, 20.5f, 0), 1.5f, 1e-4f);
}

TEST(PhysicsColliderComponents, AMeshUnderABodyStaysStaticAndSaysSo) {
    PhysicsScene s;
    logCapture().clear();
    SceneObject& cart = s.boxBody("Cart", {0, 5, 0});
    SceneObject& deck = s.world.createObject("Deck", &cart.transform());
    auto& mesh = deck.addComponent<MeshCollider>();
    mesh.setMesh(TriangleMesh::plane({2, 2}));
    EXPECT_EQ(mesh.attachedRigidbody(), nullptr);
    EXPECT_TRUE(mesh.isSimulated());
    EXPECT_TRUE(logCapture().contains("MeshCollider on 'Cart/Deck' is static"));
}

TEST(PhysicsColliderComponents, AnUnusableShapeStaysOutAndJoinsOnceItIsMended) {
    PhysicsScene s;
    logCapture().clear();
    SceneObject& o = s.world.createObject("Broken");
    auto& mesh = o.addComponent<MeshCollider>();  // no triangles yet
    EXPECT_FALSE(mesh.isSimulated());
    EXPECT_GE(logCapture().errorCount(), 1);
    mesh.setMesh(TriangleMesh{{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}}, {0, 2, 1}});
    EXPECT_TRUE(mesh.isSimulated());
    EXPECT_NEAR(hitHeight(s, 0.5f, -0.5f), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace cr::physc
