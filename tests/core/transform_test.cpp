#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

// A watch hears of every change of its object's world pose or layer once until drained, and of
// nothing else; re-parenting marks the whole moved subtree.
TEST(Transforms, WatchHearsPoseAndLayerChangesOnce) {
    World w;
    Transform& parent = w.createObject("parent").transform();
    Transform& child = w.createObject("child", &parent).transform();
    Transform& other = w.createObject("other").transform();
    std::vector<TransformWatch*> queue;
    TransformWatch parentWatch{&queue};
    TransformWatch childWatch{&queue};
    parent.setWatch(&parentWatch);
    child.setWatch(&childWatch);
    EXPECT_EQ(childWatch.transform, &child);
    auto drain = [&] {
        std::vector<TransformWatch*> seen;
        seen.swap(queue);
        for (TransformWatch* t : seen) t->queued = false;
        return seen;
    };
    using Seen = std::vector<TransformWatch*>;
    struct Case {
        const char* what;
        std::function<void()> change;
        Seen heard;
    };
    const Case cases[] = {
        {"reading", [&] { (void)child.position(); (void)parent.localToWorld(); }, {}},
        {"child moved", [&] { child.setLocalPosition({1, 0, 0}); }, {&childWatch}},
        {"parent turned", [&] { parent.setRotation(eulerToQuat({0, 30, 0})); }, {&parentWatch, &childWatch}},
        {"parent scaled twice", [&] { parent.setLocalScale({2, 2, 2}); parent.translate({0, 1, 0}); }, {&parentWatch, &childWatch}},
        {"whole pose", [&] { child.setLocalPose({0, 0, 1}, Quat(1, 0, 0, 0), Vec3(1)); }, {&childWatch}},
        {"layer", [&] { child.object().setLayer(5); }, {&childWatch}},
        {"same layer", [&] { child.object().setLayer(5); }, {}},
        {"someone else", [&] { other.setPosition({3, 3, 3}); }, {}},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(drain(), c.heard) << c.what;
        EXPECT_FALSE(childWatch.reparented) << c.what;
    }

    // Re-parenting marks the moved subtree, not its old or new parent.
    TransformWatch otherWatch{&queue};
    other.setWatch(&otherWatch);
    parent.setParent(&other);
    EXPECT_EQ(drain(), (Seen{&parentWatch, &childWatch}));
    EXPECT_TRUE(parentWatch.reparented && childWatch.reparented);
    EXPECT_FALSE(otherWatch.reparented);

    // A watch let go hears nothing; a transform that goes forgets its watch.
    child.setWatch(nullptr);
    EXPECT_EQ(childWatch.transform, nullptr);
    child.setLocalPosition({5, 0, 0});
    EXPECT_EQ(drain(), Seen{});
    w.destroyNow(other.object());
    w.tick(1.0 / 60);  // the frame's end frees what was destroyed
    EXPECT_EQ(otherWatch.transform, nullptr);
    EXPECT_EQ(parentWatch.transform, nullptr);
}

}  // namespace

namespace {

// A chain a > b > c with a leaf d under a, and an untouched e under c.
struct Chain {
    World w;
    Transform& a = w.createObject("a").transform();
    Transform& b = w.createObject("b", &a).transform();
    Transform& c = w.createObject("c", &b).transform();
    Transform& d = w.createObject("d", &a).transform();
    Transform& e = w.createObject("e", &c).transform();
};

}  // namespace

// A batch is the same as writing each pose in turn: the same local values and world matrices, every
// moved transform's version changed exactly as seen from outside, whatever the order of the writes.
TEST(Transforms, PoseBatchMatchesWritesOneByOne) {
    const Quat turn = glm::normalize(Quat(0.9f, 0.1f, 0.4f, 0.0f));
    for (bool childFirst : {false, true}) {
        Chain one, batch;
        one.b.setLocalPose({1, 2, 3}, turn, {2, 2, 2});
        one.c.setLocalPose({0, 1, 0}, Quat(2, 0, 0, 0), {1, 1, 1});
        (void)batch.e.position();  // a clean world matrix goes stale all the same
        std::vector<TransformWatch*> queue;
        TransformWatch dWatch{&queue}, eWatch{&queue};
        batch.d.setWatch(&dWatch);
        batch.e.setWatch(&eWatch);
        std::vector<std::uint64_t> before;
        for (Transform* t : {&batch.a, &batch.b, &batch.c, &batch.d, &batch.e}) before.push_back(t->poseVersion());
        std::vector<Transform::PoseWrite> writes{{&batch.b, {1, 2, 3}, turn, {2, 2, 2}},
                                                 {&batch.c, {0, 1, 0}, Quat(2, 0, 0, 0), {1, 1, 1}}};
        if (childFirst) std::swap(writes[0], writes[1]);
        Transform::setLocalPoses(writes);
        EXPECT_EQ(batch.a.poseVersion(), before[0]) << "an ancestor of the moved ones stays";
        EXPECT_NE(batch.b.poseVersion(), before[1]);
        EXPECT_NE(batch.c.poseVersion(), before[2]);
        EXPECT_EQ(batch.d.poseVersion(), before[3]) << "a sibling's subtree stays";
        EXPECT_NE(batch.e.poseVersion(), before[4]) << "an unwritten child of a moved one moves";
        EXPECT_EQ(queue, std::vector<TransformWatch*>{&eWatch}) << "its watch hears it, once; the sibling's hears nothing";
        EXPECT_EQ(batch.c.localRotation(), one.c.localRotation()) << "rotations are normalised";
        expectNear(batch.e.position(), one.e.position(), 1e-6f);
        expectNear(batch.c.lossyScale(), one.c.lossyScale(), 1e-6f);
        // Versions only grow, and a later move is seen after a batch.
        std::uint64_t seen = batch.e.poseVersion();
        batch.c.setLocalPosition({0, 0, 1});
        EXPECT_GT(batch.e.poseVersion(), seen);
    }
}
