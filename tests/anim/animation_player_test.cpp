/*
 * Exercises the clip player through its public calls: clips are added, started with play or
 * crossFade, moved on by advance, which hands back the events that fired, and mixed into a Pose by
 * evaluate. Many of the clips hold one constant x, so the x read from the pose shows directly how
 * the states were weighted. A state can be looked up and configured only once its clip is added.
 * Players are built inside the tests, so nothing carries over from one to the next.
 */
#include "engine/anim/animation_player.h"
#include "tests/anim/anim_test_util.h"

#include <gtest/gtest.h>

#include <chrono>

namespace cr::anim {
namespace {

using test::expectVec;

// A clip that holds "Body" at x = `x` (and spins nothing).
std::shared_ptr<const Clip> hold(const std::string& name, float x, WrapMode wrap = WrapMode::Loop, float length = 1) {
    // A single key at time 0 gives the same value at any time, so the length and wrap mode affect
    // timing but never the pose.
    return test::share(test::oneCurveClip(name, length, wrap, "Body", Channel::Position, Curve({{0, glm::vec3(x, 0, 0)}})));
}

// Dereferences the lookup unchecked: state() gives null for an unknown name, so the clip must
// already have been added.
float weightOf(const AnimationPlayer& p, const char* name) { return p.state(name)->weight; }

TEST(AnimPlayer, CrossFadeMovesWeightsLinearlyAndKeepsTheirSum) {
    AnimationPlayer p;
    ASSERT_TRUE(p.addClip(hold("Idle", 0)));
    ASSERT_TRUE(p.addClip(hold("Run", 10)));
    ASSERT_TRUE(p.play("Idle"));
    ASSERT_TRUE(p.crossFade("Run", 0.3f));
    Pose pose({"Body"});
    const float dt = 0.02f;
    for (int k = 1; k <= 15; ++k) {
        SCOPED_TRACE(k);
        p.advance(dt);
        // The player calls this every frame while the stick is held; it must not restart the fade.
        ASSERT_TRUE(p.crossFade("Run", 0.3f));
        float run = weightOf(p, "Run"), idle = weightOf(p, "Idle");
        // The weight grows by dt / 0.3 per step: k = 6 gives 0.12 / 0.3 = 0.4. The min keeps
        // rounding at k = 15 from asking for more than 1.
        EXPECT_NEAR(run, std::min(1.0f, k * dt / 0.3f), 1e-5f);
        EXPECT_NEAR(run + idle, 1.0f, 1e-6f);
        p.evaluate(pose);
        // Idle sits at 0 and Run at 10, so the blend is ten times Run's weight; at weight 0.4 x is
        // 4.
        EXPECT_NEAR(pose[0].position.x, 10.0f * run, 1e-4f);
    }
    // 0.3 s have passed: the fade is over and the faded-out state has stopped.
    EXPECT_FLOAT_EQ(weightOf(p, "Run"), 1.0f);
    EXPECT_FALSE(p.state("Idle")->enabled);
    EXPECT_FLOAT_EQ(weightOf(p, "Idle"), 0.0f);
    EXPECT_TRUE(p.isPlaying("Run"));
    EXPECT_FALSE(p.isPlaying("Idle"));
}

TEST(AnimPlayer, AFadeInterruptedByAnotherShrinksTheOthersInProportion) {
    AnimationPlayer p;
    ASSERT_TRUE(p.addClip(hold("A", 0)));
    ASSERT_TRUE(p.addClip(hold("B", 0)));
    ASSERT_TRUE(p.addClip(hold("C", 0)));
    ASSERT_TRUE(p.play("A"));
    ASSERT_TRUE(p.crossFade("B", 0.2f));
    p.advance(0.1f);  // A 0.5, B 0.5
    ASSERT_TRUE(p.crossFade("C", 0.2f));
    // The new fade scales what the others had: with C at 0.5, A and B each go from 0.5 to 0.5 *
    // 0.5 = 0.25.
    p.advance(0.1f);  // C 0.5; A and B share the other half
    EXPECT_NEAR(weightOf(p, "C"), 0.5f, 1e-6f);
    EXPECT_NEAR(weightOf(p, "A"), 0.25f, 1e-6f);
    EXPECT_NEAR(weightOf(p, "B"), 0.25f, 1e-6f);
    p.advance(0.1f);
    EXPECT_FLOAT_EQ(weightOf(p, "C"), 1.0f);
    EXPECT_FALSE(p.state("A")->enabled);
    EXPECT_FALSE(p.state("B")->enabled);
}

TEST(AnimPlayer, HalfSpeedTakesTwiceAsLong) {
    for (float speed : {1.0f, 0.5f}) {
        SCOPED_TRACE(speed);
        AnimationPlayer p;
        Clip c = test::oneCurveClip("Jump", 1.0f, WrapMode::Once, "Body", Channel::Position,
                                    test::line({{0, 0}, {1, 1}}));
        // The event lies exactly on the clip's end, so it must fire on the step that finishes the
        // clip, and only there.
        c.events.push_back({1.0f, "Landed", {}});
        ASSERT_TRUE(p.addClip(test::share(c)));
        p.state("Jump")->speed = speed;
        ASSERT_TRUE(p.play("Jump"));
        int steps = 0;
        int landed = 0;
        // The cap of 100 steps ends the loop even if the state never reports finished.
        while (!p.state("Jump")->finished() && steps < 100) {
            for (const auto& e : p.advance(0.125f)) landed += e.operation == "Landed";
            ++steps;
        }
        // 0.125 and 0.0625 are exact in binary, so no rounding adds a step: 1 / 0.125 = 8 at full
        // speed, 1 / 0.0625 = 16 at half.
        EXPECT_EQ(steps, speed == 1.0f ? 8 : 16);
        EXPECT_EQ(landed, 1);
        // The clip's own length does not change with the speed.
        EXPECT_FLOAT_EQ(p.state("Jump")->length(), 1.0f);
        EXPECT_DOUBLE_EQ(p.state("Jump")->normalizedTime(), 1.0);
    }
}

TEST(AnimPlayer, AOnceClipHoldsItsLastPoseWhenFinished) {
    AnimationPlayer p;
    ASSERT_TRUE(p.addClip(test::share(test::oneCurveClip("Fall", 0.5f, WrapMode::Once, "Body", Channel::Position,
                                                         test::line({{0, 0}, {0.5f, 3}})))));
    ASSERT_TRUE(p.play("Fall"));
    // One step far past the half-second end: the time must stay at the last key, not wrap or leave
    // the state.
    p.advance(2.0f);
    EXPECT_TRUE(p.state("Fall")->finished());
    EXPECT_FALSE(p.isPlaying("Fall"));
    // Finished is not stopped: the state no longer counts as playing, yet stays enabled, which
    // lets evaluate keep writing the last pose.
    EXPECT_TRUE(p.state("Fall")->enabled);
    Pose pose({"Body"});
    p.evaluate(pose);
    EXPECT_FLOAT_EQ(pose[0].position.x, 3.0f);
    // Playing it again starts it over.
    ASSERT_TRUE(p.play("Fall"));
    EXPECT_DOUBLE_EQ(p.state("Fall")->time(), 0.0);
    EXPECT_TRUE(p.isPlaying("Fall"));
}

TEST(AnimPlayer, PlayKeepsAPlayingStateGoingAndStopsTheRestOfItsLayer) {
    AnimationPlayer p;
    ASSERT_TRUE(p.addClip(hold("A", 0)));
    ASSERT_TRUE(p.addClip(hold("B", 0)));
    ASSERT_TRUE(p.addClip(hold("Wave", 0)));
    // Set before anything plays, because play stops the other states of its layer; sharing a layer
    // with A and B would end Wave too.
    p.state("Wave")->layer = 1;
    ASSERT_TRUE(p.play("Wave"));
    ASSERT_TRUE(p.play("A"));
    p.advance(0.4f);
    // A second play on a running state must leave its time at 0.4 rather than rewind it.
    ASSERT_TRUE(p.play("A"));
    EXPECT_NEAR(p.state("A")->time(), 0.4, 1e-6);
    ASSERT_TRUE(p.play("B"));
    EXPECT_FALSE(p.state("A")->enabled);
    // Being stopped by another play also rewinds the state, not just disables it.
    EXPECT_DOUBLE_EQ(p.state("A")->time(), 0.0);
    EXPECT_TRUE(p.isPlaying("Wave"));  // another layer
}

TEST(AnimPlayer, MixingBonesRestrictAClipToASubtree) {
    // One clip moves every target; restricted to the arm it moves only the arm and the hand.
    Clip all;
    all.name = "Wave";
    all.length = 1;
    for (const char* t : {"", "Body", "Body/Arm", "Body/Arm/Hand", "Legs"}) {
        all.curves.push_back({t, Channel::Position, Curve({{0, glm::vec3(5, 5, 5)}})});
    }
    Clip walk = all;
    walk.name = "Walk";
    // Same targets as Wave but at 1 instead of 5, so each x tells which clip reached that target.
    for (auto& c : walk.curves) c.curve = Curve({{0, glm::vec3(1, 1, 1)}});

    struct MixCase {
        bool recursive;
        std::vector<float> expected;  // x of "", Body, Body/Arm, Body/Arm/Hand, Legs
    };
    // Recursive takes in the hand below the arm; otherwise only the arm itself gets 5 and the hand
    // keeps Walk's 1.
    const MixCase cases[] = {{true, {1, 1, 5, 5, 1}}, {false, {1, 1, 5, 1, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recursive);
        AnimationPlayer p;
        ASSERT_TRUE(p.addClip(test::share(walk)));
        ASSERT_TRUE(p.addClip(test::share(all)));
        // On the higher layer at full weight, Wave replaces Walk wherever its mixing bones let it
        // through.
        p.state("Wave")->layer = 1;
        p.state("Wave")->addMixingBone("Body/Arm", c.recursive);
        ASSERT_TRUE(p.play("Walk"));
        ASSERT_TRUE(p.play("Wave"));
        Pose pose({"", "Body", "Body/Arm", "Body/Arm/Hand", "Legs"});
        p.advance(0.1f);
        p.evaluate(pose);
        for (std::size_t i = 0; i < pose.size(); ++i) EXPECT_FLOAT_EQ(pose[i].position.x, c.expected[i]) << pose.path(i);

        // Alone, the restricted clip leaves the other targets as the caller had them.
        ASSERT_TRUE(p.stop("Walk"));
        // A value neither clip writes, so an untouched target can be told from a driven one.
        for (std::size_t i = 0; i < pose.size(); ++i) pose[i].position = glm::vec3(-1);
        p.evaluate(pose);
        // Walk drove this target in the earlier evaluate, so zero also shows that the driven bits
        // are worked out anew on each call.
        EXPECT_EQ(pose[0].driven, 0);
        EXPECT_EQ(pose[4].driven, 0);
        EXPECT_FLOAT_EQ(pose[4].position.x, -1.0f);
        EXPECT_FLOAT_EQ(pose[2].position.x, 5.0f);
    }
}

TEST(AnimPlayer, StatesBlendByTheirWeights) {
    AnimationPlayer p;
    ASSERT_TRUE(p.addClip(hold("A", 0)));
    ASSERT_TRUE(p.addClip(hold("B", 8)));
    // Enabled by hand because play("B") would stop A, which shares its layer.
    for (const char* n : {"A", "B"}) p.state(n)->enabled = true;
    p.state("A")->weight = 0.75f;
    p.state("B")->weight = 0.25f;
    Pose pose({"Body"});
    p.evaluate(pose);
    // 0 * 0.75 + 8 * 0.25 = 2.
    EXPECT_FLOAT_EQ(pose[0].position.x, 2.0f);
}

TEST(AnimPlayer, UnknownNamesAreErrorsNotCrashes) {
    AnimationPlayer p;
    ASSERT_TRUE(p.addClip(hold("Idle", 0)));
    Status s = p.play("Gallop");
    EXPECT_FALSE(s);
    EXPECT_EQ(s.error(), "no animation state named 'Gallop'");
    EXPECT_FALSE(p.crossFade("Gallop"));
    EXPECT_FALSE(p.stop("Gallop"));
    EXPECT_FALSE(p.removeClip("Gallop"));
    EXPECT_EQ(p.state("Gallop"), nullptr);
    EXPECT_FALSE(p.isPlaying("Gallop"));
    EXPECT_FALSE(p.addClip(nullptr));
    // Adding Idle does not start it, and the failed calls must not have started anything either.
    EXPECT_FALSE(p.isPlaying());
}

TEST(AnimPlayer, EventsFireOncePerCycleFromTheStart) {
    Clip c = test::oneCurveClip("Trot", 0.5f, WrapMode::Loop, "Body", Channel::Position, test::line({{0, 0}}));
    c.events.push_back({0.0f, "Step", 1});
    c.events.push_back({0.25f, "Step", 2});
    AnimationPlayer p;
    ASSERT_TRUE(p.addClip(test::share(c)));
    ASSERT_TRUE(p.play("Trot"));
    std::vector<int> steps;
    for (int i = 0; i < 20; ++i) {  // 20 x 0.07 s = 1.4 s: 2.8 cycles
        for (const auto& e : p.advance(0.07f)) {
            EXPECT_EQ(e.state, "Trot");
            EXPECT_EQ(e.clip, "Trot");
            steps.push_back(std::get<int>(e.argument));
        }
    }
    // Cycles start at 0, 0.5 and 1.0 s, giving three 1s; the 2s fall at 0.25, 0.75 and 1.25 s, all
    // before 1.4 s.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 1, 2, 1, 2}));
}

// A clip of a billionth of a second with an event still costs a frame next to nothing.
TEST(AnimPlayer, ATinyClipWithAnEventRunsAFrameQuickly) {
    // A frame of 1/60 s spans about 16.7 million cycles of this clip, too many to walk through one
    // by one.
    Clip c = test::oneCurveClip("Blink", 1e-9f, WrapMode::Loop, "Body", Channel::Position, test::line({{0, 0}}));
    c.events.push_back({0.0f, "Tick", 1});
    AnimationPlayer p;
    ASSERT_TRUE(p.addClip(test::share(c)));
    ASSERT_TRUE(p.play("Blink"));
    for (int frame = 0; frame < 3; ++frame) {
        auto t0 = std::chrono::steady_clock::now();
        std::size_t fired = p.advance(1.0f / 60).size();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_LT(ms, 10.0) << "frame " << frame;
        EXPECT_GE(fired, 1u);
        // With one event per cycle, the number fired is bounded by the passes a single step may
        // make.
        EXPECT_LE(fired, kMaxPassesPerStep);
    }
}

TEST(AnimPlayer, RebindsWhenThePoseChanges) {
    AnimationPlayer p;
    ASSERT_TRUE(p.addClip(hold("A", 3)));
    ASSERT_TRUE(p.play("A"));
    Pose a({"Other"});
    p.evaluate(a);
    EXPECT_EQ(a[0].driven, 0);
    // Body is missing from the first pose and at index 1 here, so a binding kept from that pose
    // would leave it unmoved.
    Pose b({"Other", "Body"});
    p.evaluate(b);
    EXPECT_FLOAT_EQ(b[1].position.x, 3.0f);
}

}  // namespace
}  // namespace cr::anim
