// The event sequencer: steps one after another, what the activator sets and clears, facing each
// other, once versus repeatable, the start conditions, and steps that fail.
#include "engine/assets/scene_loader.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "event_world.h"
#include "events/moving_looking_event.h"
#include "events/state/global_condition_state.h"
#include "kits/action/event_activator.h"
#include "kits/action/look_step.h"
#include "kits/action/move_step.h"
#include "kits/action/object_step.h"
#include "kits/action/state_steps.h"
#include "kits/action/third_person_player.h"
#include "kits/action/wait_step.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace cr;
using action::EventActivator;
using action::StartCondition;
using events::GlobalConditionState;
using eventtest::EventWorld;
using eventtest::JournalStep;
using eventtest::journal;

namespace {

// The order of these calls matters, because steps run in the order they are attached to the
// object. An instant step lets the sequence go straight on, while any other holds it until the
// test calls nextEvent() on it.
JournalStep& step(SceneObject& o, const std::string& label, bool instant = true) {
    auto& s = o.addComponent<JournalStep>();
    s.label = label;
    s.instant = instant;
    return s;
}

TEST(Sequencer, RunsItsStepsInOrderAndClearsWhatItSetAtTheEnd) {
    EventWorld w;
    SceneObject& e = w.object("Npc");
    auto& a = e.addComponent<EventActivator>();
    a.lockCamera = true;
    step(e, "a");
    auto& wait = e.addComponent<action::WaitStep>();
    wait.seconds = 0.5f;
    step(e, "b");
    w.frames(1);
    a.activate();
    EXPECT_TRUE(a.running);
    EXPECT_TRUE(GlobalConditionState::freezeAll);
    EXPECT_TRUE(GlobalConditionState::freezeCam);
    EXPECT_EQ(journal(), std::vector<std::string>{"step a"});
    // The index counts attached steps from 0. Step "a" was instant and finished inside activate(),
    // so the sequence already stands on the wait at 1.
    EXPECT_EQ(a.stepIndex, 1) << "on the wait";
    // The half second has to outlast 29 default frames and be over by the 31st, which leaves one
    // frame of slack on either side of the 30th for rounding.
    w.frames(29);
    EXPECT_EQ(journal().size(), 1u);
    w.frames(2);
    EXPECT_EQ(journal(), (std::vector<std::string>{"step a", "step b"}));
    EXPECT_FALSE(a.running);
    EXPECT_FALSE(GlobalConditionState::freezeAll);
    EXPECT_FALSE(GlobalConditionState::freezeCam);
}

TEST(Sequencer, ClearsOnlyTheFlagsItSet) {
    EventWorld w;
    SceneObject& e = w.object("Npc");
    auto& a = e.addComponent<EventActivator>();
    a.freezeDuringEvent = false;
    GlobalConditionState::freezeCam = true;  // someone else's lock
    step(e, "a");
    // With a single instant step the event starts and ends inside this call. Its clean-up has to
    // go by what this event set: clearing both flags regardless would release a camera lock that
    // belongs to something else.
    a.activate();
    EXPECT_FALSE(a.running);
    EXPECT_TRUE(GlobalConditionState::freezeCam);
    EXPECT_FALSE(GlobalConditionState::freezeAll);
}

TEST(Sequencer, StepsThatFreezeOrLockAreClearedWithTheEvent) {
    EventWorld w;
    SceneObject& e = w.object("Npc");
    auto& a = e.addComponent<EventActivator>();
    a.freezeDuringEvent = false;
    // The activator's own freeze is off, so the two flags come from these steps. The event must
    // still take them over and clear them at its end, or the world would stay frozen after it.
    e.addComponent<action::FreezeStep>();
    e.addComponent<action::CameraLockStep>();
    JournalStep& hold = step(e, "hold", false);
    a.activate();
    EXPECT_TRUE(GlobalConditionState::freezeAll && GlobalConditionState::freezeCam);
    // "hold" is the last step, so moving on from it ends the event.
    hold.nextEvent();
    EXPECT_FALSE(GlobalConditionState::freezeAll || GlobalConditionState::freezeCam);
}

TEST(Sequencer, PlaysOnceUnlessRepeatableAndNeverTwiceInOneFrame) {
    for (bool repeatable : {false, true}) {
        EventWorld w;
        SceneObject& e = w.object("Npc");
        auto& a = e.addComponent<EventActivator>();
        a.repeatable = repeatable;
        JournalStep& s = step(e, "a", false);
        w.frames(1);
        a.activate();
        // The step is still waiting, so this second start meets a running event and is ignored.
        a.activate();
        EXPECT_EQ(s.activations, 1) << "running";
        s.nextEvent();
        // The event has just ended in this same frame, and a start is refused here even when
        // repeatable. Otherwise the key press that closes an event could open it again at once.
        a.activate();
        EXPECT_EQ(s.activations, 1) << "not in the frame it ended";
        // A new frame lifts that block, which leaves `repeatable` to decide: the count goes to 2
        // with it and stays at 1 without.
        w.frames(1);
        a.activate();
        EXPECT_EQ(s.activations, repeatable ? 2 : 1);
    }
}

TEST(Sequencer, ALateOrRepeatedNextEventIsIgnored) {
    EventWorld w;
    SceneObject& e = w.object("Npc");
    auto& a = e.addComponent<EventActivator>();
    JournalStep& first = step(e, "a", false);
    JournalStep& second = step(e, "b", false);
    a.activate();
    second.nextEvent();  // not the step the sequence is on
    EXPECT_EQ(a.stepIndex, 0);
    first.nextEvent();
    // The sequence has moved on to "b", so a second call from "a" must do nothing. If it counted,
    // it would push the sequence past "b" and end the event while "b" is still waiting.
    first.nextEvent();
    EXPECT_EQ(a.stepIndex, 1);
    EXPECT_EQ(second.activations, 1);
}

TEST(Sequencer, AFailingStepIsLoggedAndPassedOver) {
    EventWorld w;
    SceneObject& e = w.object("Npc");
    auto& a = e.addComponent<EventActivator>();
    e.addComponent<action::MoveStep>();  // no destination
    e.addComponent<action::ObjectStep>();  // no target
    auto& set = e.addComponent<action::SetVariableStep>();
    // The variables have indexes 0 to 19, so 25 makes this step fail as well. With the missing
    // destination and the missing target that makes the three errors counted below.
    set.eventId = 25;
    step(e, "last");
    eventtest::takeErrors();
    // The failing steps are passed over within this call and "last" is instant, so the whole event
    // is finished by the time it returns and no frame is needed.
    a.activate();
    std::vector<std::string> log;
    EXPECT_EQ(eventtest::takeErrors(&log), 3);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) {
                  return l.find("IndexOutOfRange: eventVar[25] is outside 0..19 in SetVariableStep.activateStep on 'Npc'") !=
                         std::string::npos;
              }),
              1);
    EXPECT_EQ(journal(), std::vector<std::string>{"step last"});
    EXPECT_FALSE(a.running);
    EXPECT_FALSE(GlobalConditionState::freezeAll) << "a broken event never leaves the world frozen";
}

TEST(Sequencer, ASpawnStepAimedAtASceneObjectCopiesIt) {
    EventWorld w;
    SceneObject& e = w.object("Npc", {2, 0, 0});
    SceneObject& model = w.object("Chest", {-4, 0, 0});
    model.addComponent<eventtest::Recorder>();
    auto& a = e.addComponent<EventActivator>();
    auto& spawn = e.addComponent<action::ObjectStep>();
    spawn.action = action::ObjectAction::Spawn;
    // A step's target is either a scene object, as here, or a template, as in
    // ObjectStepsSwitchDestroyAndSpawn. Spawning must leave this object itself alone and work on a
    // copy.
    spawn.target.object = &model;
    spawn.message = "Hello";
    w.frames(1);
    a.activate();
    w.frames(1);
    // The copy keeps the name "Chest", so a search by name cannot tell the two apart. Both are
    // collected from the roots and the one that is not `model` is taken as the copy.
    std::vector<SceneObject*> chests;
    for (SceneObject* r : w.world().roots())
        if (r->name() == "Chest") chests.push_back(r);
    ASSERT_EQ(chests.size(), 2u);
    SceneObject* copy = chests[0] == &model ? chests[1] : chests[0];
    EXPECT_NEAR(copy->transform().position().x, 2, 1e-6) << "at the event's object";
    EXPECT_NEAR(model.transform().position().x, -4, 1e-6) << "the model stays where it is";
    // The copy has its own Recorder, so if the model were told as well there would be two lines
    // here.
    EXPECT_EQ(journal(), std::vector<std::string>{"Chest:Hello active=1"}) << "only the copy is told";
    EXPECT_EQ(eventtest::takeErrors(), 0);
}

TEST(Sequencer, FacesThePlayerAboutTheVerticalAxis) {
    EventWorld w;
    // The player stands toward +X from the NPC, which gives the NPC a yaw of 90 and the player,
    // looking back toward -X, one of 270. The height difference of 1 is there to show that neither
    // is pitched.
    SceneObject& player = w.object("Player", {4, 0, 0});
    player.setTag("Player");
    SceneObject& npc = w.object("Npc", {0, 1, 0});
    npc.addComponent<EventActivator>();
    step(npc, "a", false);
    // No frame has run yet, so the main player has to be found by tag during this call.
    npc.getComponent<EventActivator>()->activate();
    EXPECT_NEAR(npc.transform().eulerAngles().y, 90, 1e-3);
    EXPECT_NEAR(npc.transform().forward().y, 0, 1e-5);
    EXPECT_NEAR(player.transform().eulerAngles().y, 270, 1e-3);
    EXPECT_EQ(GlobalConditionState::mainPlayer.get(), &player) << "looked up by tag and registered";
}

TEST(Sequencer, MoveAndLookStepsConfigureTheWalker) {
    EventWorld w;
    SceneObject& npc = w.object("Npc");
    SceneObject& spot = w.object("Spot", {0, 0, 0.5f});
    SceneObject& player = w.object("Player", {3, 0, 0.5f});
    player.setTag("Player");
    auto& a = npc.addComponent<EventActivator>();
    // Facing is switched off so that what the steps set on the walker is the one thing that turns
    // the NPC.
    a.faceEachOther = false;
    auto& move = npc.addComponent<action::MoveStep>();
    move.destination = &spot;
    move.moveSpeed = 5;
    npc.addComponent<action::LookStep>();  // at the player, by default
    JournalStep& after = step(npc, "after", false);
    w.frames(1);
    a.activate();
    // The walker is looked up after activate() because the object has none before the move step
    // adds it.
    auto* walker = npc.getComponent<events::MovingLookingEvent>();
    ASSERT_NE(walker, nullptr) << "added by the move step";
    EXPECT_TRUE(walker->onMoving && walker->onLooking);
    EXPECT_EQ(walker->lookAtObject.get(), &spot);
    EXPECT_EQ(walker->source.get(), &move);
    EXPECT_EQ(a.stepIndex, 0) << "waits for the arrival";
    // The spot is 0.5 away and a step covers 5 × 0.02 = 0.1, so about five frames make the walk
    // and 20 leave ample room for the call back.
    w.frames(20, 0.02);
    // The look step at index 1 does not wait, so the arrival carries the sequence through it to
    // "after" at index 2 in one go.
    EXPECT_EQ(a.stepIndex, 2);
    EXPECT_EQ(after.activations, 1);
    EXPECT_EQ(walker->lookAtObject.get(), &player) << "the look step reconfigured the same walker";
    EXPECT_EQ(npc.getComponents<events::MovingLookingEvent>().size(), 1u);
}

TEST(Sequencer, StartConditions) {
    {
        EventWorld w;
        SceneObject& e = w.object("Npc");
        auto& a = e.addComponent<EventActivator>();
        a.startCondition = StartCondition::AutoStart;
        JournalStep& s = step(e, "auto", false);
        // Nothing calls activate() here; the frame alone has to start the event.
        w.frames(1);
        EXPECT_EQ(s.activations, 1) << "at the first-run step";
    }
    {
        EventWorld w;
        SceneObject& e = w.object("Gatehouse", {0, 1, 0});
        e.addComponent<BoxCollider>().setTrigger(true);
        auto& a = e.addComponent<EventActivator>();
        a.startCondition = StartCondition::TriggerEntry;
        a.faceEachOther = false;
        JournalStep& s = step(e, "entry", false);
        SceneObject& walker = w.object("Walker", {0, 1, -5});
        walker.addComponent<CharacterController>();
        w.frames(2, 0.02);
        // The walker goes from z -5 to 0, into the trigger box, while still untagged.
        walker.getComponent<CharacterController>()->move({0, 0, 5});
        w.frames(2, 0.02);
        EXPECT_EQ(s.activations, 0) << "only what carries the player tag starts it";
        // It has to leave first, since the condition is an entry: being tagged while already
        // inside would not make a new one. The tag is then set outside, and the next move in is
        // the entry that counts.
        walker.getComponent<CharacterController>()->move({0, 0, -5});
        walker.setTag("Player");
        w.frames(2, 0.02);
        walker.getComponent<CharacterController>()->move({0, 0, 5});
        w.frames(2, 0.02);
        EXPECT_EQ(s.activations, 1);
    }
    for (const char* tag : {"Untagged", "Player"}) {
        EventWorld w;
        SceneObject& e = w.object("Bell", {0, 0.5f, 0});
        e.addComponent<BoxCollider>().setSize({2, 1, 2});
        auto& a = e.addComponent<EventActivator>();
        a.startCondition = StartCondition::Collision;
        JournalStep& s = step(e, "bump", false);
        // The bell's top is at y 0.5 + 0.5 = 1, so the ball has at most 2 units to fall, and 60
        // frames of 0.02 give it 1.2 seconds to get there.
        SceneObject& ball = w.object("Ball", {0, 3, 0});
        ball.setTag(tag);
        ball.addComponent<BoxCollider>();
        ball.addComponent<Rigidbody>();
        w.frames(60, 0.02);
        EXPECT_EQ(s.activations, std::string(tag) == "Player" ? 1 : 0) << "a solid touch by " << tag;
    }
}

TEST(Sequencer, APlayerWalkingIntoACollisionEventStartsIt) {
    EventWorld w;
    SceneObject& e = w.object("Bell", {0, 1, 0});
    e.addComponent<BoxCollider>().setSize({2, 2, 2});
    auto& a = e.addComponent<EventActivator>();
    a.startCondition = StartCondition::Collision;
    a.faceEachOther = false;
    // The waiting step keeps the event running, and a running activator ignores further starts.
    // That is why continued contact cannot raise the count above 1.
    JournalStep& s = step(e, "bump", false);
    // The box is 1 high and centred at -0.5, which puts the floor at y 0.
    w.object("Ground", {0, -0.5f, 0}).addComponent<BoxCollider>().setSize({20, 1, 20});
    SceneObject& walker = w.object("Walker", {0, 1.05f, -3});
    walker.setTag("Player");
    walker.addComponent<CharacterController>();
    walker.addComponent<action::ThirdPersonPlayer>();
    // The override acts as a stick held forward. It drives the walker from z -3 toward the bell's
    // near face at z -1.
    w.world().input().setAxisOverride("Vertical", 1);
    w.frames(30);
    EXPECT_EQ(s.activations, 1) << "once, though it keeps pushing";
    EXPECT_EQ(eventtest::takeErrors(), 0);
}

TEST(Sequencer, ObjectStepsSwitchDestroyAndSpawn) {
    EventWorld w;
    SceneObject& e = w.object("Npc", {2, 0, 0});
    SceneObject& lamp = w.object("Lamp");
    lamp.addComponent<eventtest::Recorder>();
    // The lamp starts switched off and its step keeps the default action. "active=1" in the
    // journal then shows that it is switched on before the message is delivered.
    lamp.setActive(false);
    SceneObject& rock = w.object("Rock");
    auto& a = e.addComponent<EventActivator>();
    auto& on = e.addComponent<action::ObjectStep>();
    on.target.object = &lamp;
    on.message = "Hello";
    auto& gone = e.addComponent<action::ObjectStep>();
    gone.action = action::ObjectAction::Destroy;
    gone.target.object = &rock;
    auto& spawn = e.addComponent<action::ObjectStep>();
    spawn.action = action::ObjectAction::Spawn;
    spawn.target.tpl = w.templ("chest.json");
    spawn.message = "Hello";
    // A Ref turns false once its object is destroyed, so it can be tested afterwards, whereas the
    // plain reference `rock` must not be used after the event.
    Ref<SceneObject> rockRef = &rock;
    w.frames(1);
    a.activate();
    w.frames(1);
    // The journal gives the order of the steps too: the lamp is told before the chest. The rock's
    // step has no message and leaves no line, so its effect is checked through the Ref.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Lamp:Hello active=1", "Chest:Hello active=1"}));
    EXPECT_FALSE(rockRef);
    ASSERT_NE(w.world().find("Chest"), nullptr);
    EXPECT_NEAR(w.world().find("Chest")->transform().position().x, 2, 1e-6) << "at the event's object";
}

}  // namespace
