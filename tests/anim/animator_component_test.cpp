// The Animator component in a world: parameters, triggers, the base layer's clip, root motion into
// the transform or a receiver, and the animator's failures.
#include "engine/anim/animation_error.h"
#include "engine/anim/animator_component.h"
#include "engine/anim/euler.h"
#include "engine/anim/root_motion_receiver.h"
#include "engine/core/log.h"
#include "tests/anim/anim_world.h"

#include <gtest/gtest.h>

namespace cr {
namespace {

using test::AnimProbe;
using test::expectRotation;
using test::expectVec;

/// Stands in for a rigid body: takes the root motion instead of the transform.
class MotionSink : public Component, public RootMotionReceiver {
public:
    void applyRootMotion(const Vec3& worldDelta, const Quat& rotationDelta) override {
        ++calls;
        moved += worldDelta;
        turned = turned * rotationDelta;
    }
    int calls = 0;
    Vec3 moved{0};
    Quat turned{1, 0, 0, 0};
};

class AnimatorComponent : public ::testing::Test {
protected:
    void SetUp() override {
        test::setUpAnimationTypes();
        w.load("scenes/meadow.json");
        animator = w.at("Frog").getComponent<Animator>();
        probe = w.at("Frog").getComponent<AnimProbe>();
        ASSERT_TRUE(animator);
        ASSERT_TRUE(animator->hasController());
    }
    Quat yaw(float degrees) { return anim::eulerDegreesToQuat({0, degrees, 0}); }

    test::AnimWorld w;
    Animator* animator = nullptr;
    AnimProbe* probe = nullptr;
};

TEST_F(AnimatorComponent, ParametersReadBackAndBadOnesEndTheCall) {
    animator->setFloat("Forward", 0.25f);
    animator->setBool("IsGrounded", true);
    EXPECT_FLOAT_EQ(animator->getFloat("Forward"), 0.25f);
    EXPECT_TRUE(animator->getBool("IsGrounded"));
    struct Case {
        std::function<void(Animator&)> call;
        const char* what;
    };
    const Case cases[] = {
        {[](Animator& a) { a.setFloat("Forwad", 1); }, "animator has no parameter 'Forwad' in the Animator of 'Frog'"},
        {[](Animator& a) { a.setBool("Forward", true); }, "animator parameter 'Forward' is a float, not a bool in the Animator of 'Frog'"},
        {[](Animator& a) { a.setTrigger("IsGrounded"); }, "animator parameter 'IsGrounded' is a bool, not a trigger"},
        {[](Animator& a) { (void)a.getFloat("Jump"); }, "animator parameter 'Jump' is a trigger, not a float"},
        {[](Animator& a) { a.play("Swim"); }, "animator has no state 'Swim' in the Animator of 'Frog'"},
    };
    for (const Case& c : cases) {
        try {
            c.call(*animator);
            ADD_FAILURE() << "no error for " << c.what;
        } catch (const UnknownAnimationName& e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
    // No controller at all: every call is the same kind of error.
    Animator& bare = w.world().createObject("Bare").addComponent<Animator>();
    EXPECT_FALSE(bare.hasController());
    EXPECT_EQ(bare.currentClipName(), "");
    EXPECT_THROW(bare.setTrigger("Jump"), UnknownAnimationName);
    w.frames(1, 0.25);  // and it is skipped by the animation step
}

TEST_F(AnimatorComponent, ATriggerFiresItsTransitionOnceAndTheClipTurnsToFall) {
    EXPECT_EQ(animator->currentClipName(), "FrogIdle");
    w.frames(1, 0.25);
    probe->onFrameHook = [](AnimProbe& p) {
        p.getComponent<Animator>()->setTrigger("Jump");
        p.onFrameHook = nullptr;  // once
    };
    w.frames(1, 0.25);  // set in the frame step, taken in the animation step of the same frame
    EXPECT_EQ(animator->currentStateName(), "Jump");
    EXPECT_EQ(animator->currentClipName(), "FrogJump");
    w.frames(1, 0.25);
    // The jump state's start event, and the trigger was consumed: no second jump.
    EXPECT_EQ(probe->jumpsStarted, 1);
    EXPECT_EQ(animator->currentClipName(), "FrogJump");
    w.frames(1, 0.25);  // the half-second jump has ended: on to the fall
    EXPECT_EQ(animator->currentClipName(), "Fall");
    w.frames(8, 0.25);
    EXPECT_EQ(animator->currentClipName(), "Fall");
    EXPECT_EQ(probe->jumpsStarted, 1);
    animator->setBool("IsGrounded", true);
    w.frames(1, 0.25);
    EXPECT_EQ(animator->currentClipName(), "FrogIdle");
    // A state without a clip: the base layer plays no clip.
    animator->play("Empty");
    EXPECT_EQ(animator->currentClipName(), "");
    // A trigger reset before the step never fires.
    animator->play("Idle");
    animator->setTrigger("Jump");
    animator->resetTrigger("Jump");
    w.frames(2, 0.25);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(probe->jumpsStarted, 1);
}

TEST_F(AnimatorComponent, RootMotionMovesTheObjectAlongTheClipsRootPath) {
    // The frog stands at (1, 0, 2) turned 90 degrees right: its forward is +X.
    const Vec3 start{1, 0, 2};
    animator->setFloat("Forward", 1);
    w.frames(1, 0.25);  // idle (no root travel) hands over to walk at the end of this step
    EXPECT_EQ(animator->currentStateName(), "Walk");
    expectVec(w.tr("Frog").position(), start);
    // The walk clip's root runs 2 units forward and turns 40 degrees in its one-second cycle.
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        w.frames(1, 0.25);
        float t = 0.25f * float(k);
        Vec3 expected = start + yaw(90) * (yaw(0) * Vec3(0, 0, 2 * t));
        expectVec(w.tr("Frog").position(), expected);
        expectRotation(w.tr("Frog").rotation(), yaw(90) * yaw(40 * t));
    }
    // Past the loop's end the frog goes on from where it is instead of snapping back.
    w.frames(2, 0.25);
    Vec3 expected = start + yaw(90) * Vec3(0, 0, 2) + yaw(130) * Vec3(0, 0, 1);
    expectVec(w.tr("Frog").position(), expected);
    expectRotation(w.tr("Frog").rotation(), yaw(150));
    // Switched off: the clip's root curve is written into the frog's own local pose again.
    animator->applyRootMotion = false;
    w.frames(1, 0.25);  // walk time 1.75
    expectVec(w.tr("Frog").localPosition(), {0, 0, 1.5f});
    expectRotation(w.tr("Frog").localRotation(), yaw(30));
}

TEST_F(AnimatorComponent, RootMotionGoesToAReceiverWhenTheObjectHasOne) {
    auto& sink = w.at("Frog").addComponent<MotionSink>();
    animator->setFloat("Forward", 1);
    w.frames(1, 0.25);
    int callsBefore = sink.calls;
    EXPECT_EQ(callsBefore, 1);  // also called with no motion (the idle step)
    w.frames(2, 0.25);
    EXPECT_EQ(sink.calls, 3);
    // Two quarter cycles of the walk, in world axes. This receiver does not turn the object, so the
    // second step's travel is along the clip's 10-degree turn seen from the unturned frog.
    Vec3 step = Vec3(0, 0, 0.5f);
    expectVec(sink.moved, yaw(90) * step + yaw(90) * glm::conjugate(yaw(10)) * step);
    expectRotation(sink.turned, yaw(20));
    expectVec(w.tr("Frog").position(), {1, 0, 2});
    expectRotation(w.tr("Frog").rotation(), yaw(90));
}

/// Counts its calls outside itself, so the count can be read after the component is gone.
class TallySink : public Component, public RootMotionReceiver {
public:
    explicit TallySink(int& tally) : tally_(tally) {}
    void applyRootMotion(const Vec3&, const Quat&) override { ++tally_; }

private:
    int& tally_;
};

TEST_F(AnimatorComponent, AReceiverAddedOrRemovedLaterIsSeenAtTheNextStep) {
    SceneObject& frog = w.at("Frog");
    animator->setFloat("Forward", 1);
    w.frames(2, 0.25);
    const Vec3 walked = w.tr("Frog").position();
    EXPECT_GT(glm::distance(walked, Vec3(1, 0, 2)), 0.1f);  // no receiver yet: the transform moves

    int first = 0, second = 0;
    auto& sink = frog.addComponent<TallySink>(first);
    w.frames(1, 0.25);
    EXPECT_EQ(first, 1);
    expectVec(w.tr("Frog").position(), walked);

    // One receiver removed and then another added: the object ends with as many components as when
    // the first was looked up, and the second still takes over.
    w.world().destroy(sink);
    w.frames(1, 0.25);
    const int firstAfterRemoval = first;
    frog.addComponent<TallySink>(second);
    w.frames(2, 0.25);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(first, firstAfterRemoval);
    expectVec(w.tr("Frog").position(), walked);

    // None left: the transform moves again.
    w.world().destroy(*frog.getComponent<TallySink>());
    w.frames(2, 0.25);
    EXPECT_EQ(frog.getComponent<TallySink>(), nullptr);
    EXPECT_GT(glm::distance(w.tr("Frog").position(), walked), 0.1f);
}

TEST_F(AnimatorComponent, SpeedAndTimeScaleScaleTheMachine) {
    animator->setFloat("Forward", 1);
    w.frames(1, 0.25);
    animator->speed = 0.5f;
    w.frames(2, 0.25);  // a quarter of the walk cycle: half a unit along +X
    expectVec(w.tr("Frog").position(), {1.5f, 0, 2});
    EXPECT_NEAR(animator->machine()->normalizedTime(), 0.25, 1e-6);
    // Time scale 0: no step, no root motion, no transition, even with the trigger waiting.
    w.world().time().timeScale = 0;
    Vec3 frozen = w.tr("Frog").position();
    animator->setTrigger("Jump");
    w.frames(10, 0.25);
    expectVec(w.tr("Frog").position(), frozen, 0);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    EXPECT_NEAR(animator->machine()->normalizedTime(), 0.25, 1e-6);
    w.world().time().timeScale = 1;
    w.frames(1, 0.25);
    EXPECT_EQ(animator->currentStateName(), "Jump");
}

}  // namespace
}  // namespace cr
