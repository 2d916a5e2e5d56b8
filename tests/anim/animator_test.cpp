#include "engine/anim/animator.h"
#include "engine/anim/controller_file.h"
#include "tests/anim/anim_test_util.h"

#include <gtest/gtest.h>

#include <map>

namespace cr::anim {
namespace {

using test::expectVec;

// Clips for the frog controller in data/: each holds "Body" at its own height; the walk's root moves
// 2 units forward per cycle.
std::map<std::string, std::shared_ptr<const Clip>> frogClips() {
    auto holdClip = [](const char* name, float y, float length, WrapMode wrap) {
        return test::share(test::oneCurveClip(name, length, wrap, "Body", Channel::Position,
                                              Curve({{0, glm::vec3(0, y, 0)}})));
    };
    std::map<std::string, std::shared_ptr<const Clip>> clips;
    clips["idle"] = holdClip("Idle", 1, 1, WrapMode::Loop);
    clips["jump"] = holdClip("Jump", 2, 0.5f, WrapMode::Once);
    clips["fall"] = holdClip("Fall", 3, 0.4f, WrapMode::Loop);
    clips["eat"] = holdClip("Eat", 4, 0.3f, WrapMode::Once);
    Clip nod = test::oneCurveClip("Nod", 1, WrapMode::Loop, "Body", Channel::Position, Curve({{0, glm::vec3(0, 5, 0)}}));
    nod.curves.push_back({"Body/Head", Channel::Position, Curve({{0, glm::vec3(0, 5, 0)}})});
    clips["nod"] = test::share(nod);
    Clip walk = test::oneCurveClip("Walk", 1, WrapMode::Loop, "", Channel::Position,
                                   Curve({{0, glm::vec3(0)}, {1, glm::vec3(0, 0, 2)}}));
    walk.curves.push_back({"Body", Channel::Position, Curve({{0, glm::vec3(0, 6, 0)}})});
    walk.events.push_back({0.5f, "Footstep", std::string("right")});
    clips["walk"] = test::share(walk);
    return clips;
}

Animator frog() {
    auto def = loadControllerFile(std::string(CR_ANIM_TEST_DATA) + "/frog.animator.json");
    EXPECT_TRUE(def) << def.error();
    auto clips = frogClips();
    auto a = Animator::create(std::make_shared<ControllerDef>(std::move(*def)),
                              [clips](const std::string& ref) -> std::shared_ptr<const Clip> {
                                  auto it = clips.find(ref);
                                  return it == clips.end() ? nullptr : it->second;
                              });
    EXPECT_TRUE(a) << a.error();
    return std::move(*a);
}

TEST(AnimAnimator, StartsInTheDefaultStates) {
    Animator a = frog();
    EXPECT_EQ(a.currentStateName(), "Idle");
    EXPECT_EQ(a.currentClipName(), "Idle");
    EXPECT_EQ(a.currentStateName(1), "Still");
    EXPECT_EQ(a.currentClipName(1), "");  // a state without a clip
    EXPECT_EQ(a.currentClipName(7), "");
    EXPECT_EQ(a.getBool("IsGrounded").value(), true);
}

TEST(AnimAnimator, ATriggerFiresItsTransitionOnceAndIsConsumed) {
    Animator a = frog();
    ASSERT_TRUE(a.setTrigger("Jump"));
    int entered = 0;
    std::string last = a.currentStateName();
    std::string lastNext;
    for (int i = 0; i < 200; ++i) {  // 4 s
        a.advance(0.02f);
        if (i == 0) {
            EXPECT_EQ(a.nextStateName(), "Jump");
            EXPECT_FALSE(a.isTriggerSet("Jump").value());
        }
        if (a.nextStateName() == "Jump" && lastNext != "Jump") ++entered;
        lastNext = a.nextStateName();
    }
    // Jump then Fall (exit time) then Idle (grounded): the jump happened exactly once.
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(a.currentStateName(), "Idle");
}

TEST(AnimAnimator, ATriggerNoTransitionCanUseStaysSetUntilOneCan) {
    Animator a = frog();
    ASSERT_TRUE(a.setFloat("Forward", 1));
    a.advance(0.02f);
    a.advance(0.3f);
    ASSERT_EQ(a.currentStateName(), "Walk");
    ASSERT_TRUE(a.setTrigger("Eat"));  // only Idle goes to Eat
    for (int i = 0; i < 10; ++i) a.advance(0.02f);
    EXPECT_TRUE(a.isTriggerSet("Eat").value());
    ASSERT_TRUE(a.setFloat("Forward", 0));
    a.advance(0.02f);  // Walk -> Idle begins
    a.advance(0.3f);   // fade done; Idle -> Eat fires and consumes the trigger
    EXPECT_EQ(a.currentStateName(), "Eat");
    EXPECT_FALSE(a.isTriggerSet("Eat").value());
}

TEST(AnimAnimator, TheBaseLayerClipNameFollowsTheStateThatPlays) {
    Animator a = frog();
    ASSERT_TRUE(a.play("Fall"));
    EXPECT_EQ(a.currentClipName(), "Fall");

    // Through transitions: Jump, then after its length the fade to Fall. The name follows the state
    // a fade comes from until the fade has ended.
    Animator b = frog();
    ASSERT_TRUE(b.setTrigger("Jump"));
    b.advance(0.0f);
    ASSERT_EQ(b.nextStateName(), "Jump");
    ASSERT_TRUE(b.setBool("IsGrounded", false));  // stay in the air: no way back to Idle
    std::vector<std::string> names{b.currentClipName()};
    for (int i = 0; i < 60; ++i) {
        b.advance(0.02f);
        if (names.back() != b.currentClipName()) names.push_back(b.currentClipName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Idle", "Jump", "Fall"}));
}

TEST(AnimAnimator, FloatConditionsCompareStrictly) {
    struct Case {
        float forward;
        const char* state;
    };
    for (Case c : {Case{0.1f, "Idle"}, Case{0.11f, "Walk"}, Case{-1.0f, "Idle"}}) {
        SCOPED_TRACE(c.forward);
        Animator a = frog();
        ASSERT_TRUE(a.setFloat("Forward", c.forward));
        a.advance(0.02f);
        a.advance(0.5f);
        EXPECT_EQ(a.currentStateName(), c.state);
    }
}

TEST(AnimAnimator, CrossFadeWeightsShowInThePose) {
    Animator a = frog();
    ASSERT_TRUE(a.setFloat("Forward", 1));
    Pose pose({"", "Body", "Body/Head"});
    a.advance(0.0f);  // Idle -> Walk, 0.2 s
    ASSERT_TRUE(a.inTransition());
    a.advance(0.05f);
    a.evaluate(pose);
    // A quarter of the way from Idle (y 1) to Walk (y 6), then the head layer at half weight is
    // empty and leaves the head as it was.
    EXPECT_NEAR(pose[1].position.y, 1.0f + 0.25f * 5.0f, 1e-5f);
    EXPECT_EQ(pose[2].driven, 0);
}

TEST(AnimAnimator, UpperLayersBlendOnlyInsideTheirMask) {
    Animator a = frog();
    ASSERT_TRUE(a.play("Nod", 1));
    Pose pose({"Body", "Body/Head"});
    a.advance(0.1f);
    a.evaluate(pose);
    // The nod drives both, but its layer's mask holds only the head, at the layer's half weight
    // over what the head had (0).
    EXPECT_FLOAT_EQ(pose[0].position.y, 1.0f);
    EXPECT_FLOAT_EQ(pose[1].position.y, 2.5f);
    ASSERT_TRUE(a.setLayerWeight(1, 1.0f));
    a.evaluate(pose);
    EXPECT_FLOAT_EQ(pose[1].position.y, 5.0f);
    EXPECT_FLOAT_EQ(a.layerWeight(0), 1.0f);
}

TEST(AnimAnimator, RootMotionOverACycleIsTheClipsRootDisplacement) {
    Animator a = frog();
    a.setRootMotion(true);
    ASSERT_TRUE(a.setFloat("Forward", 1));  // keeps it walking
    ASSERT_TRUE(a.play("Walk"));
    // Walk plays at 1.5x: one cycle is 2/3 s. Step it in 20 equal steps.
    glm::vec3 moved(0.0f);
    glm::quat turned = glm::identity<glm::quat>();
    const float dt = float((1.0 / 1.5) / 20.0);
    Pose pose({"", "Body"});
    pose[0].position = {9, 9, 9};
    for (int i = 0; i < 20; ++i) {
        a.advance(dt);
        moved += turned * a.rootMotion().deltaPosition;
        turned = turned * a.rootMotion().deltaRotation;
        a.evaluate(pose);
    }
    expectVec(moved, {0, 0, 2}, 1e-4f);
    // The root's local pose is left to the component; the rest is written.
    expectVec(pose[0].position, {9, 9, 9});
    EXPECT_EQ(pose[0].driven & channelBit(Channel::Position), 0);
    EXPECT_FLOAT_EQ(pose[1].position.y, 6.0f);

    a.setRootMotion(false);
    a.advance(dt);
    expectVec(a.rootMotion().deltaPosition, {0, 0, 0});
    a.evaluate(pose);
    EXPECT_NE(pose[0].driven & channelBit(Channel::Position), 0);
}

TEST(AnimAnimator, AnyStateTransitionsDoNotRestartTheStateTheyLeadTo) {
    Animator a = frog();
    ASSERT_TRUE(a.setTrigger("Jump"));
    a.advance(0.2f);  // the fade into Jump starts
    a.advance(0.2f);  // and is over
    ASSERT_EQ(a.currentStateName(), "Jump");
    ASSERT_TRUE(a.setTrigger("Jump"));  // grounded and triggered, but already jumping
    a.advance(0.1f);
    EXPECT_EQ(a.currentStateName(), "Jump");
    EXPECT_FALSE(a.inTransition());
    EXPECT_TRUE(a.isTriggerSet("Jump").value());
}

TEST(AnimAnimator, StateEventsFireAsItPlays) {
    Animator a = frog();
    ASSERT_TRUE(a.setFloat("Forward", 1));
    ASSERT_TRUE(a.play("Walk"));
    int steps = 0;
    for (int i = 0; i < 30; ++i) {  // 30 x 0.05 s at 1.5x = 2.25 cycles
        for (const auto& e : a.advance(0.05f)) {
            EXPECT_EQ(e.operation, "Footstep");
            EXPECT_EQ(e.state, "Walk");
            EXPECT_EQ(std::get<std::string>(e.argument), "right");
            ++steps;
        }
    }
    EXPECT_EQ(steps, 2);
}

TEST(AnimAnimator, ALoopingStatePassesAnExitTimeBelowOneOncePerCycle) {
    const char* text = R"({
      "parameters": [{"name": "Go", "type": "bool"}],
      "layers": [{"name": "Base", "states": [{"name": "Loop", "clip": "c", "loop": true}, {"name": "Next"}],
        "transitions": [{"from": "Loop", "to": "Next", "exitTime": 0.5,
                         "conditions": [{"parameter": "Go", "test": "true"}]}]}]})";
    auto def = parseController(text, "loop.json");
    ASSERT_TRUE(def) << def.error();
    auto clip = test::share(test::oneCurveClip("C", 1, WrapMode::Loop, "Body", Channel::Position, Curve()));
    auto a = Animator::create(std::make_shared<ControllerDef>(*def), [&](const std::string&) { return clip; });
    ASSERT_TRUE(a) << a.error();
    a->advance(0.7f);  // past 0.5 with Go still clear
    ASSERT_TRUE(a->setBool("Go", true));
    a->advance(0.5f);  // 1.2: the next passing of 0.5 is at 1.5
    EXPECT_EQ(a->currentStateName(), "Loop");
    a->advance(0.4f);  // 1.6
    EXPECT_EQ(a->currentStateName(), "Next");
}

TEST(AnimAnimator, BadNamesAndTypesAreErrors) {
    Animator a = frog();
    EXPECT_EQ(a.setFloat("Speed", 1).error(), "animator has no parameter 'Speed'");
    EXPECT_EQ(a.setBool("Forward", true).error(), "animator parameter 'Forward' is a float, not a bool");
    EXPECT_FALSE(a.setTrigger("IsGrounded"));
    EXPECT_FALSE(a.getFloat("Jump"));
    EXPECT_EQ(a.play("Swim").error(), "animator has no state 'Swim'");
    EXPECT_FALSE(a.play("Idle", 5));
    EXPECT_FALSE(a.crossFade("Swim", 0.2f));
    EXPECT_EQ(a.currentStateName(), "Idle");

    auto def = loadControllerFile(std::string(CR_ANIM_TEST_DATA) + "/frog.animator.json");
    ASSERT_TRUE(def);
    auto none = Animator::create(std::make_shared<ControllerDef>(*def), [](const std::string&) { return nullptr; });
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), "layer 'Base', state 'Idle': cannot load clip 'idle'");
}

}  // namespace
}  // namespace cr::anim
