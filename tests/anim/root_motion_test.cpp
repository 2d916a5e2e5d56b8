#include "engine/anim/euler.h"
#include "engine/anim/root_motion.h"
#include "tests/anim/anim_test_util.h"

#include <gtest/gtest.h>

namespace cr::anim {
namespace {

using test::expectRotation;
using test::expectVec;

// 1 s clip whose root walks from z 0 to z 2 and yaws from 0 to `yaw` degrees.
Clip walk(float yaw, WrapMode wrap = WrapMode::Loop) {
    Clip c;
    c.name = "Walk";
    c.length = 1;
    c.wrap = wrap;
    c.curves.push_back({"", Channel::Position, Curve({{0, glm::vec3(0)}, {1, glm::vec3(0, 0, 2)}})});
    if (yaw != 0) c.curves.push_back({"", Channel::Rotation, Curve({{0, glm::vec3(0)}, {1, glm::vec3(0, yaw, 0)}})});
    c.curves.push_back({"Body", Channel::Position, Curve({{0, glm::vec3(0, 1, 0)}})});
    return c;
}

// Moves an object by successive root motions.
struct Mover {
    glm::vec3 position{0.0f};
    glm::quat rotation = glm::identity<glm::quat>();
    void apply(const RootMotion& m) {
        position += rotation * m.deltaPosition;
        rotation = glm::normalize(rotation * m.deltaRotation);
    }
};

TEST(AnimRootMotion, ACycleInStepsAddsUpToTheClipsDisplacement) {
    Clip c = walk(0);
    // Start mid-cycle so the steps cross the loop's end.
    Mover m;
    double t = 0.35;
    for (int i = 0; i < 10; ++i) {
        m.apply(rootMotionBetween(c, c.wrap, t, t + 0.1));
        t += 0.1;
    }
    expectVec(m.position, {0, 0, 2}, 1e-4f);
    // One long step over two and a half cycles.
    expectVec(rootMotionBetween(c, c.wrap, 0.2, 2.7).deltaPosition, {0, 0, 5}, 1e-4f);
}

TEST(AnimRootMotion, TurningClipsMoveAlongTheTurnedBody) {
    Clip c = walk(90);
    Mover m;
    for (int i = 0; i < 40; ++i) m.apply(rootMotionBetween(c, c.wrap, i * 0.05, (i + 1) * 0.05));
    // Two cycles: each turns the body 90 degrees of yaw; the clip's path between its end poses is
    // (0, 0, 2) seen from the cycle's start. The path inside a cycle curves, but only the ends count
    // for the sum.
    expectRotation(m.rotation, eulerDegreesToQuat({0, 180, 0}), 1e-4f);
    // First cycle: the end lies at (0, 0, 2) from the start. Second cycle: the same, seen turned 90
    // degrees to the right: (2, 0, 0) more.
    expectVec(m.position, {2, 0, 2}, 1e-3f);
}

TEST(AnimRootMotion, WrapModesDecideWhatHappensPastTheEnd) {
    Clip ping = walk(0, WrapMode::PingPong);
    expectVec(rootMotionBetween(ping, ping.wrap, 0.0, 1.0).deltaPosition, {0, 0, 2});
    expectVec(rootMotionBetween(ping, ping.wrap, 1.0, 1.5).deltaPosition, {0, 0, -1});
    expectVec(rootMotionBetween(ping, ping.wrap, 0.0, 2.0).deltaPosition, {0, 0, 0});
    Clip clamp = walk(0, WrapMode::Clamp);
    expectVec(rootMotionBetween(clamp, clamp.wrap, 0.5, 3.0).deltaPosition, {0, 0, 1});
    expectVec(rootMotionBetween(clamp, clamp.wrap, 1.0, 3.0).deltaPosition, {0, 0, 0});
    // Backwards through a loop's start.
    Clip loop = walk(0);
    expectVec(rootMotionBetween(loop, loop.wrap, 1.25, 0.75).deltaPosition, {0, 0, -1});
    // No root curves: no motion.
    Clip still;
    still.name = "Still";
    still.length = 1;
    still.wrap = WrapMode::Loop;
    expectVec(rootMotionBetween(still, still.wrap, 0, 1).deltaPosition, {0, 0, 0});
}

}  // namespace
}  // namespace cr::anim
