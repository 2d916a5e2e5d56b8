// The maths of the course's content behaviours: the intro's path, the race camera's easing, the
// autopilot's steering, the effects' curves, the coin chimes' climb and when the jump's dust puffs.
#include "race/autopilot_steering.h"
#include "race/camera_path.h"
#include "race/checkpoint_beacon.h"
#include "race/coin_chime.h"
#include "race/follow_math.h"
#include "race/jump_dust.h"
#include "race/sparkle.h"

#include <gtest/gtest.h>

using namespace race;
using cr::Vec3;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Coins taken at these game times (seconds) chime these steps, with 8 steps and a 1.5 s reset.
TEST(CoinChime, ARunOfCoinsClimbsHoldsAtTheTopAndStartsAgainAfterAPause) {
    struct Case { const char* what; std::vector<double> times; std::vector<int> steps; };
    const std::vector<Case> cases = {
        {"the first coin is the lowest", {3.0}, {0}},
        {"a run climbs a step a coin", {0, 0.3, 0.6, 0.9}, {0, 1, 2, 3}},
        {"and holds at the top", {0, .1, .2, .3, .4, .5, .6, .7, .8, .9}, {0, 1, 2, 3, 4, 5, 6, 7, 7, 7}},
        {"a pause starts it again", {0, 0.4, 0.8, 2.4, 2.6}, {0, 1, 2, 0, 1}},
        {"exactly the reset time still counts as the run", {0, 1.5, 3.0}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        int last = -1;
        double lastAt = 0;
        for (double t : c.times) {
            last = coinChimeStep(last, t - lastAt, 1.5, 8);
            lastAt = t;
            got.push_back(last);
        }
        EXPECT_EQ(got, c.steps) << c.what;
    }
    EXPECT_EQ(coinChimeStep(4, 0.1, 1.5, 0), 0) << "no chimes: the lowest";
}

TEST(IntroPath, PassesThroughItsKeysAndHoldsAtTheEnds) {
    const std::vector<float> t = {0, 2, 4, 6};
    const std::vector<Vec3> p = {{0, 50, 0}, {20, 30, 10}, {30, 10, 40}, {0, 3, 370}};
    const std::vector<Vec3> l = {{0, 0, 100}, {0, 0, 120}, {0, 0, 300}, {0, 1, 380}};
    for (std::size_t i = 0; i < t.size(); ++i) {
        expectNear(flyoverPose(t, p, l, t[i]).position, p[i], 1e-3f);
        expectNear(flyoverPose(t, p, l, t[i]).lookAt, l[i], 1e-3f);
    }
    expectNear(flyoverPose(t, p, l, -1).position, p.front(), 0);
    expectNear(flyoverPose(t, p, l, 99).position, p.back(), 0);
    // It eases into the last key: the last tenth of a second moves far less than the first.
    const float early = glm::length(flyoverPose(t, p, l, 4.1f).position - flyoverPose(t, p, l, 4.0f).position);
    const float late = glm::length(flyoverPose(t, p, l, 6.0f).position - flyoverPose(t, p, l, 5.9f).position);
    EXPECT_LT(late, early * 0.2f);
}

TEST(FollowCameraMaths, EasingIsTheSameAtAnyFrameRate) {
    const Vec3 from(0, 0, 0), to(10, 0, 0);
    const Vec3 once = damp(from, to, 4, 0.1f);
    const Vec3 twice = damp(damp(from, to, 4, 0.05f), to, 4, 0.05f);
    expectNear(once, twice, 1e-4f);
    EXPECT_NEAR(once.x, 10 * (1 - std::exp(-0.4f)), 1e-4);
    EXPECT_FLOAT_EQ(damp(3.0f, 7.0f, 5, 0), 3.0f) << "no time, no move: a paused race holds the camera";
}

TEST(FollowCameraMaths, TheGoalIsBehindAndAboveLookingAhead) {
    // An animal at (10, 2, 20) facing +X (the camera ignores any tilt of the facing).
    const FollowGoal g = followGoal({10, 2, 20}, {1, 0.3f, 0}, 7.5f, 3.4f, 1.4f, 4);
    expectNear(g.position, {2.5f, 5.4f, 20}, 1e-4f);
    expectNear(g.lookAt, {14, 3.4f, 20}, 1e-4f);
}

TEST(FollowCameraMaths, TheAnimalFillsItsShareWhateverItsSizeAndTheScreensShape) {
    // At the framing distance the animal's height is `share` of what the view shows there.
    struct Case { float height, share, fov; };
    const Case cases[] = {{1.0f, 0.22f, 60}, {2.4f, 0.22f, 60}, {1.3f, 0.3f, 75}};
    for (const Case& c : cases) {
        const float d = framingDistance(c.height, c.share, c.fov);
        EXPECT_NEAR(c.height / (2 * d * std::tan(glm::radians(c.fov) / 2)), c.share, 1e-5f) << c.height;
    }
    EXPECT_NEAR(framingDistance(2.4f, 0.22f, 60) / framingDistance(1.2f, 0.22f, 60), 2, 1e-5f);
    EXPECT_EQ(framingDistance(0, 0.22f, 60), 0);
    EXPECT_EQ(framingDistance(1, 0, 60), 0);
    // Wide screens keep the vertical view; a narrow one widens it to keep the degrees across.
    EXPECT_FLOAT_EQ(fieldOfViewForAspect(60, 80, 16.0f / 9), 60);
    EXPECT_FLOAT_EQ(fieldOfViewForAspect(60, 80, 2400.0f / 1080), 60);
    const float narrow = fieldOfViewForAspect(60, 80, 4.0f / 3);
    EXPECT_GT(narrow, 60);
    EXPECT_NEAR(2 * glm::degrees(std::atan(std::tan(glm::radians(narrow) / 2) * 4 / 3)), 80, 1e-3f);
    EXPECT_FLOAT_EQ(fieldOfViewForAspect(60, 0, 1), 60) << "no minimum, no change";
    EXPECT_LE(fieldOfViewForAspect(60, 160, 0.2f), 120) << "a sliver of a window never turns it into a fish-eye";
}

TEST(FollowCameraMaths, PullsInQuicklyAndEasesOutSlowly) {
    // Something stands 2 units from the animal while the camera is 7 back: most of the way in
    // within a tenth of a second; once clear, far slower back out.
    float reach = 7;
    for (int i = 0; i < 6; ++i) reach = pullIn(reach, 2, 1.0f / 60, 18, 2.5f);
    EXPECT_NEAR(reach, 2 + 5 * std::exp(-1.8f), 1e-3f) << "more than four fifths of the way in";
    float out = 2;
    for (int i = 0; i < 6; ++i) out = pullIn(out, 7, 1.0f / 60, 18, 2.5f);
    EXPECT_NEAR(out, 2 + 5 * (1 - std::exp(-0.25f)), 1e-3f) << "less than a quarter of the way out";
    EXPECT_FLOAT_EQ(pullIn(5, 2, 0, 18, 2.5f), 5) << "a paused race holds the camera";
    EXPECT_FLOAT_EQ(pullIn(5, 5, 0.1f, 18, 2.5f), 5);
}

TEST(AutopilotSteering, TurnsTowardTheAimAndHoldsInsideTheDeadZone) {
    struct Case { Vec3 forward; Vec3 aim; float axis; };
    const Case cases[] = {
        {{0, 0, 1}, {10, 0, 10}, 1},    // aim ahead-right: push right
        {{0, 0, 1}, {-10, 0, 10}, -1},  // ahead-left: push left
        {{0, 0, 1}, {0.2f, 0, 10}, 0},  // 1.1 degrees off: inside the dead zone
        {{1, 0, 0}, {0, 0, -10}, 1},    // facing +X, aim along -Z: a right turn
        {{0, 0, 1}, {-1, 0, -10}, -1},  // behind and a little left: the short way round is left
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(steerAxis({0, 0, 0}, c.forward, c.aim, 3), c.axis);
    EXPECT_NEAR(headingError({0, 0, 0}, {0, 0, 1}, {10, 5, 10}), 45, 1e-3) << "height does not count";
}

TEST(AutopilotSteering, FollowsTheRouteForwardAndAimsAtACloserCheckpoint) {
    std::vector<Vec3> route;
    for (int i = 0; i < 20; ++i) route.push_back({0, 0, static_cast<float>(i) * 6});
    EXPECT_EQ(nearestRoutePoint(route, {0.5f, 0, 31}, 0, 12), 5u);
    // The search window keeps it from jumping to a far part of the route.
    EXPECT_EQ(nearestRoutePoint(route, {0, 0, 110}, 0, 4), 4u);
    expectNear(aimPoint(route, 5, 2, {0, 0, 31}, std::nullopt), route[7], 0);
    expectNear(aimPoint(route, 5, 2, {0, 0, 31}, Vec3(1, 0, 35)), {1, 0, 35}, 0);
    expectNear(aimPoint(route, 18, 5, {0, 0, 108}, std::nullopt), route.back(), 0);
}

TEST(AutopilotSteering, AJumpSpotCountsOnlyJustAhead) {
    struct Case { Vec3 spot; bool ahead; };
    const Case cases[] = {{{0, 0, 3}, true}, {{4, 0, 3}, true}, {{7, 0, 3}, false}, {{0, 0, 6}, false},
                          {{0, 0, -0.3f}, true}, {{0, 0, -2}, false}};
    for (const Case& c : cases) EXPECT_EQ(spotAhead({0, 0, 0}, {0, 0, 1}, c.spot, -0.5f, 4.5f, 5), c.ahead);
}

TEST(CourseEffects, SparkleGrowsThenVanishesAndTheBeaconPulsesRoundItsSize) {
    EXPECT_FLOAT_EQ(Sparkle::sizeAt(0, 0.6f, 2.2f), 0.4f);
    EXPECT_FLOAT_EQ(Sparkle::sizeAt(0.2f, 0.6f, 2.2f), 2.2f);
    EXPECT_NEAR(Sparkle::sizeAt(0.6f, 0.6f, 2.2f), 0, 1e-5);
    EXPECT_FLOAT_EQ(CheckpointBeacon::pulseAt(0, 0.9f, 0.12f), 1);
    EXPECT_NEAR(CheckpointBeacon::pulseAt(0.225f, 0.9f, 0.12f), 1.12f, 1e-5);
    EXPECT_NEAR(CheckpointBeacon::pulseAt(0.675f, 0.9f, 0.12f), 0.88f, 1e-5);
}

TEST(JumpDust, PuffsAtTakeOffAndOnTheFirstFrameTheFallStops) {
    using Phase = JumpDust::Phase;
    using Puff = JumpDust::Puff;
    struct Frame { bool jumping; bool racing; float vy; Phase phase; Puff puff; };
    // A jump in the race: take-off, the rise, the fall once the jump's time is over, the landing.
    const Frame jump[] = {
        {false, true, 0, Phase::Ground, Puff::None},
        {true, true, 0, Phase::Rising, Puff::TakeOff},
        {true, true, 0, Phase::Rising, Puff::None},
        {false, true, 0, Phase::Falling, Puff::None},
        {false, true, -0.1f, Phase::Falling, Puff::None},  // hanging at the top: not yet a fall
        {false, true, -3, Phase::Dropping, Puff::None},
        {false, true, -6, Phase::Dropping, Puff::None},
        {false, true, 0, Phase::Ground, Puff::Landing},
        {false, true, 0, Phase::Ground, Puff::None},
    };
    Phase p = Phase::Ground;
    int i = 0;
    for (const Frame& f : jump) {
        const JumpDust::Step s = JumpDust::next(p, f.jumping, f.racing, f.vy);
        EXPECT_EQ(s.phase, f.phase) << "frame " << i;
        EXPECT_EQ(s.puff, f.puff) << "frame " << i;
        p = s.phase;
        ++i;
    }
    // Before the start a jump does not lift the animal: no dust.
    EXPECT_EQ(JumpDust::next(Phase::Ground, true, false, 0).puff, Puff::None);
    // A second jump in mid-fall starts a new rise without a puff in the air.
    EXPECT_EQ(JumpDust::next(Phase::Dropping, true, true, -4).puff, Puff::None);
    EXPECT_EQ(JumpDust::next(Phase::Dropping, true, true, -4).phase, Phase::Rising);
}

}  // namespace
