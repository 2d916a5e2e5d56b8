// The action kit's player, status and follow camera: walking relative to the camera, holding
// still while frozen, health and death, the camera's pull-in, its shake and its lock.
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "event_world.h"
#include "events/state/global_condition_state.h"
#include "kits/action/action_camera.h"
#include "kits/action/attack_trigger.h"
#include "kits/action/character_status.h"
#include "kits/action/locomotion_animator.h"
#include "kits/action/pop_in.h"
#include "kits/action/third_person_player.h"

#include <gtest/gtest.h>

using namespace cr;
using action::ActionCamera;
using action::ThirdPersonPlayer;
using events::GlobalConditionState;
using eventtest::EventWorld;

namespace {

TEST(ThirdPersonPlayer, TheStickIsReadRelativeToTheCamera) {
    struct Case { float h, v; Vec3 camForward; Vec3 want; };
    // A push shorter than one keeps its length, so 0.3 stays 0.3, while (1, 1) has length 1.414
    // and is scaled down to 1, giving 0.7071 on each axis. The camera looking down loses its y and
    // its heading is scaled back to length 1, so a full push still gives 1 and not 0.6.
    const Case cases[] = {
        {0, 1, {0, 0, 1}, {0, 0, 1}},
        {1, 0, {0, 0, 1}, {1, 0, 0}},
        {0, 1, {1, 0, 0}, {1, 0, 0}},      // camera looking along +X: forward is +X
        {1, 0, {1, 0, 0}, {0, 0, -1}},     // and right is -Z
        {0, 1, {0, -0.8f, 0.6f}, {0, 0, 1}},  // a camera looking down: only its heading counts
        {1, 1, {0, 0, 1}, {0.70710678f, 0, 0.70710678f}},  // a diagonal is no faster
        {0.3f, 0, {0, 0, 1}, {0.3f, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 d = ThirdPersonPlayer::moveDirection(c.h, c.v, c.camForward);
        EXPECT_NEAR(glm::distance(d, c.want), 0, 1e-5) << c.h << "," << c.v;
    }
}

struct Walker {
    SceneObject* object;
    ThirdPersonPlayer* player;
};

// The ground is 1 thick and centred at y -0.5, so its top lies at y 0. The player is 1 high and
// starts at 0.55, slightly above its resting height of 0.5, so a test that measures it first runs
// some frames to let it settle.
Walker walker(EventWorld& w) {
    w.object("Ground", {0, -0.5f, 0}).addComponent<BoxCollider>().setSize({40, 1, 40});
    SceneObject& cam = w.object("Cam", {0, 2, -5});
    cam.setTag("MainCamera");
    SceneObject& p = w.object("Player", {0, 0.55f, 0});
    p.setTag("Player");
    auto& cc = p.addComponent<CharacterController>();
    cc.setHeight(1);
    cc.setRadius(0.3f);
    return {&p, &p.addComponent<ThirdPersonPlayer>()};
}

TEST(ThirdPersonPlayer, WalksRunsAndHoldsStillWhileFrozen) {
    EventWorld w;
    Walker p = walker(w);
    w.frames(30);
    const float y0 = p.object->transform().position().y;
    EXPECT_NEAR(y0, 0.5f, 0.05f) << "stands on the ground";
    w.world().input().setAxisOverride("Vertical", 1);
    w.frames(60);
    // The player starts at z 0, so its z after 60 frames is the distance run in one second, which
    // equals the speed.
    EXPECT_NEAR(p.object->transform().position().z, p.player->runSpeed, 0.3f) << "a full push runs for a second";
    // The stick stays fully pushed throughout, so only the flag can stop the player. Each flag is
    // cleared before the next is set, which shows that either one is enough alone.
    for (bool* flag : {&GlobalConditionState::freezeAll, &GlobalConditionState::freezePlayer}) {
        *flag = true;
        const Vec3 at = p.object->transform().position();
        w.frames(30);
        EXPECT_NEAR(glm::distance(p.object->transform().position(), at), 0, 1e-3);
        *flag = false;
    }
    // Below runFrom the speed grows in proportion to the push and would reach walkSpeed at
    // runFrom; half of runFrom gives half the walking speed. The start z is read again because the
    // player has already run some way.
    w.world().input().setAxisOverride("Vertical", 0.4f);
    const float z = p.object->transform().position().z;
    w.frames(60);
    EXPECT_NEAR(p.object->transform().position().z - z, p.player->walkSpeed * 0.4f / p.player->runFrom, 0.15f)
        << "a light push walks, slower for a lighter push";
}

TEST(LocomotionAnimator, TheGaitFollowsTheGroundSpeed) {
    struct Case { float speed; int gait; };
    // Stand below 0.2, walk up to halfway between the walk (2) and run (5) clip speeds.
    const Case cases[] = {{0, 0}, {0.19f, 0}, {0.2f, 1}, {2, 1}, {3.49f, 1}, {3.5f, 2}, {9, 2}};
    // Both limits belong to the faster gait: 0.2 already walks, and 3.5, which is (2 + 5) / 2,
    // already runs.
    for (const Case& c : cases) EXPECT_EQ(action::LocomotionAnimator::gaitFor(c.speed, 0.2f, 2, 5), c.gait) << c.speed;
}

TEST(PopIn, GrowsPastFullSizeAndSettlesOnIt) {
    EXPECT_FLOAT_EQ(action::PopIn::sizeAt(0, 0.2f), 0);
    // The first argument is the progress from 0 to 1 and the second the overshoot, so at 0.7 the
    // size is 1 + 0.2.
    EXPECT_NEAR(action::PopIn::sizeAt(0.7f, 0.2f), 1.2f, 1e-5);
    EXPECT_NEAR(action::PopIn::sizeAt(1, 0.2f), 1, 1e-5);
    EventWorld w;
    SceneObject& chest = w.object("Chest");
    // A scale other than 1 shows that the pop ends at the object's own size and not at 1.
    chest.transform().setLocalScale({2, 2, 2});
    auto& pop = chest.addComponent<action::PopIn>();
    chest.sendMessage("Appear");
    // No frame has run yet, so the message itself must shrink the object; otherwise it would show
    // at full size first.
    EXPECT_LT(chest.transform().localScale().x, 0.01f);
    w.frames(20);
    EXPECT_GT(chest.transform().localScale().x, 2.0f) << "swelling past its size";
    w.frames(30);
    EXPECT_FLOAT_EQ(chest.transform().localScale().x, 2);
    (void)pop;
}

TEST(CharacterStatus, DamageHealingAndDeath) {
    EventWorld w;
    SceneObject& o = w.object("Hero");
    o.addComponent<eventtest::Recorder>();
    auto& s = o.addComponent<action::CharacterStatus>();
    // Recorder answers to "Hello", so the death message leaves a line in the journal that can be
    // counted.
    s.deathMessage = "Hello";
    s.applyDamage(30);
    EXPECT_EQ(s.health, 70);
    s.heal(100);
    EXPECT_EQ(s.health, 100) << "never above the maximum";
    s.applyDamage(-5);
    EXPECT_EQ(s.health, 100);
    s.applyDamage(250);
    EXPECT_EQ(s.health, 0);
    EXPECT_TRUE(s.dead);
    // After death both calls are ignored: healing by 10 leaves health at 0, and the extra hit
    // sends no second death message.
    s.applyDamage(1);
    s.heal(10);
    EXPECT_EQ(s.health, 0);
    EXPECT_EQ(eventtest::journal(), std::vector<std::string>{"Hero:Hello active=1"}) << "dies once";
}

TEST(AttackTrigger, RegistersItsObjectAsThePlayerWhenCreated) {
    EventWorld w;
    SceneObject& p = w.object("Hero");
    p.addComponent<action::AttackTrigger>();
    // No frame runs before this check, so the registration has to happen while the component is
    // being added.
    EXPECT_EQ(GlobalConditionState::mainPlayer.get(), &p);
}

TEST(ActionCamera, PullsInFrontOfWalls) {
    struct Case { float hit; float want; };
    // The arguments are the wanted distance, the hit distance (-1 for no hit), the gap kept before
    // the wall and the shortest distance. A hit at 3 gives 3 - 0.25 = 2.75; at 0.5 the result of
    // 0.25 is raised to 0.8; at 10 it is capped at 4.5. A wall at 4.6, just behind the camera,
    // still pulls it in to 4.35 to keep the gap.
    const Case cases[] = {{-1, 4.5f}, {10, 4.5f}, {3, 2.75f}, {0.5f, 0.8f}, {4.6f, 4.35f}};
    for (const Case& c : cases) EXPECT_NEAR(ActionCamera::pulledIn(4.5f, c.hit, 0.25f, 0.8f), c.want, 1e-5) << c.hit;

    EventWorld w;
    Walker p = walker(w);
    p.player->enabled();
    SceneObject& cam = *w.world().find("Cam");
    auto& follow = cam.addComponent<ActionCamera>();
    follow.pitch = 0;
    w.frames(5);
    EXPECT_NEAR(glm::distance(cam.transform().position(), Vec3(0, 1.6f, -4.5f)), 0, 0.05f) << "behind and level";
    // The wall spans z -2.1 to -1.9, between the player at 0 and the camera at -4.5. The camera
    // must stop 0.25 before the near face, at -1.65, within a single frame.
    w.object("Wall", {0, 1.5f, -2}).addComponent<BoxCollider>().setSize({4, 3, 0.2f});
    w.frames(1);
    EXPECT_NEAR(cam.transform().position().z, -1.9f + 0.25f, 0.02f) << "in front of the wall at once";
}

TEST(ActionCamera, HoldsWhileLockedAndShakesOnce) {
    EventWorld w;
    Walker p = walker(w);
    SceneObject& cam = *w.world().find("Cam");
    auto& follow = cam.addComponent<ActionCamera>();
    w.frames(5);
    GlobalConditionState::freezeCam = true;
    const Vec3 held = cam.transform().position();
    // Moving the player this far would drag a following camera along, so an unchanged position
    // proves the lock.
    p.object->transform().setPosition({3, 0.5f, 3});
    w.frames(10);
    EXPECT_NEAR(glm::distance(cam.transform().position(), held), 0, 1e-4);
    GlobalConditionState::freezeCam = false;

    follow.shake(0.3f, 0.5f);
    follow.shake(5, 5);
    EXPECT_FLOAT_EQ(follow.shakeValue, 0.3f) << "ignored while a shake runs";
    // At 60 frames a second a shake of 0.5 s lasts 30 frames, and one more covers rounding. Had
    // the second call replaced the first, almost 4.5 s would remain. The finished shake also lets
    // the next call through.
    w.frames(31);
    EXPECT_FLOAT_EQ(follow.shakeTimeLeft, 0);
    follow.Shake(0.1f);
    EXPECT_FLOAT_EQ(follow.shakeTimeLeft, follow.defaultShakeDuration);
}

}  // namespace
