#include "engine/core/world.h"

#include <gtest/gtest.h>

using namespace cr;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transforms, PositiveYawTurnsForwardToTheRight) {
    World w;
    Transform& t = w.createObject("t").transform();
    t.setEulerAngles({0, 90, 0});
    expectNear(t.forward(), {1, 0, 0});
    expectNear(t.right(), {0, 0, -1});
    // Positive pitch looks down.
    t.setEulerAngles({90, 0, 0});
    expectNear(t.forward(), {0, -1, 0});
}

TEST(Transforms, EulerRoundTrip) {
    const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 120, 200}};
    for (const Vec3& e : cases) {
        Quat q = eulerToQuat(e);
        Quat back = eulerToQuat(quatToEuler(q));
        EXPECT_GT(std::abs(glm::dot(q, back)), 0.9999f) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Transforms, ReparentingKeepsWorldPose) {
    World w;
    Transform& parent = w.createObject("p").transform();
    parent.setPosition({10, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    Transform& child = w.createObject("c").transform();
    child.setPosition({1, 2, 3});
    child.setEulerAngles({0, 30, 0});
    child.setParent(&parent);
    expectNear(child.position(), {1, 2, 3});
    EXPECT_NEAR(child.eulerAngles().y, 30, 1e-3);
    expectNear(child.lossyScale(), {1, 1, 1});
    // Moving the parent moves the child.
    parent.translate({0, 0, 1}, Space::World);
    expectNear(child.position(), {1, 2, 4});
    // Without keeping the pose, the local values stay and the world pose changes.
    child.setParent(nullptr, false);
    child.setParent(&parent, false);
    EXPECT_EQ(parent.childCount(), 1);
    EXPECT_EQ(parent.child(0), &child);
}

TEST(Transforms, TranslateInOwnAxesAndPointConversions) {
    World w;
    Transform& t = w.createObject("t").transform();
    t.setEulerAngles({0, 90, 0});
    t.translate({0, 0, 2});
    expectNear(t.position(), {2, 0, 0});
    expectNear(t.inverseTransformPoint(t.transformPoint({1, 2, 3})), {1, 2, 3});
    t.lookAt({2, 0, 5});
    expectNear(t.forward(), {0, 0, 1});
}

TEST(Transforms, ChildrenKeepOrderAndActivationFollowsParent) {
    World w;
    Transform& p = w.createObject("p").transform();
    Transform& a = w.createObject("a").transform();
    Transform& b = w.createObject("b").transform();
    a.setParent(&p);
    b.setParent(&p);
    EXPECT_EQ(p.find("b"), &b);
    EXPECT_EQ(b.siblingIndex(), 1);
    p.object().setActive(false);
    EXPECT_FALSE(a.object().activeInHierarchy());
    b.setParent(nullptr);
    EXPECT_TRUE(b.object().activeInHierarchy());
    // A transform cannot become its own descendant's child.
    p.setParent(&a);
    EXPECT_EQ(p.parent(), nullptr);
}

}  // namespace
