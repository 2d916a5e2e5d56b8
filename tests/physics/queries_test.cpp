/*
 * Checks the queries of PhysicsWorld: nearest and sorted rays, sphere casts and sphere overlaps,
 * with their layer masks and trigger switch. Each test fills a world of its own with simple shapes
 * through the shared helpers and queries it at once, without a step. Shapes therefore stay exactly
 * where they were put, and every expected distance can be worked out by hand from centres and half
 * sizes. Hits are told apart by collider id, body id or user data.
 */
#include "physics_test_support.h"

#include "engine/physics/backend/character_controller.h"

#include <cmath>

namespace cr::phys {
namespace {

using test::addBox;
using test::addFloor;
using test::addStaticBox;

TEST(PhysicsQueries, NearestRayHitGivesPointNormalDistanceAndUserData) {
    PhysicsWorld w;
    addFloor(w);
    // Edge 2 around z 5 puts the near face at z 4, hence the distance of 4 from the origin.
    const ColliderId box = addStaticBox(w, {0, 1, 5}, {2, 2, 2}, false, 0, 99);
    // The direction has length 2 on purpose: distance and range count world units, not multiples
    // of the vector, or the result would be 2.
    auto hit = w.rayCast({0, 1, 0}, {0, 0, 2}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    EXPECT_EQ(hit->userData, 99u);
    // A collider made without a body reports none, which is how callers tell static geometry from
    // bodies.
    EXPECT_FALSE(hit->body);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    // Too short a ray misses.
    EXPECT_FALSE(w.rayCast({0, 1, 0}, {0, 0, 1}, 3.9f));
    // No direction, no hit.
    EXPECT_FALSE(w.rayCast({0, 1, 0}, {0, 0, 0}, 100));
}

TEST(PhysicsQueries, LayerMasksChooseWhatRaysSee) {
    PhysicsWorld w;
    // The three boxes stand in line, so the first one that the mask lets through decides the
    // result. The nearest is on the layer the default mask leaves out.
    const ColliderId ignoreRaycast = addStaticBox(w, {0, 0, 2}, glm::vec3(1), false, 2);
    const ColliderId player = addStaticBox(w, {0, 0, 4}, glm::vec3(1), false, 8);
    const ColliderId plain = addStaticBox(w, {0, 0, 6}, glm::vec3(1), false, 0);
    struct Case {
        const char* name;
        std::uint32_t mask;
        ColliderId first;
    };
    // Taking layer 8 from the default mask leaves both front boxes unseen, since layer 2 was out
    // already; the ray then reaches the box at z 6.
    const Case cases[] = {
        {"default mask skips Ignore Raycast", kDefaultRayMask, player},
        {"all layers", kAllLayers, ignoreRaycast},
        {"mask without the player layer", kDefaultRayMask & ~layerBit(8), plain},
        {"only layer 2", layerBit(2), ignoreRaycast},
        {"no layers", 0u, ColliderId{}},
    };
    for (const auto& c : cases) {
        auto hit = w.rayCast({0, 0, 0}, {0, 0, 1}, 100, RayQuery{c.mask});
        // An empty id stands for a ray that must find nothing.
        if (!c.first) {
            EXPECT_FALSE(hit) << c.name;
        } else {
            ASSERT_TRUE(hit) << c.name;
            EXPECT_EQ(hit->collider, c.first) << c.name;
        }
    }
    // The default query is the default mask.
    EXPECT_EQ(w.rayCast({0, 0, 0}, {0, 0, 1}, 100)->collider, player);
}

TEST(PhysicsQueries, RayCastAllIsSortedByDistanceOneHitPerCollider) {
    PhysicsWorld w;
    // Made in an order unlike that of their distances, so a result in creation order would fail.
    const ColliderId far = addStaticBox(w, {0, 0, 9}, glm::vec3(1));
    const ColliderId near = addStaticBox(w, {0, 0, 3}, glm::vec3(1));
    const auto body = addBox(w, {0, 0, 6});
    ColliderDesc m;
    MeshShape mesh;  // a closed-off pair of walls: the ray crosses two triangles of one mesh
    // The ray's line, x 0 and y 0, runs inside both triangles, which it crosses at z 12 and z 13.
    mesh.vertices = {{-1, -1, 12}, {1, -1, 12}, {0, 2, 12}, {-1, -1, 13}, {1, -1, 13}, {0, 2, 13}};
    mesh.indices = {0, 1, 2, 3, 4, 5};
    m.shape = mesh;
    const ColliderId meshId = w.createCollider(m);
    const auto hits = w.rayCastAll({0, 0, 0}, {0, 0, 1}, 100);
    // Four hits, not five: of the two crossings of the mesh only the nearer, at 12, is kept. The
    // unit boxes are hit half a unit before their centres.
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, body.collider);
    EXPECT_EQ(hits[1].body, body.body);
    EXPECT_EQ(hits[2].collider, far);
    EXPECT_EQ(hits[3].collider, meshId);
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 8.5f, 1e-3f);
    EXPECT_NEAR(hits[3].distance, 12.0f, 1e-3f);
}

TEST(PhysicsQueries, TriggersAreSkippedUnlessAsked) {
    PhysicsWorld w;
    // The trigger stands in front of the wall, so a ray that wrongly counted it would return it
    // first.
    const ColliderId trig = addStaticBox(w, {0, 0, 2}, glm::vec3(1), true);
    const ColliderId wall = addStaticBox(w, {0, 0, 4}, glm::vec3(1));
    EXPECT_EQ(w.rayCast({0, 0, 0}, {0, 0, 1}, 100)->collider, wall);
    RayQuery withTriggers;
    withTriggers.hitTriggers = true;
    EXPECT_EQ(w.rayCast({0, 0, 0}, {0, 0, 1}, 100, withTriggers)->collider, trig);
    EXPECT_EQ(w.rayCastAll({0, 0, 0}, {0, 0, 1}, 100).size(), 1u);
    EXPECT_EQ(w.rayCastAll({0, 0, 0}, {0, 0, 1}, 100, withTriggers).size(), 2u);

    // The sphere spans z 2 to 4. The trigger ends at 2.5 and the wall starts at 3.5, so both are
    // half a unit inside it and only the trigger switch decides.
    const auto plain = w.overlapSphere({0, 0, 3}, 1.0f);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].collider, wall);
    OverlapQuery all;
    all.hitTriggers = true;
    EXPECT_EQ(w.overlapSphere({0, 0, 3}, 1.0f, all).size(), 2u);
}

TEST(PhysicsQueries, RayStartingInsideAColliderDoesNotHitIt) {
    PhysicsWorld w;
    addFloor(w);
    // A body standing on the floor with its origin at its feet, inside its own capsule.
    BodyDesc bd;
    bd.pose.position = {0, 0.2f, 0};
    bd.kinematic = true;
    const BodyId frog = w.createBody(bd);
    ColliderDesc cd;
    // The height includes the round caps: centred at 0.2 + 0.4 = 0.6, the capsule runs from y 0.1
    // to 1.1. The ray from y 0.2 therefore starts inside it.
    cd.shape = CapsuleShape{0.3f, 1.0f, Axis::Y, {0, 0.4f, 0}};
    cd.body = frog;
    w.createCollider(cd);
    auto hit = w.rayCast({0, 0.2f, 0}, {0, -1, 0}, 0.5f);
    ASSERT_TRUE(hit);
    // No body means the floor was hit: leaving the capsule through its underside did not count.
    // The floor's top is at 0, so the distance is 0.2.
    EXPECT_FALSE(hit->body);
    EXPECT_NEAR(hit->distance, 0.2f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    // From outside, the same capsule is hit.
    hit = w.rayCast({0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, frog);
    EXPECT_NEAR(hit->point.y, 0.2f + 0.4f + 0.5f, 1e-3f);
}

TEST(PhysicsQueries, SphereOverlapFindsWhatTouchesIt) {
    PhysicsWorld w;
    const ColliderId inside = addStaticBox(w, {0, 0, 0}, glm::vec3(1), false, 0, 1);
    // Its near face is at 2.4 - 0.5 = 1.9, just within the radius of 2.
    const ColliderId edge = addStaticBox(w, {2.4f, 0, 0}, glm::vec3(1), false, 9, 2);
    addStaticBox(w, {3.0f, 0, 0}, glm::vec3(1), false, 0, 3);  // starts at 2.5: out of reach
    const auto body = addBox(w, {0, 0, -2.2f}, 1.0f, 1.0f, 8, 4);
    // A character controller is found as well, through its own collider. Its near side is at 2.2 -
    // 0.3 = 1.9.
    ControllerDesc cd;
    cd.position = {0, 0, 2.2f};
    cd.radius = 0.3f;
    cd.height = 1.0f;
    cd.userData = 5;
    const ControllerId cc = w.createController(cd);

    auto hits = w.overlapSphere({0, 0, 0}, 2.0f);
    std::vector<std::uint64_t> users;
    for (const auto& h : hits) users.push_back(h.userData);
    // Not sorted by distance: user 2 at 1.9 comes before user 4 at 1.7. The order expected is that
    // in which the shapes were made.
    EXPECT_EQ(users, (std::vector<std::uint64_t>{1, 2, 4, 5}));
    EXPECT_EQ(hits[0].collider, inside);
    EXPECT_EQ(hits[1].collider, edge);
    EXPECT_EQ(hits[2].body, body.body);
    EXPECT_EQ(hits[3].collider, w.controller(cc)->collider());

    // Without layers 8 and 9 the body and the edge box drop out, leaving the first box and the
    // controller.
    hits = w.overlapSphere({0, 0, 0}, 2.0f, OverlapQuery{kAllLayers & ~layerMask({8, 9})});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].userData, 1u);
    EXPECT_EQ(hits[1].userData, 5u);
    // A radius of zero finds nothing, even with the centre inside a box.
    EXPECT_TRUE(w.overlapSphere({0, 0, 0}, 0.0f).empty());
}

TEST(PhysicsQueries, SphereCastsStopWhereTheSphereFirstTouches) {
    PhysicsWorld w;
    addFloor(w, 0.0f, 10);
    // A post beside the line of travel (its near side at x 0.7) and a wall across it (near face at z 8).
    const ColliderId post = addStaticBox(w, {1.2f, 1, 4}, {1, 2, 1}, false, 0, 1);
    const ColliderId wall = addStaticBox(w, {0, 1, 9}, {6, 2, 2}, false, 0, 2);
    const ColliderId trigger = addStaticBox(w, {0, 1, 6}, {6, 2, 0.5f}, true, 0, 3);  // across the way
    const ColliderId player = addStaticBox(w, {0, 1, 2}, {0.4f, 0.4f, 0.4f}, false, 8, 4);
    struct Case {
        const char* name;
        float radius;
        std::uint32_t mask;
        bool triggers;
        ColliderId first;
        float distance;
    };
    // Most cases leave out the box on layer 8, which stands right in front of the start and would
    // be hit first.
    const std::uint32_t noPlayer = kDefaultRayMask & ~layerBit(8);
    // Distances are those the centre travels. The wall at z 8 stops radius 0.5 at 7.5, and the
    // trigger's face at 5.75 stops it at 5.25. Radius 0.8 meets the post's edge, 0.7 to the side
    // at z 3.5, when it is √(0.64 - 0.49) ≈ 0.39 before it: at about 3.11. Radius 1.05 at y 1
    // already reaches 0.05 into the floor.
    const Case cases[] = {
        {"a thin sphere passes the post and stops at the wall", 0.5f, noPlayer, false, wall, 7.5f},
        {"a fat one meets the post's near edge", 0.8f, noPlayer, false, post, 3.5f - std::sqrt(0.8f * 0.8f - 0.49f)},
        {"the player's layer counts unless masked out", 0.5f, kDefaultRayMask, false, player, 1.3f},
        {"triggers only when asked", 0.5f, noPlayer, true, trigger, 5.25f},
        {"the floor it already grazes is passed over", 1.05f, noPlayer, false, post, 3.5f - std::sqrt(1.05f * 1.05f - 0.49f)},
    };
    for (const Case& c : cases) {
        auto hit = w.sphereCast({0, 1, 0}, c.radius, {0, 0, 3}, 20, RayQuery{c.mask, c.triggers});
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->collider, c.first) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 0.03f) << c.name;
    }
    auto hit = w.sphereCast({0, 1, 0}, 0.5f, {0, 0, 1}, 20, RayQuery{noPlayer});
    ASSERT_TRUE(hit);
    // The point is where the surfaces meet, on the wall at z 8, not the sphere's centre, which
    // stops at 7.5.
    EXPECT_NEAR(hit->point.z, 8.0f, 0.02f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit->userData, 2u);
    // Too short to reach the wall, no direction, or no radius: nothing.
    EXPECT_FALSE(w.sphereCast({0, 1, 0}, 0.5f, {0, 0, 1}, 7.4f, RayQuery{noPlayer}));
    EXPECT_FALSE(w.sphereCast({0, 1, 0}, 0.5f, {0, 0, 0}, 20));
    EXPECT_FALSE(w.sphereCast({0, 1, 0}, 0.0f, {0, 0, 1}, 20));
    // Touching the wall at the start and moving away from it finds nothing; moving on into it does.
    EXPECT_FALSE(w.sphereCast({0, 1, 7.6f}, 0.5f, {0, 0, -1}, 1.0f, RayQuery{noPlayer}));
    // The front of the sphere starts at z 7.9, so it is 0.1 short of the wall and meets it well
    // within the range of 1.
    hit = w.sphereCast({0, 1, 7.4f}, 0.5f, {0, 0, 1}, 1.0f, RayQuery{noPlayer});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall);
}

TEST(PhysicsQueries, CompoundBodiesReportTheColliderHit) {
    PhysicsWorld w;
    BodyDesc bd;
    bd.useGravity = false;
    const BodyId b = w.createBody(bd);
    ColliderDesc left;
    left.shape = BoxShape{glm::vec3(1)};
    left.body = b;
    left.pose.position = {-2, 0, 0};
    left.userData = 10;
    left.layer = 8;
    // Copies shape and body too, so both boxes hang on the same body and differ in place, user
    // data and layer.
    ColliderDesc right = left;
    right.pose.position = {2, 0, 0};
    right.userData = 11;
    right.layer = 2;  // Ignore Raycast
    w.createCollider(left);
    const ColliderId r = w.createCollider(right);
    auto hit = w.rayCast({-2, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userData, 10u);
    // The filter looks at the layer of each collider: the left box's visible layer does not make
    // the right one visible.
    EXPECT_FALSE(w.rayCast({2, 5, 0}, {0, -1, 0}, 10));
    hit = w.rayCast({2, 5, 0}, {0, -1, 0}, 10, RayQuery{kAllLayers});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, r);
    // The sphere lies inside the right box but asks for the left one's layer, so sharing a body
    // brings nothing in.
    const auto hits = w.overlapSphere({2, 0, 0}, 0.2f, OverlapQuery{layerBit(8)});
    EXPECT_TRUE(hits.empty());
}

}  // namespace
}  // namespace cr::phys
