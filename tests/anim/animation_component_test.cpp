// The Animation component in a world: clips from scene files, sampling into children by path,
// cross-fades, speed, mixing transforms, events as messages, unknown names and a frozen clock.
#include "engine/anim/animation.h"
#include "engine/anim/animation_error.h"
#include "engine/anim/euler.h"
#include "engine/core/log.h"
#include "tests/anim/anim_world.h"

#include <gtest/gtest.h>

namespace cr {
namespace {

using test::AnimProbe;
using test::expectRotation;
using test::expectVec;

class AnimationComponent : public ::testing::Test {
protected:
    void SetUp() override {
        test::setUpAnimationTypes();
        w.load("scenes/meadow.json");
        anim = w.at("Wolf").getComponent<Animation>();
        probe = w.at("Wolf").getComponent<AnimProbe>();
        ASSERT_TRUE(anim);
        ASSERT_TRUE(probe);
    }
    Quat euler(float x, float y, float z) { return anim::eulerDegreesToQuat({x, y, z}); }

    test::AnimWorld w;
    Animation* anim = nullptr;
    AnimProbe* probe = nullptr;
};

TEST_F(AnimationComponent, TheSceneFileGivesTheClipsByNameAndPlaysTheDefaultOne) {
    EXPECT_EQ(w.animation().size(), 2u);  // the wolf's Animation and the frog's Animator
    for (const char* name : {"Idle", "Run", "Wave", "Jump"}) EXPECT_TRUE(anim->hasClip(name)) << name;
    EXPECT_FALSE(anim->hasClip("wolf_run"));
    EXPECT_FLOAT_EQ(anim->clipLength("Wave"), 2.0f);
    EXPECT_TRUE(anim->isPlaying("Idle"));
    // Nothing is written before the first animation step.
    expectVec(w.tr("Wolf/Body").localPosition(), {0, 3, 0});
    w.frames(1, 0.25);
    // The idle clip drives its targets by path; a child it has no curve for keeps its place.
    expectVec(w.tr("Wolf/Body").localPosition(), {0, 1, 0});
    expectVec(w.tr("Wolf/Body/Head").localPosition(), {0, 0.5f, 0});
    expectVec(w.tr("Wolf/Body/ArmL/HandL").localPosition(), {0, -0.5f, 0});
    expectVec(w.tr("Wolf").localPosition(), {0, 0, 0});
    EXPECT_EQ(anim->binding().missingCount(), 0);
}

TEST_F(AnimationComponent, SamplingMovesTheChildrenByPathOverTime) {
    anim->play("Run");
    const double dt = 0.25;
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        w.frames(1, dt);
        // Head rises from 0.5 to 1.5 over the one-second run cycle.
        expectVec(w.tr("Wolf/Body/Head").localPosition(), {0, 0.5f + float(k * dt), 0});
        expectVec(w.tr("Wolf/Body").localPosition(), {10, 1, 0});
        expectRotation(w.tr("Wolf/Body/Leg").localRotation(), euler(40, 0, 0));
    }
    EXPECT_NEAR(anim->state("Run").time(), 0.75, 1e-6);
}

TEST_F(AnimationComponent, ACrossFadeOfPointThreeSecondsKeepsTheWeightsSummingToOne) {
    w.frames(1, 0.05);  // idle is the real pose the fade starts from
    anim->crossFade("Run", 0.3f);
    const double dt = 0.05;
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        w.frames(1, dt);
        float run = anim->state("Run").weight(), idle = anim->state("Idle").weight();
        EXPECT_NEAR(run, std::min(1.0, k * dt / 0.3), 1e-5);
        EXPECT_NEAR(run + idle, 1.0f, 1e-5f);
        // Both clips hold Body at y = 1: had the fade started from the scene's pose (y = 3), y would
        // run from 3 down to 1.
        expectVec(w.tr("Wolf/Body").localPosition(), {10 * run, 1, 0});
        // Re-asking every frame, as a player controller does, does not restart the fade.
        anim->crossFade("Run");
    }
    EXPECT_FALSE(anim->isPlaying("Idle"));
    EXPECT_FALSE(anim->state("Idle").enabled());
    EXPECT_TRUE(anim->isPlaying("Run"));
}

// Below full weight a clip blends with wherever the transform stands when the step runs, a place set
// by hand between steps included; at full weight it puts the transform on the clip and leaves the
// channels it does not drive as they were put.
TEST_F(AnimationComponent, AClipBelowFullWeightBlendsWithWhereTheTransformWasPut) {
    anim->play("Run");
    anim->state("Run").setWeight(0.5f);
    Transform& body = w.tr("Wolf/Body");
    for (Vec3 hand : {Vec3(0, 3, 0), Vec3(-4, 1, 2)}) {
        SCOPED_TRACE(hand.x);
        body.setLocalPosition(hand);
        w.frames(1, 0.25);
        expectVec(body.localPosition(), 0.5f * hand + 0.5f * Vec3(10, 1, 0));
    }
    anim->state("Run").setWeight(1.0f);
    body.setLocalPosition({0, 3, 0});
    body.setLocalScale({2, 2, 2});
    w.frames(1, 0.25);
    expectVec(body.localPosition(), {10, 1, 0});
    expectVec(body.localScale(), {2, 2, 2});
}

TEST_F(AnimationComponent, HalfSpeedTakesTwiceAsManyTicks) {
    struct Case {
        float speed;
        int ticksToEnd;
    };
    for (Case c : {Case{1.0f, 4}, Case{0.5f, 8}, Case{2.0f, 2}}) {
        SCOPED_TRACE(c.speed);
        anim->stop();
        anim->state("Jump").setSpeed(c.speed);
        anim->play("Jump");
        for (int k = 1; k <= c.ticksToEnd; ++k) {
            w.frames(1, 0.25);
            double expected = std::min(1.0, k * 0.25 * c.speed);
            EXPECT_NEAR(anim->state("Jump").normalizedTime(), expected, 1e-6);
            // The root target is the object itself.
            expectVec(w.tr("Wolf").localPosition(), {0, float(2 * expected), 0});
            EXPECT_EQ(anim->isPlaying("Jump"), k < c.ticksToEnd) << k;
        }
        // Its own length, not adjusted for the speed.
        EXPECT_FLOAT_EQ(anim->clipLength("Jump"), 1.0f);
    }
}

TEST_F(AnimationComponent, AStatesOwnWrapModeDecidesWhereItsClipEndsUp) {
    // Run is a looping clip; its state set otherwise must not follow the clip's loop back to the
    // start at the end (one clip alone at full weight takes the shortest path into the transforms).
    struct Case {
        anim::WrapMode wrap;
        int ticks;  // of 0.25 s
        float headY;
    };
    const Case cases[] = {
        {anim::WrapMode::Once, 4, 1.5f},     {anim::WrapMode::Once, 6, 1.5f},  {anim::WrapMode::Clamp, 4, 1.5f},
        {anim::WrapMode::PingPong, 4, 1.5f}, {anim::WrapMode::PingPong, 5, 1.25f}, {anim::WrapMode::Loop, 4, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(anim::wrapModeName(c.wrap)) + " after " + std::to_string(c.ticks));
        anim->stop();
        anim->state("Run").setWrapMode(c.wrap);
        anim->play("Run");
        w.frames(c.ticks, 0.25);
        expectVec(w.tr("Wolf/Body/Head").localPosition(), {0, c.headY, 0});
    }
}

TEST_F(AnimationComponent, MixingTransformsRestrictAClipToASubtree) {
    struct Case {
        bool recursive;
        Vec3 hand;  // HandL's local position
    };
    for (Case c : {Case{true, {0, 0, 1}}, Case{false, {0, -0.5f, 0}}}) {
        SCOPED_TRACE(c.recursive);
        test::AnimWorld w2;
        w2.load("scenes/meadow.json");
        auto* a = w2.at("Wolf").getComponent<Animation>();
        AnimationStateRef wave = a->state("Wave");
        wave.setLayer(1);
        // By transform, as a set-up behaviour passes the upper-body bone picked in the scene.
        wave.addMixingTransform(w2.tr("Wolf/Body/ArmL"), c.recursive);
        a->play("Run");
        a->play("Wave");  // another layer: the run goes on underneath
        EXPECT_TRUE(a->isPlaying("Run"));
        w2.frames(1, 0.25);
        expectRotation(w2.tr("Wolf/Body/ArmL").localRotation(), anim::eulerDegreesToQuat({0, 0, 90}));
        expectVec(w2.tr("Wolf/Body/ArmL/HandL").localPosition(), c.hand);
        // Outside the subtree the run clip still rules.
        expectRotation(w2.tr("Wolf/Body/Leg").localRotation(), anim::eulerDegreesToQuat({40, 0, 0}));
        expectVec(w2.tr("Wolf/Body").localPosition(), {10, 1, 0});
    }
}

TEST_F(AnimationComponent, AMixingTransformByPathAndOneOutsideTheObject) {
    anim->state("Wave").addMixingTransform("Body/Leg");
    anim->play("Wave");
    w.frames(1, 0.25);
    expectRotation(w.tr("Wolf/Body/Leg").localRotation(), euler(0, 0, -90));
    expectRotation(w.tr("Wolf/Body/ArmL").localRotation(), euler(0, 0, 0));  // left as idle put it
    EXPECT_THROW(anim->state("Wave").addMixingTransform(w.tr("Frog/Body")), UnknownAnimationName);
    EXPECT_THROW(anim->state("Wave").addMixingTransform("Body//Leg"), UnknownAnimationName);
}

TEST_F(AnimationComponent, AnEventCallsItsOperationOncePerCrossing) {
    anim->play("Run");
    // The run clip's footstep sits at 0.5 s of each one-second loop.
    w.frames(10, 0.25);  // 2.5 s: passes 0.5, 1.5 and 2.5
    EXPECT_EQ(probe->footsteps, (std::vector<std::string>{"run", "run", "run"}));
    // A big step over the loop's end still sends each passing once.
    w.frames(1, 0.3);  // 2.5 .. 2.8
    w.frames(1, 0.3);  // 2.8 .. 3.1
    w.frames(1, 0.3);  // 3.1 .. 3.4
    w.frames(1, 0.2);  // 3.4 .. 3.6: passes 3.5
    EXPECT_EQ(probe->footsteps.size(), 4u);
    // A once clip's end event fires once, however long it then holds.
    anim->play("Jump");
    w.frames(12, 0.25);
    EXPECT_EQ(probe->lands, 1);
}

TEST_F(AnimationComponent, AnUnknownClipLogsOneErrorAndEndsOnlyThatCallback) {
    struct Case {
        const char* what;
        std::function<void(Animation&)> call;
        const char* logged;
    };
    const Case cases[] = {
        {"crossFade", [](Animation& a) { a.crossFade("Nope"); }, "no clip 'Nope' in the Animation of 'Wolf'"},
        {"play", [](Animation& a) { a.play("Jmp"); }, "no clip 'Jmp' in the Animation of 'Wolf'"},
        {"state", [](Animation& a) { a.state("Walk").setSpeed(0.56f); }, "no clip 'Walk' in the Animation of 'Wolf'"},
        {"clipLength", [](Animation& a) { (void)a.clipLength("Hop"); }, "no clip 'Hop' in the Animation of 'Wolf'"},
        {"empty clip", [](Animation& a) { a.crossFade(AssetRef<anim::Clip>{}); }, "an empty clip reference in the Animation of 'Wolf'"},
    };
    auto* frogProbe = w.at("Frog").getComponent<AnimProbe>();
    int frogFrames = 0;
    frogProbe->onFrameHook = [&](AnimProbe&) { ++frogFrames; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logCapture().clear();
        probe->onFrameHook = [&](AnimProbe&) { c.call(*anim); };
        int before = frogFrames;
        w.frames(1, 0.05);
        EXPECT_FALSE(probe->hookFinished);  // the callback ended at the call
        EXPECT_EQ(frogFrames, before + 1);  // other behaviours ran
        EXPECT_EQ(logCapture().errorCount(), 1);
        EXPECT_EQ(logCapture().count(c.logged), 1) << logCapture().lastLines(3).back();
        EXPECT_EQ(logCapture().count("AnimProbe.onFrame on 'Wolf'"), 1);
    }
    // The animation itself went on untouched.
    EXPECT_TRUE(anim->isPlaying("Idle"));
}

TEST_F(AnimationComponent, TimeScaleZeroFreezesPlaybackPoseAndEvents) {
    anim->play("Run");
    w.frames(1, 0.25);
    w.world().time().timeScale = 0;
    Vec3 head = w.tr("Wolf/Body/Head").localPosition();
    w.frames(20, 0.25);
    EXPECT_DOUBLE_EQ(anim->state("Run").time(), 0.25);
    expectVec(w.tr("Wolf/Body/Head").localPosition(), head, 0);
    EXPECT_TRUE(probe->footsteps.empty());
    // A change asked for while frozen shows once time runs again.
    anim->crossFade("Idle");
    w.frames(3, 0.25);
    EXPECT_FLOAT_EQ(anim->state("Run").weight(), 1.0f);
    w.world().time().timeScale = 0.5f;
    w.frames(1, 0.25);  // 0.125 s of game time
    EXPECT_DOUBLE_EQ(anim->state("Run").time(), 0.375);
    EXPECT_NEAR(anim->state("Idle").weight(), 0.125f / 0.3f, 1e-5f);
}

TEST_F(AnimationComponent, DisabledOrInactiveAnimationsDoNotAnimate) {
    anim->play("Run");
    anim->setEnabled(false);
    w.frames(2, 0.25);
    EXPECT_DOUBLE_EQ(anim->state("Run").time(), 0.0);
    anim->setEnabled(true);
    w.frames(1, 0.25);
    EXPECT_DOUBLE_EQ(anim->state("Run").time(), 0.25);
    w.at("Wolf").setActive(false);
    EXPECT_EQ(w.animation().size(), 1u);
    w.frames(2, 0.25);
    EXPECT_DOUBLE_EQ(anim->state("Run").time(), 0.25);
    w.at("Wolf").setActive(true);
    EXPECT_EQ(w.animation().size(), 2u);
    w.frames(1, 0.25);
    EXPECT_DOUBLE_EQ(anim->state("Run").time(), 0.5);
}

TEST_F(AnimationComponent, TheBindingFollowsChildrenThatAreDestroyedAddedRenamedOrMoved) {
    anim->play("Run");
    w.frames(1, 0.25);
    // Destroyed: the head is no longer driven and nothing touches freed memory.
    w.world().destroy(w.at("Wolf/Body/Head"));
    w.frames(2, 0.25);
    EXPECT_EQ(anim->binding().missingCount(), 1);
    // A new child by that name is picked up.
    SceneObject& head = w.world().createObject("Head", &w.tr("Wolf/Body"));
    w.frames(1, 0.25);
    EXPECT_EQ(anim->binding().missingCount(), 0);
    expectVec(head.transform().localPosition(), {0, 0.5f + 0.0f, 0});  // time 1.0 wraps to the start
    // Renamed away: no longer driven, keeps its last pose.
    head.setName("Skull");
    w.frames(1, 0.25);
    expectVec(head.transform().localPosition(), {0, 0.5f, 0});
    EXPECT_EQ(anim->binding().missingCount(), 1);
    head.setName("Head");
    w.frames(1, 0.25);
    expectVec(head.transform().localPosition(), {0, 1.0f, 0});
    // Moved under another parent: the path no longer reaches it.
    head.transform().setParent(&w.tr("Wolf"), false);
    w.frames(1, 0.25);
    EXPECT_EQ(anim->binding().missingCount(), 1);
    expectVec(head.transform().localPosition(), {0, 1.0f, 0});
}

TEST_F(AnimationComponent, AStateHandleOutlivingItsComponentEndsTheCallback) {
    AnimationStateRef run = anim->state("Run");
    run.setSpeed(0.56f);
    EXPECT_FLOAT_EQ(anim->state("Run").speed(), 0.56f);
    w.world().destroy(*anim);
    w.frames(1, 0.25);
    EXPECT_EQ(w.animation().size(), 1u);
    EXPECT_THROW((void)run.speed(), MissingReference);
}

TEST_F(AnimationComponent, OperationsAnswerMessagesAndFieldsReadBack) {
    EXPECT_EQ(w.at("Wolf").sendMessage("crossFade", std::string("Run")), 1);
    w.frames(1, 0.15);
    EXPECT_NEAR(anim->state("Run").weight(), 0.5f, 1e-5f);  // the default 0.3 s fade, half-way
    w.at("Wolf").sendMessage("play", std::string("Wave"));
    EXPECT_TRUE(anim->isPlaying("Wave"));
    EXPECT_FALSE(anim->isPlaying("Run"));
    w.at("Wolf").sendMessage("stop");
    EXPECT_FALSE(anim->isPlaying());
    // An unknown clip by message is the same scene error, caught around the message.
    logCapture().clear();
    w.at("Wolf").sendMessage("play", std::string("Nope"));
    EXPECT_EQ(logCapture().count("no clip 'Nope' in the Animation of 'Wolf' in Animation.play on 'Wolf'"), 1);
    EXPECT_EQ(readField(*anim, "clip"), "clips/wolf_idle.json");
    EXPECT_EQ(readField(*anim, "clips").size(), 4u);
    auto* animator = w.at("Frog").getComponent<Animator>();
    EXPECT_EQ(readField(*animator, "controller"), "animators/frog.json");
    EXPECT_EQ(readField(*animator, "applyRootMotion"), true);
}

}  // namespace
}  // namespace cr
