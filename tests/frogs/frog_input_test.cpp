// The input behaviours and the frog camera: the engine's named input mapped onto the body's
// operations, edges only, and the camera's easing per physics step.
#include "engine/anim/animator_component.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "frog_json.h"
#include "frog_world.h"
#include "frogs/frog_camera_script.h"
#include "frogs/frog_character2.h"
#include "frogs/frog_user_controller2.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cr;
using namespace frogtest;
using frogs::FrogCharacter2;

namespace {

const char* kController2 = R"(,{"type": "FrogUserController2"})";

TEST(FrogUserController2, TheStickGivesForwardFromVerticalAndTurnFromHorizontal) {
    struct Case { float h, v; };
    for (const Case c : {Case{1, 0}, Case{0, 1}, Case{-0.5f, 0.25f}}) {
        FrogWorld w;
        w.load("[" + floorJson() + "," + physicalFrog("Frog", "FrogCharacter2", {0, 0.01f, 0}, Vec3(0), kController2) + "]");
        w.input().everyFrame([&](Input& in, std::uint64_t) {
            in.setAxisOverride("Horizontal", c.h);
            in.setAxisOverride("Vertical", c.v);
        });
        w.frames(2);
        auto& animator = w.get<Animator>("Frog");
        EXPECT_EQ(animator.getFloat("Forward"), c.v);
        EXPECT_EQ(animator.getFloat("Turn"), c.h);
    }
}

TEST(FrogUserController2, JumpAndFire1InOneFrameDoBothAndAHeldJumpJumpsOnce) {
    FrogWorld w;
    w.load("[" + floorJson() + "," + physicalFrog("Frog", "FrogCharacter2", {0, 0.01f, 0}, Vec3(0), kController2) + "]");
    w.input().everyFrame([](Input& in, std::uint64_t frame) {
        in.setButton("Jump", frame >= 5);
        in.setButton("Fire1", frame == 5);
    });
    w.frames(4);
    auto& frog = w.get<FrogCharacter2>("Frog");
    auto& body = w.get<Rigidbody>("Frog");
    ASSERT_TRUE(frog.isGrounded);
    w.frames(1);
    EXPECT_TRUE(frog.jumpUp) << "the jump";
    EXPECT_TRUE(triggerSet(w.get<Animator>("Frog"), "Eat")) << "and the eat trigger, in the same frame";
    // Held down through the flight and the landing: no second jump.
    int rises = 0;
    float lastVy = body.velocity().y;
    for (int i = 0; i < 150; ++i) {
        w.frames(1);
        const float vy = body.velocity().y;
        if (vy > 1 && lastVy <= 1) ++rises;
        lastVy = vy;
    }
    EXPECT_EQ(rises, 0) << "the button counts only in the frame it went down";
    EXPECT_TRUE(frog.isGrounded);
}

TEST(FrogUserController2, JumpWhileInTheAirDoesNothing) {
    FrogWorld w;
    w.load("[" + floorJson() + "," + physicalFrog("Frog", "FrogCharacter2", {0, 4, 0}, Vec3(0), kController2) + "]");
    w.input().everyFrame([](Input& in, std::uint64_t frame) { in.setButton("Jump", frame == 3); });
    w.frames(4);
    EXPECT_FALSE(w.get<FrogCharacter2>("Frog").jumpUp);
    EXPECT_LT(w.get<Rigidbody>("Frog").velocity().y, 0) << "still only falling";
}

TEST(FrogCameraScript, EasesTwoPercentOfTheWayAndAFifthOfThatOfTheTurnEachStep) {
    FrogWorld w;
    w.load(R"([{"id": "a", "name": "ViewA", "position": [10, 0, 0], "rotation": [0, 90, 0]},
               {"id": "b", "name": "ViewB", "position": [0, 0, 50]},
               {"name": "Camera", "components": [{"type": "FrogCameraScript", "target": "a"}]}])");
    Transform& cam = w.at("Camera").transform();
    w.frames(1);
    EXPECT_NEAR(cam.position().x, 0.2f, 1e-5);
    // A normalised blend by 0.02 × 0.2 toward a quarter turn: the half-angle's tangent grows by
    // t sin 45° over (1 - t) + t cos 45°.
    const float t = 0.02f * 0.2f, s = std::sqrt(0.5f);
    EXPECT_NEAR(angleBetween(cam.rotation(), Quat(1, 0, 0, 0)), glm::degrees(2 * std::atan2(t * s, (1 - t) + t * s)), 1e-3f);
    w.frames(1, 0.04);  // two steps in one frame: eased twice
    EXPECT_NEAR(cam.position().x, 10 - 10 * 0.98f * 0.98f * 0.98f, 1e-4);
    w.frames(1, 0.01);  // half a step: none yet
    EXPECT_NEAR(cam.position().x, 10 - 10 * 0.98f * 0.98f * 0.98f, 1e-4);

    // Switched to another frog's viewpoint it glides there instead of jumping.
    auto& script = w.get<frogs::FrogCameraScript>("Camera");
    script.setFollowTarget(Ref<SceneObject>(&w.at("ViewB")));
    const Vec3 before = cam.position();
    w.frames(1);
    const Vec3 goal(0, 0, 50);
    EXPECT_NEAR(glm::length(cam.position() - before), glm::length(goal - before) * 0.02f, 1e-3);
    w.frames(300);
    EXPECT_LT(glm::length(cam.position() - goal), glm::length(goal - before) * 0.01f);
}

}  // namespace
