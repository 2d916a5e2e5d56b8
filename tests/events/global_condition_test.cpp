// Conditions on the event variables: when a holder checks, what each action does and in which
// order, and what a bad index or a missing target leaves behind.
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "event_world.h"
#include "events/global_condition.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace cr;
using events::EvAction;
using events::GlobalConditionC;
using eventtest::EventWorld;
using eventtest::journal;
using eventtest::takeErrors;

namespace {

struct Holder {
    SceneObject* object;
    GlobalConditionC* condition;
};

// The default position and the quarter turn both differ from an object's starting pose, so a spawn
// that takes over the holder's pose can be told from one left at the origin.
Holder holder(EventWorld& w, const Vec3& at = {3, 0, 4}, const Vec3& euler = {0, 90, 0}) {
    SceneObject& o = w.object("Holder", at);
    o.transform().setRotation(eulerToQuat(euler));
    return {&o, &o.addComponent<GlobalConditionC>()};
}

int count(EventWorld& ew, const std::string& name) {
    int n = 0;
    // Only root objects are counted, and those already marked for destruction are left out because
    // they can still be in the list.
    for (SceneObject* r : ew.world().roots()) n += r->name() == name && !r->isBeingDestroyed();
    return n;
}

TEST(GlobalCondition, StartsWithTheStateTheProgramStartsWith) {
    EventWorld w;
    EXPECT_FALSE(GlobalConditionC::mainPlayer);
    // Twenty variables give the valid indices 0 to 19; the tests of the range below rely on these
    // limits.
    EXPECT_EQ(GlobalConditionC::eventVar.size(), 20u);
    for (int v : GlobalConditionC::eventVar) EXPECT_EQ(v, 0);
    EXPECT_FALSE(GlobalConditionC::freezeAll || GlobalConditionC::freezePlayer || GlobalConditionC::interacting ||
                 GlobalConditionC::freezeCam);
    EXPECT_EQ(GlobalConditionC::playerId, 0);
    GlobalConditionC c;
    EXPECT_EQ(c.eventId, 1);
    EXPECT_EQ(c.conditionValue, 1);
    EXPECT_EQ(c.eventAction, EvAction::Spawn);
    EXPECT_EQ(c.sendMsgTo, "");
    EXPECT_FALSE(c.keepUpdate);
    EXPECT_TRUE(c.checkFromStart);
    EXPECT_TRUE(c.destroyWhenPass);
}

// By default the holder checks once, for eventVar[1] >= 1. That check fails on 0, and since the
// holder is removed only after a pass, it stays in the scene without acting again.
TEST(GlobalCondition, WithTheDefaultsAnUnmetConditionLeavesTheHolderForGood) {
    EventWorld w;
    Holder h = holder(w);
    h.condition->targetObject.tpl = w.templ("chest.json");
    w.frames(2);
    GlobalConditionC::eventVar[1] = 1;  // too late: the one check was at the first-run step
    w.frames(5);
    EXPECT_TRUE(h.object->isLive());
    EXPECT_EQ(count(w, "Chest"), 0);
}

TEST(GlobalCondition, KeepUpdateSpawnsOnTheFirstFrameTheVariableReachesTheValue) {
    // Each value gets a fresh world, whose constructor sets the variables back to 0, so the first
    // three frames start from an unmet condition.
    for (int value : {1, 5}) {
        EventWorld w;
        Holder h = holder(w);
        h.condition->keepUpdate = true;
        h.condition->targetObject.tpl = w.templ("chest.json");
        // A Ref turns empty once its object is destroyed, so it can be tested after the frame,
        // when a plain pointer would dangle.
        Ref<SceneObject> held = h.object;
        w.frames(3);
        EXPECT_EQ(count(w, "Chest"), 0);
        GlobalConditionC::eventVar[1] = value;  // "greater than or equal": 5 passes a threshold of 1
        w.frames(1);
        ASSERT_EQ(count(w, "Chest"), 1) << value;
        const SceneObject* chest = w.world().find("Chest");
        // The copy takes the holder's position and rotation, not those stored in the template.
        EXPECT_NEAR(glm::distance(chest->transform().position(), Vec3(3, 0, 4)), 0, 1e-5);
        EXPECT_NEAR(angleBetween(chest->transform().rotation(), eulerToQuat({0, 90, 0})), 0, 1e-3);
        EXPECT_FALSE(held) << "the holder is removed at the end of that frame";
        w.frames(2);
        EXPECT_EQ(count(w, "Chest"), 1) << "once";
    }
}

TEST(GlobalCondition, NeitherCheckFlagMeansNoCheckEver) {
    EventWorld w;
    Holder h = holder(w);
    h.condition->checkFromStart = false;
    h.condition->eventAction = EvAction::Delete;
    SceneObject& gate = w.object("Gate");
    h.condition->targetObject.object = &gate;
    // 3 meets the threshold of 1, so a single check would delete the gate; its survival shows that
    // none was made.
    GlobalConditionC::eventVar[1] = 3;
    w.frames(5);
    EXPECT_TRUE(gate.isLive() && !gate.isBeingDestroyed());
    EXPECT_TRUE(h.object->isLive());
}

TEST(GlobalCondition, EnableActivatesTheTargetBeforeItGetsTheMessage) {
    EventWorld w;
    SceneObject& lamp = w.object("Lamp");
    lamp.addComponent<eventtest::Recorder>();
    // The lamp starts inactive, so the "active=1" in the journal can only come from activating it
    // before the message is sent.
    lamp.setActive(false);
    Holder h = holder(w);
    h.condition->eventAction = EvAction::Enable;
    h.condition->targetObject.object = &lamp;
    h.condition->sendMsgTo = "Hello";
    // The variable is set before the first frame because the default holder checks only then.
    GlobalConditionC::eventVar[1] = 1;
    w.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Lamp:Hello active=1"}));
    EXPECT_TRUE(lamp.activeSelf());
}

TEST(GlobalCondition, ASpawnedObjectGetsTheMessageBeforeItsFirstFrame) {
    EventWorld w;
    Holder h = holder(w);
    h.condition->targetObject.tpl = w.templ("chest.json");
    h.condition->sendMsgTo = "Hello";
    GlobalConditionC::eventVar[1] = 1;
    w.frames(1);
    // Nothing here adds a Recorder, so it has to come with the template. The line appears after a
    // single frame, the same one in which the chest is spawned.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Chest:Hello active=1"}));
}

TEST(GlobalCondition, ActionsWithoutATarget) {
    struct Case { EvAction action; bool holderRemoved; int errors; };
    // A spawn without a target fails before the holder's removal is reached, so the holder stays
    // and one error is logged. The other actions skip the missing target without an error and
    // still count as passed, so the holder goes. In no case is a message sent.
    const Case cases[] = {
        {EvAction::Spawn, false, 1},  // fails at the instantiation, logged; nothing spawned
        {EvAction::Enable, true, 0},
        {EvAction::Delete, true, 0},
        {EvAction::None, true, 0},
    };
    for (const Case& c : cases) {
        EventWorld w;
        Holder h = holder(w);
        h.condition->eventAction = c.action;
        h.condition->sendMsgTo = "Hello";
        Ref<SceneObject> held = h.object;
        GlobalConditionC::eventVar[1] = 1;
        w.frames(1);
        std::vector<std::string> log;
        EXPECT_EQ(takeErrors(&log), c.errors) << static_cast<int>(c.action);
        // The Ref is empty exactly when the holder was destroyed, so its negation is compared with
        // the expected removal.
        EXPECT_EQ(!held, c.holderRemoved) << static_cast<int>(c.action);
        EXPECT_TRUE(journal().empty());
        EXPECT_EQ(count(w, "Chest"), 0);
    }
}

TEST(GlobalCondition, AnEventIdOutOfRangeIsASceneErrorEachFrameAndRemovesNothing) {
    // These are the nearest invalid indices on either side of 0 to 19.
    for (int id : {20, -1}) {
        EventWorld w;
        SceneObject& gate = w.object("Gate");
        Holder h = holder(w);
        h.condition->eventId = id;
        // With a threshold of 0, a bad index that read as 0 would pass and delete the gate. The
        // gate therefore survives only if the failed read ends the check.
        h.condition->conditionValue = 0;
        h.condition->keepUpdate = true;
        h.condition->eventAction = EvAction::Delete;
        h.condition->targetObject.object = &gate;
        takeErrors();
        w.frames(3);
        std::vector<std::string> log;
        // The first frame makes both the first-run check and the regular one, so three frames log
        // 1 + 3 = 4 errors.
        EXPECT_EQ(takeErrors(&log), 4) << "the first-run check and one per frame step";
        // The engine's checked index: its kind, the index, the range, and where it happened.
        const std::string what = "IndexOutOfRange: eventVar[" + std::to_string(id) + "] is outside 0..19 in GlobalConditionC.";
        // Each counted line must hold both the index error and the holder's name, so an error from
        // another object cannot make up the number.
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
                      return l.find(what) != std::string::npos && l.find("on 'Holder'") != std::string::npos;
                  }),
                  4)
            << (log.empty() ? "" : log.front());
        EXPECT_TRUE(gate.isLive() && !gate.isBeingDestroyed());
        EXPECT_TRUE(h.object->isLive() && !h.object->isBeingDestroyed());
    }
}

TEST(GlobalCondition, SpawnCopiesAnObjectOfTheSceneWhenTheTargetIsNoTemplate) {
    EventWorld w;
    // The model stands away from the holder, so the positions show that the copy goes to the
    // holder and the model is not moved.
    SceneObject& model = w.object("Chest", {-5, 0, 0});
    model.addComponent<eventtest::Recorder>();
    // The child shows that the whole hierarchy is copied, not just the top object. It is no root,
    // so count() does not see it.
    SceneObject& lid = w.world().createObject("Lid", &model.transform());
    lid.transform().setLocalPosition({0, 0.5f, 0});
    Holder h = holder(w);
    h.condition->targetObject.object = &model;
    h.condition->sendMsgTo = "Hello";
    Ref<SceneObject> held = h.object;
    GlobalConditionC::eventVar[1] = 1;
    w.frames(1);
    ASSERT_EQ(count(w, "Chest"), 2) << "the model and its copy";
    SceneObject* copy = nullptr;
    // The model and its copy share a name, so a search by name could return either; the loop picks
    // the root that is not the model.
    for (SceneObject* r : w.world().roots())
        if (r->name() == "Chest" && r != &model) copy = r;
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(glm::distance(copy->transform().position(), Vec3(3, 0, 4)), 0, 1e-5);
    EXPECT_NEAR(angleBetween(copy->transform().rotation(), eulerToQuat({0, 90, 0})), 0, 1e-3);
    ASSERT_EQ(copy->transform().children().size(), 1u);
    EXPECT_EQ(copy->transform().children()[0]->object().name(), "Lid");
    EXPECT_NEAR(glm::distance(model.transform().position(), Vec3(-5, 0, 0)), 0, 1e-6) << "the model stays";
    // Only the copy heard the message, before its first frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Chest:Hello active=1"}));
    EXPECT_NE(copy->getComponent<eventtest::Recorder>(), nullptr);
    EXPECT_FALSE(held);
    EXPECT_EQ(takeErrors(), 0);
}

TEST(GlobalCondition, StatePutBackBetweenTestsThroughTheSharedResets) {
    EventWorld w;
    SceneObject& player = w.object("Player");
    GlobalConditionC::mainPlayer = &player;
    // Slot 19 is the last one, so a reset that stopped short of the end would leave the 7 behind.
    GlobalConditionC::eventVar[19] = 7;
    GlobalConditionC::freezeAll = GlobalConditionC::freezePlayer = GlobalConditionC::interacting =
        GlobalConditionC::freezeCam = true;
    GlobalConditionC::playerId = 3;
    Statics::resetAll();
    // The player object is still alive here, so the reference is empty because of the reset and
    // not because its object went away.
    EXPECT_FALSE(GlobalConditionC::mainPlayer);
    EXPECT_EQ(GlobalConditionC::eventVar[19], 0);
    EXPECT_FALSE(GlobalConditionC::freezeAll || GlobalConditionC::freezePlayer || GlobalConditionC::interacting ||
                 GlobalConditionC::freezeCam);
    EXPECT_EQ(GlobalConditionC::playerId, 0);
}

TEST(GlobalCondition, KeepingTheHolderRepeatsTheActionEveryFrame) {
    EventWorld w;
    Holder h = holder(w);
    h.condition->keepUpdate = true;
    // With the first-run check on, the first frame would check twice and spawn a fifth chest. With
    // it off, four frames give exactly four.
    h.condition->checkFromStart = false;
    // A holder that stays passes again on each frame, because nothing lowers the variable after
    // the action.
    h.condition->destroyWhenPass = false;
    h.condition->targetObject.tpl = w.templ("chest.json");
    GlobalConditionC::eventVar[1] = 1;
    w.frames(4);
    EXPECT_EQ(count(w, "Chest"), 4);
}

TEST(GlobalCondition, TheStateSurvivesASceneLoad) {
    EventWorld w;
    GlobalConditionC::eventVar[7] = 42;
    GlobalConditionC::freezePlayer = true;
    // The variables are static and belong to no scene object, so unloading the scene leaves them
    // alone. They last until a reset, such as the one in the EventWorld destructor, which keeps
    // the 42 from reaching the next test.
    w.world().unloadScene();
    w.frames(1);
    EXPECT_EQ(GlobalConditionC::eventVar[7], 42);
    EXPECT_TRUE(GlobalConditionC::freezePlayer);
}

}  // namespace
