// Starting an event from the player: the look-ahead ray's reach, what blocks it, what stops a
// start (pause, a frozen world, another start condition), and where the prompt goes.
#include "engine/physics/box_collider.h"
#include "event_world.h"
#include "events/player_activate_event.h"
#include "events/state/global_condition_state.h"
#include "kits/action/event_activator.h"

#include <gtest/gtest.h>

using namespace cr;
using action::EventActivator;
using action::StartCondition;
using events::GlobalConditionState;
using events::PlayerActivateEvent;
using eventtest::EventWorld;
using eventtest::JournalStep;

namespace {

// These are borrowed pointers into the test's world. Destroying the "Npc" object leaves
// `activator` and `step` dangling, while `player` stays valid.
struct Scene {
    PlayerActivateEvent* player;
    EventActivator* activator;
    JournalStep* step;
};

/// The player at the origin facing +Z; an object tagged "TriggerEvent" whose near face is
/// `distance` ahead, with an activator and one waiting step.
Scene facing(EventWorld& w, float distance) {
    SceneObject& p = w.object("Player", {0, 0.5f, 0});
    p.setTag("Player");
    Scene s{&p.addComponent<PlayerActivateEvent>(), nullptr, nullptr};
    // The box is 0.5 deep, so its centre goes half of that behind the wanted face: a distance of
    // 1.4 puts the centre at 1.65 and the near face at 1.4.
    SceneObject& npc = w.object("Npc", {0, 0.5f, distance + 0.25f});
    npc.setTag("TriggerEvent");
    npc.addComponent<BoxCollider>().setSize({1, 1, 0.5f});
    s.activator = &npc.addComponent<EventActivator>();
    s.activator->faceEachOther = false;
    s.step = &npc.addComponent<JournalStep>();
    // A waiting step keeps the event open after the key press, so the tests can still see
    // `running` and the freeze flag set.
    s.step->instant = false;
    return s;
}

TEST(PlayerActivate, Defaults) {
    PlayerActivateEvent p;
    EXPECT_EQ(p.triggerKey, "e");
    EXPECT_FLOAT_EQ(p.checkDistance, 1.5f);
    EXPECT_FALSE(p.showUi);
}

TEST(PlayerActivate, TheKeyStartsAnEventWithinReachAndNotBeyond) {
    struct Case { float distance; bool starts; };
    // The two distances lie on either side of the default checkDistance of 1.5.
    for (const Case c : {Case{1.4f, true}, Case{1.6f, false}}) {
        EventWorld w;
        Scene s = facing(w, c.distance);
        w.frames(2);
        EXPECT_EQ(s.player->showUi, c.starts) << c.distance;
        w.input().press("e");
        w.frames(1);
        EXPECT_EQ(s.step->activations, c.starts ? 1 : 0) << c.distance;
        EXPECT_EQ(s.activator->running, c.starts);
        // The flag is static and the first case leaves it set. The second case can expect false
        // because a new EventWorld starts with it cleared.
        EXPECT_EQ(GlobalConditionState::freezeAll, c.starts) << "the activator freezes the world by default";
    }
}

TEST(PlayerActivate, AWallInBetweenHidesThePromptAndBlocksTheKey) {
    EventWorld w;
    Scene s = facing(w, 1.4f);
    // The wall spans z 0.65 to 0.75, between the player at 0 and the face at 1.4. It carries no
    // "TriggerEvent" tag, so a ray that stops at the nearest hit finds nothing to start.
    w.object("Wall", {0, 0.5f, 0.7f}).addComponent<BoxCollider>().setSize({2, 2, 0.1f});
    w.frames(2);
    EXPECT_FALSE(s.player->showUi);
    w.input().press("e");
    w.frames(1);
    EXPECT_EQ(s.step->activations, 0);
}

TEST(PlayerActivate, NothingStartsWhilePausedOrFrozen) {
    for (bool paused : {true, false}) {
        EventWorld w;
        Scene s = facing(w, 1.0f);
        w.frames(2);
        // The block is applied after two normal frames with the target well within reach, so the
        // pause or the freeze is the one thing left that can stop the key.
        if (paused) w.world().time().timeScale = 0;
        else GlobalConditionState::freezeAll = true;
        w.input().press("e");
        w.frames(1);
        EXPECT_EQ(s.step->activations, 0) << (paused ? "paused" : "frozen");
        EXPECT_FALSE(s.activator->running);
    }
}

TEST(PlayerActivate, AnotherStartConditionShowsThePromptButNeverStartsFromTheKey) {
    // The prompt follows from the tagged object being in reach, whereas the key also asks the
    // activator for its start condition. The two can disagree, as they do for these three values.
    for (StartCondition c : {StartCondition::Collision, StartCondition::TriggerEntry, StartCondition::None}) {
        EventWorld w;
        Scene s = facing(w, 1.0f);
        s.activator->startCondition = c;
        w.frames(2);
        EXPECT_TRUE(s.player->showUi);
        w.input().press("e");
        w.frames(2);
        EXPECT_EQ(s.step->activations, 0) << static_cast<int>(c);
    }
}

TEST(PlayerActivate, WhileFrozenThePromptKeepsItsFlag) {
    EventWorld w;
    Scene s = facing(w, 1.0f);
    w.frames(2);
    GlobalConditionState::freezeAll = true;
    // The target is gone but the flag stays true, because the look-ahead is skipped while frozen.
    // From here on `s.activator` and `s.step` dangle, and just `s.player` may be read.
    w.world().destroyNow(*w.world().find("Npc"));
    w.frames(2);
    EXPECT_TRUE(s.player->showUi) << "not recomputed while frozen (the GUI pass hides it)";
    GlobalConditionState::freezeAll = false;
    w.frames(1);
    EXPECT_FALSE(s.player->showUi);
}

TEST(PlayerActivate, ATaggedObjectWithoutAnActivatorIsALoggedSceneError) {
    EventWorld w;
    Scene s = facing(w, 1.0f);
    w.world().destroyNow(*w.world().find("Npc"));
    // The sign replaces the NPC in the same place: centre 1.25 less half the depth of 0.25 gives a
    // near face at 1.0, inside the reach.
    SceneObject& sign = w.object("Sign", {0, 0.5f, 1.25f});
    sign.setTag("TriggerEvent");
    sign.addComponent<BoxCollider>().setSize({1, 1, 0.5f});
    w.frames(2);
    // Errors logged up to this point are discarded, so the one counted below belongs to the key
    // press.
    eventtest::takeErrors();
    w.input().press("e");
    w.frames(1);
    std::vector<std::string> log;
    EXPECT_EQ(eventtest::takeErrors(&log), 1);
    EXPECT_NE(log.back().find("MissingReference"), std::string::npos) << log.back();
    EXPECT_FALSE(GlobalConditionState::freezeAll);
    (void)s;
}

TEST(PlayerActivate, ThePromptSitsAboveTheBottomCentre) {
    struct Case { int w, h; Rect want; };
    // The expected values follow x = w / 2 - 50 and y = h - 65: 800 × 480 gives 350 and 415, 1280
    // × 720 gives 590 and 655.
    const Case cases[] = {
        {800, 480, Rect(350, 415, 100, 50)},
        {801, 480, Rect(350, 415, 100, 50)},  // the half width is truncated before the subtraction
        {1280, 720, Rect(590, 655, 100, 50)},
    };
    for (const Case& c : cases) {
        const Rect r = PlayerActivateEvent::promptRect(c.w, c.h);
        EXPECT_EQ(r.x, c.want.x) << c.w;
        EXPECT_EQ(r.y, c.want.y) << c.w;
        EXPECT_EQ(r.width, 100);
        EXPECT_EQ(r.height, 50);
    }
    EXPECT_EQ(PlayerActivateEvent::promptText("e"), "[e] Check");
}

}  // namespace
