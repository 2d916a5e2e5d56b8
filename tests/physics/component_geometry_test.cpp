// The pure rules under the components: shapes sized by scale, offsets from a body, the move or
// teleport choice, and the bookkeeping of touching trigger pairs.
#include "engine/physics/collider_shape.h"
#include "engine/physics/placement.h"
#include "engine/physics/trigger_pairs.h"

#include <gtest/gtest.h>

namespace cr {
namespace {

void expectVec(const Vec3& a, const Vec3& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Size uses the scale without its sign, so 2 × |-1| stays 2, while the centre keeps it: 0.5 × -1 =
// -0.5. A mirrored box therefore moves to the other side but never gets a negative edge.
TEST(PhysicsShapes, BoxesScaleByMagnitudeAndKeepTheSignOfTheirCentre) {
    const phys::BoxShape b = scaledBox({1, 2, 3}, {0, 0.5f, -1}, {2, -1, 0.5f});
    expectVec(b.size, {2, 2, 1.5f});
    expectVec(b.centre, {0, -0.5f, -0.5f});
}

TEST(PhysicsShapes, SpheresTakeTheLargestScaleAxis) {
    const phys::SphereShape s = scaledSphere(0.5f, {1, 0, 0}, {1, 3, -2});
    EXPECT_FLOAT_EQ(s.radius, 1.5f);
    // The radius grows by 3, but the centre scales axis by axis, so its x stays at 1 × 1.
    expectVec(s.centre, {1, 0, 0});
}

TEST(PhysicsShapes, CapsulesStretchAlongTheirDirectionAndWidenByTheOtherAxes) {
    struct Case {
        int direction;
        phys::Axis axis;
        float height;
        float radius;
    };
    // radius 0.5, height 2, scale (2, 3, 4)
    const Case cases[] = {
        {0, phys::Axis::X, 4.0f, 2.0f},  // height × 2, radius × max(3, 4)
        {1, phys::Axis::Y, 6.0f, 2.0f},  // height × 3, radius × max(2, 4)
        {2, phys::Axis::Z, 8.0f, 1.5f},  // height × 4, radius × max(2, 3)
        {7, phys::Axis::Y, 6.0f, 2.0f},  // anything else is the upright capsule
    };
    for (const Case& c : cases) {
        const phys::CapsuleShape s = scaledCapsule(0.5f, 2.0f, c.direction, {0, 1, 0}, {2, 3, 4});
        EXPECT_EQ(s.axis, c.axis) << c.direction;
        EXPECT_FLOAT_EQ(s.height, c.height) << c.direction;
        EXPECT_FLOAT_EQ(s.radius, c.radius) << c.direction;
        // The centre ignores the direction: y is 1 × 3 in every case, the fallback included.
        expectVec(s.centre, {0, 3, 0});
    }
}

TEST(PhysicsShapes, MeshesMoveByTheCentreScaleAndFlipWhenMirrored) {
    const std::vector<Vec3> v{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    const std::vector<std::uint32_t> i{0, 1, 2};
    const phys::MeshShape plain = scaledMesh(v, i, {0, 1, 0}, {2, 2, 2});
    // The centre is added before scaling: (1, 0, 0) + (0, 1, 0) = (1, 1, 0), doubled to (2, 2, 0).
    // Scaling first would leave y at 1.
    expectVec(plain.vertices[1], {2, 2, 0});
    EXPECT_EQ(plain.indices, i);
    const phys::MeshShape mirrored = scaledMesh(v, i, {0, 0, 0}, {-1, 1, 1});
    expectVec(mirrored.vertices[1], {-1, 0, 0});
    // One negative axis turns the triangle inside out, so its last two indices swap to keep the
    // same side facing out.
    EXPECT_EQ(mirrored.indices, (std::vector<std::uint32_t>{0, 2, 1}));
    // Two negative axes amount to a half turn, which keeps the winding, so the indices must stay
    // as they were.
    const phys::MeshShape twice = scaledMesh(v, i, {0, 0, 0}, {-1, -1, 1});
    EXPECT_EQ(twice.indices, i);
}

TEST(PhysicsShapes, RelativePoseIsTheChildInTheParentsFrame) {
    const Quat yaw90 = angleAxis(90, kUp);
    const phys::Pose parent{{10, 0, 0}, yaw90};
    // One unit ahead of the parent (its forward is +x) and turned with it.
    const phys::Pose child{{11, 2, 0}, yaw90};
    const phys::Pose rel = relativePose(parent, child);
    // The world offset (1, 2, 0) is turned back by the parent's yaw, which takes +x to +z and
    // gives (0, 2, 1). The equal rotations cancel to the identity.
    expectVec(rel.position, {0, 2, 1});
    EXPECT_TRUE(posesClose(rel, phys::Pose{{0, 2, 1}, Quat(1, 0, 0, 0)}));
    EXPECT_FALSE(posesClose(rel, phys::Pose{{0, 2, 1.01f}, Quat(1, 0, 0, 0)}));
    EXPECT_FALSE(posesClose(rel, phys::Pose{{0, 2, 1}, angleAxis(1, kUp)}));
}

TEST(PhysicsPlacement, MovesUnlessMarkedReparentedOrTooFar) {
    struct Case {
        const char* name;
        bool marked;
        bool reparented;
        Vec3 to;
        phys::Placement expected;
    };
    // The limit itself still counts as a move. The marked case repeats the plain step's distance
    // and the re-parented one does not move at all, so only the flag can cause the teleport.
    const Case cases[] = {
        {"a step", false, false, {0, 0, 0.3f}, phys::Placement::Move},
        {"at the limit", false, false, {0, 0, 20}, phys::Placement::Move},
        {"past the limit", false, false, {0, 0, 20.01f}, phys::Placement::Teleport},
        {"marked", true, false, {0, 0, 0.3f}, phys::Placement::Teleport},
        {"re-parented", false, true, {0, 0, 0}, phys::Placement::Teleport},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choosePlacement(c.marked, c.reparented, {0, 0, 0}, c.to, kDefaultTeleportDistance), c.expected)
            << c.name;
    }
}

TEST(PhysicsTriggerPairs, EachPairOnceAndRemovedByEitherSide) {
    TriggerPairs p;
    const phys::ColliderId a{1}, b{2}, c{3};
    EXPECT_TRUE(p.add({a, b, {}, {}}));
    EXPECT_FALSE(p.add({a, b, {}, {}}));
    EXPECT_TRUE(p.add({c, b, {}, {}}));
    EXPECT_TRUE(p.add({a, c, {}, {}}));
    EXPECT_EQ(p.size(), 3u);
    EXPECT_TRUE(p.contains(a, b));
    // Order within a pair matters: (a, b) and (b, a) are different entries.
    EXPECT_FALSE(p.contains(b, a));
    const auto ofB = p.removeAllOf(b);
    ASSERT_EQ(ofB.size(), 2u);
    // Pairs come back in the order they were added, and both are gone from the set, so removing
    // (a, b) again fails.
    EXPECT_EQ(ofB[0].a, a);
    EXPECT_EQ(ofB[1].a, c);
    EXPECT_FALSE(p.remove(a, b));
    TriggerPairs::Pair taken;
    // The third argument receives the removed pair; the earlier call shows it may be left out.
    EXPECT_TRUE(p.remove(a, c, &taken));
    EXPECT_EQ(taken.b, c);
    EXPECT_TRUE(p.empty());
}

}  // namespace
}  // namespace cr
