/*
 * Checks how a physics world treats its colliders: where they sit, what queries find, and how
 * changes made between steps take effect. A test builds its own PhysicsWorld, adds bodies and
 * colliders, usually steps it with run, then compares poses or hits with numbers worked out from
 * the geometry. Resting heights are those of the body's origin and hold to 0.01, so each run must
 * last long enough for the body to settle.
 */
#include "physics_test_support.h"

#include "engine/core/log.h"

namespace cr::phys {
namespace {

using test::addBox;
using test::addFloor;
using test::addStaticBox;
using test::run;

// The body's rotation applies to the offset before its position is added: the quarter turn carries
// (0, 0, 2) to (2, 0, 0), and adding (1, 2, 3) gives (3, 2, 3). No step runs, so pose and ray must
// be right straight after creation.
TEST(PhysicsColliders, OffsetColliderFollowsItsBody) {
    PhysicsWorld w;
    BodyDesc bd;
    bd.pose = Pose{{1, 2, 3}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))};
    bd.useGravity = false;
    const BodyId b = w.createBody(bd);
    ColliderDesc cd;
    cd.shape = SphereShape{0.25f};
    cd.body = b;
    cd.pose.position = {0, 0, 2};  // two units ahead of the body's origin
    const ColliderId c = w.createCollider(cd);
    EXPECT_EQ(w.bodyOf(c), b);
    const Pose p = w.colliderPose(c);
    EXPECT_NEAR(p.position.x, 3.0f, 1e-5f);  // ahead is +x after the quarter turn right
    EXPECT_NEAR(p.position.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.position.z, 3.0f, 1e-5f);
    // Rays find it where it is.
    auto hit = w.rayCast({3, 10, 3}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, c);
    EXPECT_EQ(hit->body, b);
    EXPECT_NEAR(hit->point.y, 2.25f, 1e-3f);
}

TEST(PhysicsColliders, BodyOfTwoCollidersRestsOnItsLowestOne) {
    PhysicsWorld w;
    addFloor(w);
    BodyDesc bd;
    bd.pose.position = {0, 3, 0};
    // Balanced on a round foot the body could tip, and its height would no longer tell which
    // collider holds it.
    bd.freeze = FreezeRotation;
    const BodyId b = w.createBody(bd);
    ColliderDesc top;
    top.shape = BoxShape{glm::vec3(1.0f)};
    top.body = b;
    w.createCollider(top);
    ColliderDesc foot;
    foot.shape = SphereShape{0.5f, {0, -1.5f, 0}};  // centred 1.5 below the origin
    foot.body = b;
    const ColliderId footId = w.createCollider(foot);
    run(w, 150);
    // The foot reaches 1.5 + 0.5 = 2 below the origin and the box only 0.5, so the foot lands
    // first.
    EXPECT_NEAR(w.bodyPose(b).position.y, 2.0f, 0.01f);
    // Without the foot the box sits on its own face.
    w.setColliderEnabled(footId, false);
    run(w, 150);
    EXPECT_NEAR(w.bodyPose(b).position.y, 0.5f, 0.01f);
}

TEST(PhysicsColliders, DisabledColliderTakesNoPart) {
    PhysicsWorld w;
    const ColliderId floor = addFloor(w);
    const auto box = addBox(w, {0, 2, 0});
    w.setColliderEnabled(floor, false);
    EXPECT_FALSE(w.colliderEnabled(floor));
    // At x 5 the ray is clear of the box, so only the floor could answer it.
    EXPECT_FALSE(w.rayCast({5, 5, 0}, {0, -1, 0}, 1000));
    EXPECT_TRUE(w.overlapSphere({5, -0.5f, 0}, 0.1f).empty());
    run(w, 60);
    EXPECT_LT(w.bodyPose(box.body).position.y, -1.0f);
}

TEST(PhysicsColliders, MovingAStaticColliderAwayWakesWhatRestsOnIt) {
    PhysicsWorld w;
    const ColliderId shelf = addStaticBox(w, {0, -0.5f, 0}, {4, 1, 4});
    const auto box = addBox(w, {0, 0.5f, 0});
    run(w, 200);
    // An awake box would fall anyway and prove nothing about waking.
    ASSERT_TRUE(w.isSleeping(box.body));
    // Four wide, the shelf now spans x 8 to 12 and holds nothing over the box's place at 0.
    w.setColliderPose(shelf, Pose{{10, -0.5f, 0}});
    EXPECT_NEAR(w.colliderPose(shelf).position.x, 10.0f, 1e-6f);
    run(w, 30);
    EXPECT_LT(w.bodyPose(box.body).position.y, 0.0f);
}

TEST(PhysicsColliders, RemovingOrDisablingAStaticColliderWakesWhatRestsOnIt) {
    for (bool remove : {false, true}) {
        PhysicsWorld w;
        const ColliderId shelf = addStaticBox(w, {0, -0.5f, 0}, {4, 1, 4});
        const auto box = addBox(w, {0, 0.5f, 0});
        run(w, 200);
        ASSERT_TRUE(w.isSleeping(box.body));
        if (remove) {
            w.removeCollider(shelf);
        } else {
            w.setColliderEnabled(shelf, false);
        }
        run(w, 30);
        EXPECT_LT(w.bodyPose(box.body).position.y, 0.0f) << remove;
    }
}

TEST(PhysicsColliders, ShapesChangeAtRunTime) {
    PhysicsWorld w;
    addFloor(w);
    const auto box = addBox(w, {0, 1, 0});
    run(w, 100);
    EXPECT_NEAR(w.bodyPose(box.body).position.y, 0.5f, 0.01f);
    // The new sphere starts with its centre at 0.5, half sunk in the floor, so it reaches 1.0 by
    // being pushed out.
    w.setColliderShape(box.collider, SphereShape{1.0f});
    run(w, 100);
    EXPECT_NEAR(w.bodyPose(box.body).position.y, 1.0f, 0.01f);
    w.setColliderShape(box.collider, CapsuleShape{0.25f, 3.0f, Axis::Y});
    // Free to turn, a thin capsule on its end could topple and lie at 0.25 instead of standing at
    // 3.0 / 2 = 1.5.
    w.setFreeze(box.body, FreezeRotation);
    run(w, 100);
    EXPECT_NEAR(w.bodyPose(box.body).position.y, 1.5f, 0.01f);
}

TEST(PhysicsColliders, CapsuleAxesLieAlongTheirAxis) {
    struct Case {
        Axis axis;
        glm::vec3 probe;  // a point 1.2 from the centre along the axis: inside only on that axis
    };
    const Case cases[] = {{Axis::X, {1.2f, 0, 0}}, {Axis::Y, {0, 1.2f, 0}}, {Axis::Z, {0, 0, 1.2f}}};
    for (const auto& c : cases) {
        PhysicsWorld w;
        ColliderDesc d;
        // The height counts the round caps: the ends lie at 1.5 and the straight part stops at
        // 1.0, so the probe at 1.2 is inside a cap.
        d.shape = CapsuleShape{0.5f, 3.0f, c.axis};
        const ColliderId id = w.createCollider(d);
        auto hits = w.overlapSphere(c.probe, 0.05f);
        ASSERT_EQ(hits.size(), 1u) << static_cast<int>(c.axis);
        EXPECT_EQ(hits[0].collider, id);
        // Cycling the components moves the probe to another axis, as (1.2, 0, 0) to (0, 0, 1.2),
        // where 1.2 is well outside the radius of 0.5.
        const glm::vec3 off = glm::vec3(c.probe.y, c.probe.z, c.probe.x);
        EXPECT_TRUE(w.overlapSphere(off, 0.05f).empty()) << static_cast<int>(c.axis);
    }
}

TEST(PhysicsColliders, TriangleMeshGround) {
    PhysicsWorld w;
    ColliderDesc d;
    MeshShape mesh;
    mesh.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    d.shape = mesh;
    const ColliderId ground = w.createCollider(d);
    ASSERT_TRUE(ground);
    const auto box = addBox(w, {0, 2, 0});
    run(w, 150);
    EXPECT_NEAR(w.bodyPose(box.body).position.y, 0.5f, 0.01f);
    // With x equal to z the ray lands on the diagonal edge the two triangles share, so this also
    // covers a hit on the seam.
    auto hit = w.rayCast({3, 5, 3}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ground);
    EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
}

TEST(PhysicsColliders, UnusableDescriptionsAreRefusedWithAnError) {
    installLog(true);
    PhysicsWorld w;
    const auto box = addBox(w, {0, 0, 0});
    struct Case {
        ColliderDesc desc;
        const char* log;
    };
    MeshShape good;
    good.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    good.indices = {0, 1, 2};
    MeshShape badIndex = good;
    badIndex.indices = {0, 1, 3};
    MeshShape notTriangles = good;
    notTriangles.indices = {0, 1};
    std::vector<Case> cases;
    cases.push_back({ColliderDesc{good, box.body}, "cannot belong to a body"});
    cases.push_back({ColliderDesc{badIndex}, "points past the last vertex"});
    cases.push_back({ColliderDesc{notTriangles}, "three indices per triangle"});
    cases.push_back({ColliderDesc{BoxShape{}, BodyId{12345}}, "unknown body"});
    for (const auto& c : cases) {
        // Emptied for each case, so a message left by an earlier one cannot satisfy the check.
        logCapture().clear();
        EXPECT_FALSE(w.createCollider(c.desc)) << c.log;
        EXPECT_TRUE(logCapture().contains(c.log)) << c.log;
    }
}

TEST(PhysicsColliders, LayersThatDoNotCollidePassThrough) {
    LayerTable layers = LayerTable::defaults();
    // Only the pair 8 and 10 is switched off: the player on 8 falls through the floor on 10, while
    // the enemy on 9 lands.
    layers.setCollides(8, 10, false);
    PhysicsWorld w(layers);
    addFloor(w, 0.0f, 10);
    const auto player = addBox(w, {0, 2, 0}, 1.0f, 1.0f, 8);
    const auto enemy = addBox(w, {3, 2, 0}, 1.0f, 1.0f, 9);
    run(w, 100);
    EXPECT_LT(w.bodyPose(player.body).position.y, -5.0f);
    EXPECT_NEAR(w.bodyPose(enemy.body).position.y, 0.5f, 0.01f);
    // Moved to a layer that collides, it is held again.
    w.setBodyPose(player.body, Pose{{0, 2, 0}}, Placement::Teleport);
    // Clears the speed gained in the long fall, so the second drop starts from rest.
    w.setVelocity(player.body, glm::vec3(0.0f));
    w.setColliderLayer(player.collider, 9);
    EXPECT_EQ(w.colliderLayer(player.collider), 9);
    run(w, 100);
    EXPECT_NEAR(w.bodyPose(player.body).position.y, 0.5f, 0.01f);
    // A new table applies to colliders already there.
    layers.setCollides(9, 10, false);
    // Both boxes are on layer 9 by now and have settled, so the new table must drop bodies already
    // at rest.
    w.setLayers(layers);
    run(w, 60);
    EXPECT_LT(w.bodyPose(player.body).position.y, -1.0f);
    EXPECT_LT(w.bodyPose(enemy.body).position.y, -1.0f);
}

}  // namespace
}  // namespace cr::phys
