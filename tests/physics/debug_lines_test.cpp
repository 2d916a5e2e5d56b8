/*
 * Checks the line list a PhysicsWorld gives for drawing its colliders, first its geometry and then
 * its colours. Each test builds a small world and reads debugLines() with no step run, so the
 * lines come straight from the state just set up.
 */
#include "physics_test_support.h"

#include "engine/physics/backend/debug_lines.h"

namespace cr::phys {
namespace {

using test::addBox;
using test::addStaticBox;

TEST(PhysicsDebugLines, BoxOutlineHasTwelveEdgesOnItsCorners) {
    PhysicsWorld w;
    addStaticBox(w, {1, 2, 3}, {2, 4, 6});
    const auto lines = w.debugLines();
    ASSERT_EQ(lines.size(), 12u);
    for (const auto& l : lines) {
        EXPECT_EQ(l.colour, kDebugStatic);
        for (const glm::vec3& p : {l.from, l.to}) {
            EXPECT_NEAR(std::abs(p.x - 1), 1.0f, 1e-4f);
            EXPECT_NEAR(std::abs(p.y - 2), 2.0f, 1e-4f);
            EXPECT_NEAR(std::abs(p.z - 3), 3.0f, 1e-4f);
        }
        // The corner checks alone would let a line with both ends on one corner pass. The shortest
        // edge of this 2 by 4 by 6 box is 2 long, so 1.9 rules that out.
        EXPECT_GT(glm::length(l.to - l.from), 1.9f);
    }
}

TEST(PhysicsDebugLines, ColoursTellTheKindsApart) {
    PhysicsWorld w;
    addStaticBox(w, {0, 0, 0}, glm::vec3(1), true);
    const auto dyn = addBox(w, {5, 0, 0});
    BodyDesc kd;
    kd.kinematic = true;
    ColliderDesc kc;
    kc.shape = BoxShape{};
    kc.body = w.createBody(kd);
    w.createCollider(kc);
    const ColliderId off = addStaticBox(w, {9, 0, 0}, glm::vec3(1));
    w.setColliderEnabled(off, false);
    ControllerDesc cd;
    w.createController(cd);

    int trigger = 0, dynamic = 0, kinematic = 0, controller = 0, other = 0;
    for (const auto& l : w.debugLines()) {
        if (l.colour == kDebugTrigger) ++trigger;
        else if (l.colour == kDebugDynamic) ++dynamic;
        else if (l.colour == kDebugKinematic) ++kinematic;
        else if (l.colour == kDebugController) ++controller;
        else ++other;
    }
    EXPECT_EQ(trigger, 12);
    EXPECT_EQ(dynamic, 12);
    EXPECT_EQ(kinematic, 12);
    EXPECT_GT(controller, 12);
    // Static and sleeping colours would be counted here too.
    EXPECT_EQ(other, 0);  // the disabled collider draws nothing

    // Sleeping changes the colour at once, and the twelve lines are the dynamic box's edges.
    w.sleep(dyn.body);
    int sleeping = 0;
    for (const auto& l : w.debugLines()) sleeping += l.colour == kDebugSleeping ? 1 : 0;
    EXPECT_EQ(sleeping, 12);
}

}  // namespace
}  // namespace cr::phys
