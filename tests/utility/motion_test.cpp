// The motion utilities in a world: the one-off push, the pin to the origin, the constant spin and
// the drift with its turn timing.
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "utility/auto_add_force.h"
#include "utility/auto_set_rotation.h"
#include "utility/register_utility.h"
#include "utility/rotate_object_c.h"
#include "utility/up_down_object_c.h"
#include "tests/support/world_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace cr;
using namespace utility;

namespace {

// Bodies made here float without gravity, so a change of velocity comes from the behaviour under
// test and not from falling.
struct MotionWorld {
    MotionWorld() { registerUtilityTypes(); }
    SceneObject& body(const char* name, float mass = 1) {
        SceneObject& o = world.createObject(name);
        auto& rb = o.addComponent<Rigidbody>();
        rb.setMass(mass);
        rb.setUseGravity(false);
        o.addComponent<BoxCollider>();
        return o;
    }
    void frames(int n, double dt) { host.frames(n, dt); }
    // Must stay declared above `world`: members are initialised in order, and the reference is
    // taken from this host.
    test::WorldHost host{{.systems = test::kHostPhysics}};
    World& world = host.world();
};

TEST(AutoAddForce, DefaultsGiveAOneKilogramBody70UnitsPerSecondAlongMinusZOnce) {
    MotionWorld m;
    SceneObject& crate = m.body("Crate");
    crate.addComponent<AutoAddForce>();
    m.frames(1, 0.02);
    const Vec3 v = crate.require<Rigidbody>().velocity();
    // Velocity gained is force times direction times step over mass. For 1 kg and a 0.02 s step,
    // 70 = 3500 * 0.02 / 1, so the defaults amount to a push of 3500 along -z.
    EXPECT_NEAR(v.z, -70, 1e-3);
    EXPECT_NEAR(v.x, 0, 1e-4);
    // Twenty more steps would bring the speed to 21 * 70 = 1470 if the push were repeated.
    m.frames(20, 0.02);
    EXPECT_NEAR(crate.require<Rigidbody>().velocity().z, -70, 1e-3) << "the push acts once";
}

TEST(AutoAddForce, PushesTheNamedBodyScaledByMassAndAnUnnormalisedDirection) {
    MotionWorld m;
    SceneObject& pusher = m.body("Pusher");
    SceneObject& crate = m.body("Crate", 4);
    crate.transform().setPosition({10, 0, 0});
    auto& push = pusher.addComponent<AutoAddForce>();
    // The pusher has a body of its own as well, so this shows that a target that is set takes
    // precedence over it.
    push.target = Ref<Rigidbody>(crate.getComponent<Rigidbody>());
    push.force = 100;
    push.direction = {0, 0, 2};
    m.frames(1, 0.02);
    // Comes to 1 unit per second. The direction's length of 2 counts as a factor; if it were
    // normalised first, the result would be 0.5.
    EXPECT_NEAR(crate.require<Rigidbody>().velocity().z, 100 * 2 * 0.02f / 4, 1e-4);
    EXPECT_NEAR(glm::length(pusher.require<Rigidbody>().velocity()), 0, 1e-6) << "its own body is left alone";
}

TEST(AutoAddForce, WithNoBodyAnywhereDoesNothing) {
    MotionWorld m;
    SceneObject& o = m.world.createObject("Bare");
    o.addComponent<AutoAddForce>();
    m.frames(3, 0.02);
    // With no body on the object there is nothing to fill the target with, so it has to stay empty
    // through all three frames without an error.
    EXPECT_FALSE(o.require<AutoAddForce>().target);
    EXPECT_EQ(o.transform().position(), Vec3(0));
}

TEST(AutoSetRotation, ReturnsToTheOriginOnTheNextFrameStepAndKeepsItsRotation) {
    MotionWorld m;
    SceneObject& o = m.world.createObject("Pinned");
    o.transform().setPosition({3, 4, 5});
    o.addComponent<AutoSetRotation>();
    m.frames(1, 1.0 / 60);
    EXPECT_EQ(o.transform().position(), Vec3(0));
    const Quat turned = eulerToQuat({0, 40, 0});
    // Moved again after the first return, with a rotation this time: the pin must act on later
    // frames too, and must reset the position alone.
    o.transform().setPositionAndRotation({-7, 1, 2}, turned);
    m.frames(1, 1.0 / 60);
    EXPECT_EQ(o.transform().position(), Vec3(0));
    EXPECT_LT(angleBetween(o.transform().rotation(), turned), 1e-3f);
}

TEST(RotateObjectC, DefaultsTurnFiveDegreesASecondAboutTheOwnYAxis) {
    MotionWorld m;
    SceneObject& wheel = m.world.createObject("Wheel");
    // Tipped on its side, so its own y axis is not the world's.
    wheel.transform().setRotation(eulerToQuat({0, 0, 90}));
    const Vec3 ownUp = wheel.transform().up();
    wheel.addComponent<RotateObjectC>();
    // 1080 frames of 1/60 s are 18 s, and 5 degrees a second over 18 s make 90 degrees.
    m.frames(18 * 60, 1.0 / 60);
    // 90 degrees about its own axis: still the same own up, a quarter turn away from the start.
    EXPECT_LT(glm::length(wheel.transform().up() - ownUp), 1e-3f);
    EXPECT_NEAR(angleBetween(wheel.transform().rotation(), eulerToQuat({0, 0, 90})), 90, 0.05f);
}

TEST(RotateObjectC, SixMinutesMake1800DegreesAndATimeScaleOfZeroStopsIt) {
    MotionWorld m;
    SceneObject& wheel = m.world.createObject("Wheel");
    wheel.addComponent<RotateObjectC>();
    double total = 0;
    // Yaw of the forward vector in degrees, 0 along +z and growing toward +x. It jumps from 180 to
    // -180, so two readings can't simply be subtracted.
    auto heading = [&] {
        const Vec3 f = wheel.transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    };
    float lastHeading = heading();
    // 10800 frames of 1/30 s are 360 s, which at 5 degrees a second make 1800 degrees, or five
    // full turns. Comparing only the first and last rotation would show no turn at all, so the
    // small steps are summed.
    for (int i = 0; i < 6 * 60 * 30; ++i) {
        m.world.tick(1.0 / 30);
        // A frame turns about 0.17 degrees. Wrapping the difference keeps it that small when the
        // heading passes 180; otherwise that frame would count as nearly -360.
        total += wrapDegrees(heading() - lastHeading);
        lastHeading = heading();
    }
    const Quat last = wheel.transform().rotation();
    EXPECT_NEAR(total, 1800, 0.5);
    // At normal speed the next 120 frames, 2 s, would add 10 degrees.
    m.world.time().timeScale = 0;
    m.frames(120, 1.0 / 60);
    EXPECT_LT(angleBetween(wheel.transform().rotation(), last), 1e-4f);
}

TEST(UpDownObjectC, AtSteadyQuarterSecondFramesRisesFiveFramesThenComesBack) {
    MotionWorld m;
    SceneObject& log = m.world.createObject("Log");
    auto& drift = log.addComponent<UpDownObjectC>();
    std::vector<float> heights;
    std::vector<float> waits;
    for (int i = 0; i < 11; ++i) {
        m.world.tick(0.25);
        heights.push_back(log.transform().position().y);
        waits.push_back(drift.wait);
    }
    // Each frame moves 5 * 0.25 = 1.25. The wait reaches 1 on frame 4, but the turn comes on frame
    // 5, which still moves up to 6.25 before the direction flips and the wait restarts at 0. The
    // way down is the same five frames, so frame 10 is back at 0.
    const std::vector<float> expectedHeights{1.25f, 2.5f, 3.75f, 5, 6.25f, 5, 3.75f, 2.5f, 1.25f, 0, 1.25f};
    const std::vector<float> expectedWaits{0.25f, 0.5f, 0.75f, 1, 0, 0.25f, 0.5f, 0.75f, 1, 0, 0.25f};
    for (std::size_t i = 0; i < heights.size(); ++i) {
        EXPECT_NEAR(heights[i], expectedHeights[i], 1e-5) << "frame " << i + 1;
        EXPECT_NEAR(waits[i], expectedWaits[i], 1e-6) << "frame " << i + 1;
    }
    EXPECT_GT(drift.moveY, 0) << "two turns: moving up again";
}

TEST(UpDownObjectC, MovesAlongItsOwnAxesAndDriftsWhenFrameTimesVary) {
    MotionWorld m;
    SceneObject& log = m.world.createObject("Log");
    log.transform().setRotation(eulerToQuat({0, 0, -90}));  // own y is world +x
    auto& drift = log.addComponent<UpDownObjectC>();
    drift.moveY = 2;
    m.world.tick(0.1);
    // 2 units a second for 0.1 s, all of it along world x because of the tilt.
    EXPECT_NEAR(log.transform().position().x, 0.2f, 1e-5);
    EXPECT_NEAR(log.transform().position().y, 0, 1e-5);

    // Uneven frames: the turning frame's length is not counted, so the legs differ.
    MotionWorld uneven;
    SceneObject& bob = uneven.world.createObject("Bob");
    bob.addComponent<UpDownObjectC>();
    // Turning on the frame after the wait has reached 1, the way up takes 1.25 s (four frames of
    // 0.3 and one of 0.05) and the way down 1.55 s (one of 0.05 and five of 0.3). At 5 units a
    // second that is 6.25 up and 7.75 down, ending near -1.5.
    const double dts[] = {0.3, 0.3, 0.3, 0.3, 0.05, 0.05, 0.3, 0.3, 0.3, 0.3, 0.3};
    for (double dt : dts) uneven.world.tick(dt);
    EXPECT_GT(std::abs(bob.transform().position().y), 0.1f) << "it does not come back to where it began";
}

}  // namespace
