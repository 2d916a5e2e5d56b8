// The frog bodies: parameters passed through, jumps only from the ground, the ground check under
// the limbs, and the physical body's overturned rule, righting toward the gyro and the gyro itself.
#include "engine/anim/animator_component.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "frog_json.h"
#include "frog_world.h"
#include "frogs/frog_character.h"
#include "frogs/frog_character2.h"
#include "kits/frog/frog_character3.h"
#include "kits/frog/frog_righting.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cr;
using namespace frogtest;
using frogkit::GroundVerdict;
using frogs::FrogCharacter;
using frogs::FrogCharacter2;

namespace {

// Degrees between the frog's up axis and the world's.
float tiltOf(const Transform& t) { return glm::degrees(std::acos(std::clamp(t.up().y, -1.0f, 1.0f))); }

// Heading in degrees about the y axis: 0 faces +z, 90 faces +x and -90 faces -x, since atan2 takes
// x before z.
float yawOf(const Vec3& forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }

// Between the two limits the verdict depends on the state the frog was already in. An upright frog
// stays upright up to a limit between 18 and 19 degrees, but once overturned it has to come back
// below one between 5.5 and 6, so a tilt wavering around one limit cannot flip the state back and
// forth.
TEST(FrogRighting, TheGroundRayDecidesAsATable) {
    const Vec3 up = kUp;
    // Leans the up axis toward +x. At 178 degrees it gives about (0.035, -0.999, 0): the sideways
    // part is as small as at 2 degrees, so only the sign of y tells that frog from one that landed
    // square.
    auto tilted = [](float degrees) { return Vec3(std::sin(glm::radians(degrees)), std::cos(glm::radians(degrees)), 0); };
    struct Case { bool overturned; bool hit; Vec3 up; GroundVerdict verdict; const char* what; };
    const Case cases[] = {
        {false, false, up, GroundVerdict::Airborne, "no ground, upright"},
        {true, false, up, GroundVerdict::Airborne, "no ground, overturned"},
        {false, true, up, GroundVerdict::StaysUpright, "square"},
        {false, true, tilted(10), GroundVerdict::StaysUpright, "10 degrees"},
        {false, true, tilted(18), GroundVerdict::StaysUpright, "18 degrees, just under the limit"},
        {false, true, tilted(19), GroundVerdict::Overturns, "19 degrees"},
        {false, true, tilted(180), GroundVerdict::Overturns, "on its back, square to the ground"},
        {true, true, tilted(30), GroundVerdict::Righting, "landed 30 degrees over"},
        {true, true, tilted(6), GroundVerdict::Righting, "6 degrees: not yet"},
        {true, true, tilted(5.5f), GroundVerdict::Released, "5.5 degrees"},
        {true, true, up, GroundVerdict::Released, "landed square"},
        {true, true, tilted(178), GroundVerdict::Righting, "on its back: square but pointing down"},
    };
    for (const Case& c : cases) EXPECT_EQ(frogkit::judgeGround(c.overturned, c.hit, c.up, kUp), c.verdict) << c.what;
}

// The sign comes from the side of the frog the gyro points to, the size from 100 degrees a second
// times the time step: 100 × 0.5 = 50. The offset does not scale it, and a level gyro still gets a
// full step, so one that has caught up keeps moving.
TEST(FrogRighting, TheGyroTurnsTowardTheFrogFromEitherSide) {
    EXPECT_FLOAT_EQ(frogkit::gyroTurn({0.2f, 0, 1}, kRight, 0.5f), -50) << "gyro right of the frog turns left";
    EXPECT_FLOAT_EQ(frogkit::gyroTurn({-0.2f, 0, 1}, kRight, 0.5f), 50);
    EXPECT_FLOAT_EQ(frogkit::gyroTurn({0, 0, 1}, kRight, 0.1f), 10) << "level: turns right";
}

TEST(FrogBodies, MovePassesForwardAndTurnThroughUnchanged) {
    FrogWorld w;
    w.load("[" + floorJson() + "," + simpleFrog("Simple", {0, 0, 0}) + "," +
           physicalFrog("Physical", "FrogCharacter2", {3, 0.01f, 0}) + "," + physicalFrog("Hopper", "FrogCharacter3", {6, 0.01f, 0}) + "]");
    w.frames(1);
    // Compared exactly and with no frame in between, so Move must write both animator parameters
    // at once, without clamping, scaling or smoothing. The closing pair of zeros also shows that
    // old values are overwritten.
    const float values[][2] = {{1, 0}, {0, 1}, {-1, -1}, {0.37f, -0.81f}, {0, 0}};
    for (const auto& v : values) {
        w.get<FrogCharacter>("Simple").Move(v[0], v[1]);
        w.get<FrogCharacter2>("Physical").Move(v[0], v[1]);
        w.get<frogkit::FrogCharacter3>("Hopper").Move(v[0], v[1]);
        for (const char* frog : {"Simple", "Physical", "Hopper"}) {
            auto& animator = w.get<Animator>(frog);
            EXPECT_EQ(animator.getFloat("Forward"), v[0]) << frog;
            EXPECT_EQ(animator.getFloat("Turn"), v[1]) << frog;
        }
    }
}

TEST(FrogCharacter, EachLimbAloneOverGroundCountsAndJumpNeedsOne) {
    struct Case { const char* limb; Vec3 at; };
    const Case cases[] = {{"LeftFoot", {-0.3f, 0, -0.3f}}, {"RightFoot", {0.3f, 0, -0.3f}}, {"LeftHand", {-0.3f, 0, 0.3f}},
                          {"RightHand", {0.3f, 0, 0.3f}}};
    // A new world for each limb, so a trigger or pad from the case before cannot make this one
    // pass. The pad's top is at y = 0 and the limb 0.05 above it, within the ray's 0.15, while the
    // next limb is 0.6 away and the pad reaches only 0.05 from its centre.
    for (const Case& c : cases) {
        FrogWorld w;
        // A pad 0.1 across under one limb only; the frog stands 2 units above the real ground.
        w.load("[" + simpleFrog("Frog", {0, 0, 0}) + R"(, {"name": "Pad", "position": )" + vec(c.at - Vec3(0, 0.05f, 0)) +
               R"(, "components": [{"type": "BoxCollider", "size": [0.1, 0.1, 0.1]}]}])");
        w.frames(1);
        auto& frog = w.get<FrogCharacter>("Frog");
        EXPECT_TRUE(frog.isGrounded) << c.limb << " alone over the pad";
        frog.Jump();
        EXPECT_TRUE(triggerSet(w.get<Animator>("Frog"), "Jump")) << c.limb;
    }
    FrogWorld w;
    w.load("[" + simpleFrog("Frog", {0, 2, 0}) + "," + floorJson() + "]");
    w.frames(1);
    auto& frog = w.get<FrogCharacter>("Frog");
    EXPECT_FALSE(frog.isGrounded) << "every limb is 2 units up, past the 0.15 rays";
    frog.Jump();
    EXPECT_FALSE(triggerSet(w.get<Animator>("Frog"), "Jump")) << "no jump without ground";
}

TEST(FrogCharacter2, InTheAirItEndsEveryFrameOverturnedWithItsRotationFree) {
    FrogWorld w;
    w.load("[" + floorJson() + "," + physicalFrog("Frog", "FrogCharacter2", {0, 3, 0}) + "]");
    auto& frog = w.get<FrogCharacter2>("Frog");
    auto& body = w.get<Rigidbody>("Frog");
    auto& animator = w.get<Animator>("Frog");
    for (int i = 0; i < 10; ++i) {
        w.frames(1);
        EXPECT_TRUE(frog.overturned);
        EXPECT_FALSE(frog.isGrounded);
        EXPECT_EQ(body.freeze(), FreezeNone);
        EXPECT_FALSE(animator.applyRootMotion);
        EXPECT_FALSE(animator.getBool("IsGrounded"));
    }
    // It falls, lands square and is released on its first frame on the ground.
    w.frames(60);
    EXPECT_TRUE(frog.isGrounded);
    EXPECT_FALSE(frog.overturned);
    EXPECT_EQ(body.freeze(), std::uint32_t(FreezeRotation));
    EXPECT_TRUE(animator.applyRootMotion);
}

TEST(FrogCharacter2, JumpsOnlyFromTheGroundWithItsUpAxisUp) {
    // Grounded and upright: the impulse (up - right) × jumpSpeed, rotation released, overturned.
    FrogWorld w;
    w.load("[" + floorJson() + "," + physicalFrog("Frog", "FrogCharacter2", {0, 0.01f, 0}, {0, 90, 0}) + "]");
    w.frames(3);
    auto& frog = w.get<FrogCharacter2>("Frog");
    auto& body = w.get<Rigidbody>("Frog");
    w.frames(20);
    ASSERT_TRUE(frog.isGrounded);
    // The velocity is taken just before the jump and again with no frame between, so the
    // difference is the impulse alone, free of what gravity and contact left in the body.
    const Vec3 before = body.velocity();
    frog.Jump();
    EXPECT_TRUE(frog.jumpUp);
    EXPECT_TRUE(frog.overturned);
    EXPECT_FALSE(frog.isGrounded);
    EXPECT_EQ(body.freeze(), FreezeNone);
    EXPECT_FALSE(w.get<Animator>("Frog").applyRootMotion);
    const Vec3 v = body.velocity() - before;
    // Facing +x, its right is -z: up and to its left is +y, +z; 0.5 N·s on 0.25 kg is 2 units/s.
    EXPECT_NEAR(v.y, 2, 1e-3);
    EXPECT_NEAR(v.z, 2, 1e-3);
    EXPECT_NEAR(v.x, 0, 1e-3);
    // Rising, the ground check is skipped until the fall clip plays.
    w.frames(5);
    EXPECT_TRUE(frog.jumpUp);
    EXPECT_FALSE(frog.isGrounded);
}

TEST(FrogCharacter2, OnItsBackAJumpDoesNothingEvenWhenGrounded) {
    FrogWorld w;
    // Upside down, the box spans 0.12 to 0.62 above the floor (0.6 - 0.48 and 0.6 + 0.02), so it
    // starts clear of it. Being kinematic, it does not fall either.
    w.load("[" + floorJson() + "," + physicalFrog("Frog", "FrogCharacter2", {0, 0.6f, 0}, {0, 0, 180}, "", true) + "]");
    w.frames(1);
    auto& frog = w.get<FrogCharacter2>("Frog");
    // Forced by hand so that the ground condition is met and only the direction of the up axis can
    // refuse the jump.
    frog.isGrounded = true;
    frog.Jump();
    EXPECT_FALSE(frog.jumpUp);
    EXPECT_FALSE(triggerSet(w.get<Animator>("Frog"), "Jump"));
}

TEST(FrogCharacter2, LandedThirtyDegreesOverItIsTurnedUprightAndReleasedOnlyUnderTheLimit) {
    FrogWorld w;
    // Kinematic, so only the righting turns it.
    w.load("[" + floorJson() + "," + physicalFrog("Frog", "FrogCharacter2", {0, 0.1f, 0}, {30, 0, 0}, "", true) + "]");
    auto& frog = w.get<FrogCharacter2>("Frog");
    const Transform& t = frog.transform();
    w.frames(1);  // the first-run step
    frog.overturned = true;  // still overturned from its flight
    float last = tiltOf(t);
    int frames = 0;
    // The cap of 200 frames, 4 seconds, makes a frog that never rights itself fail below instead
    // of looping forever.
    while (frog.overturned && frames < 200) {
        w.frames(1);
        ++frames;
        if (frog.overturned) {
            EXPECT_LT(tiltOf(t), last) << "turned toward upright frame by frame";
            // Bounding at 3 rather than 5.74 leaves room for a frame that turns the frog just past
            // the limit before a later one releases it.
            EXPECT_GT(tiltOf(t), 3.0f) << "released only once the tilt was under about 5.74 degrees";
        }
        last = tiltOf(t);
    }
    EXPECT_FALSE(frog.overturned);
    // A snap to upright would end the loop in a frame or two; more than five shows a gradual turn.
    EXPECT_GT(frames, 5);
    EXPECT_LT(tiltOf(t), 5.74f);
    EXPECT_EQ(w.get<Rigidbody>("Frog").freeze(), std::uint32_t(FreezeRotation));
    EXPECT_TRUE(w.get<Animator>("Frog").applyRootMotion);
}

// The kinematic frog stands straight in the world, so its tilt against the ground is the slope
// itself. Ten degrees is under the upright limit. Twenty is over it, and righting cannot help: it
// turns the frog toward the gyro, which is upright in the world, so the tilt against the slope
// stays 20 and does not get under the release limit.
TEST(FrogCharacter2, OnSlopesTenDegreesIsStandingAndTwentyIsOverturnedForGood) {
    struct Case { float slope; bool overturned; };
    for (const Case c : {Case{10, false}, Case{20, true}}) {
        FrogWorld w;
        w.load("[" + floorJson(c.slope) + "," + physicalFrog("Frog", "FrogCharacter2", {0, 0.05f, 0}, Vec3(0), "", true) + "]");
        w.frames(60);
        auto& frog = w.get<FrogCharacter2>("Frog");
        EXPECT_TRUE(frog.isGrounded) << c.slope;
        EXPECT_EQ(frog.overturned, c.overturned) << c.slope;
        // Only a ground loss or a jump releases the rotation and stops root motion.
        EXPECT_EQ(w.get<Rigidbody>("Frog").freeze(), std::uint32_t(FreezeRotation)) << c.slope;
        EXPECT_TRUE(w.get<Animator>("Frog").applyRootMotion) << c.slope;
    }
}

TEST(FrogCharacter2, TheGyroFollowsUprightAndChasesTheHeadingAtAHundredDegreesASecond) {
    for (float heading : {90.0f, -90.0f}) {
        FrogWorld w;
        w.load("[" + floorJson() + "," + physicalFrog("Frog", "FrogCharacter2", {2, 0.01f, 1}, {0, heading, 0}, "", true) + "]");
        w.frames(1);
        SceneObject& gyro = *w.get<FrogCharacter2>("Frog").frogGyro;
        EXPECT_EQ(gyro.name(), "FrogGyro");
        w.frames(25);  // half a second
        // 25 frames × 0.02 seconds × 100 degrees a second is 50 degrees, counted from a gyro
        // facing +z. The tolerance of 2.5 covers one 2-degree step more or less, which also bounds
        // the swing about the heading once the gyro has caught up, after 0.9 seconds for 90
        // degrees.
        EXPECT_NEAR(yawOf(gyro.transform().forward()), heading > 0 ? 50 : -50, 2.5f) << heading;
        EXPECT_NEAR(gyro.transform().up().y, 1, 1e-5) << "the gyro stays upright";
        EXPECT_LT(glm::length(gyro.transform().position() - Vec3(2, 0.01f, 1)), 1e-3f);
        w.frames(50);
        EXPECT_NEAR(yawOf(gyro.transform().forward()), heading, 2.5f) << "caught up, it dithers about the heading";
    }
}

TEST(FrogCharacter3, JumpsForwardAndUpAndHopsForwardByItself) {
    FrogWorld w;
    w.load("[" + floorJson() + "," + physicalFrog("Hopper", "FrogCharacter3", {0, 0.01f, 0}) + "]");
    w.frames(20);
    auto& frog = w.get<frogkit::FrogCharacter3>("Hopper");
    const Vec3 before = w.get<Rigidbody>("Hopper").velocity();
    frog.Jump();
    const Vec3 v = w.get<Rigidbody>("Hopper").velocity() - before;
    // Unrotated, the frog faces +z, so the 2 units/s upward come with 2 forward, where
    // FrogCharacter2 jumps to its left.
    EXPECT_NEAR(v.y, 2, 1e-3);
    EXPECT_NEAR(v.z, 2, 1e-3);

    // A fresh frog that gets no Jump call: holding Move's forward at 1 for 150 frames must be
    // enough to make it hop.
    FrogWorld h;
    h.load("[" + floorJson() + "," + physicalFrog("Hopper", "FrogCharacter3", {0, 0.01f, 0}) + "]");
    h.frames(3);
    auto& hopper = h.get<frogkit::FrogCharacter3>("Hopper");
    for (int i = 0; i < 150; ++i) {
        hopper.Move(1, 0);
        h.frames(1);
    }
    EXPECT_GT(hopper.transform().position().z, 1.5f) << "three seconds of hops carry it forward";
    EXPECT_LT(std::abs(hopper.transform().position().x), 0.2f);
    EXPECT_GT(hopper.transform().up().y, 0.95f) << "it lands on its feet";
}

}  // namespace
