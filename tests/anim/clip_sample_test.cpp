/*
 * Checks how a clip is evaluated into a Pose: how playback time folds into the clip under each
 * wrap mode, which pose entries and channels get written, and how curves are matched to pose
 * targets. sample takes a clip, a time and a pose, writes the driven channels and returns the
 * local time with a finished flag. bindClip does the matching alone, optionally through a
 * PathMask, and gives pose indices. The last tests cover the path and layout rules that this
 * matching rests on.
 */
#include "engine/anim/clip.h"
#include "engine/anim/euler.h"
#include "tests/anim/anim_test_util.h"

#include <gtest/gtest.h>

namespace cr::anim {
namespace {

using test::expectVec;

// x = 0 at 0 s, 10 at 1 s, 30 at 2 s, linear: a different slope on each side of the middle key.
Clip stepClip(WrapMode wrap) {
    // The slopes are 10 and 20 per second, so a wrong segment or a missed reversal shows in x: 0.5
    // s gives 5, but its mirror image 1.5 s gives 20.
    return test::oneCurveClip("Step", 2.0f, wrap, "Body", Channel::Position, test::line({{0, 0}, {1, 10}, {2, 30}}));
}

// time is the playback time passed in, local is where it falls inside the clip, and x is the
// curve's value there.
struct WrapCase {
    WrapMode wrap;
    double time;
    float local;
    float x;
    bool finished;
};

TEST(AnimClipSample, EachWrapModeAtAndBetweenKeys) {
    // Loop at 7.5 drops three cycles of 2 s, leaving 1.5. Ping-pong repeats every 4 s: 6.5 leaves
    // 2.5, which is past the turn, so local is 4 - 2.5 = 1.5. A time before the start is held at
    // 0.
    const WrapCase cases[] = {
        {WrapMode::Once, -1.0, 0.0f, 0.0f, false},
        {WrapMode::Once, 0.0, 0.0f, 0.0f, false},
        {WrapMode::Once, 0.5, 0.5f, 5.0f, false},
        {WrapMode::Once, 1.0, 1.0f, 10.0f, false},
        {WrapMode::Once, 1.5, 1.5f, 20.0f, false},
        {WrapMode::Once, 2.0, 2.0f, 30.0f, true},  // at the end: finished, last pose
        {WrapMode::Once, 3.0, 2.0f, 30.0f, true},  // past the end: holds the last pose
        {WrapMode::Loop, 0.0, 0.0f, 0.0f, false},
        {WrapMode::Loop, 1.5, 1.5f, 20.0f, false},
        {WrapMode::Loop, 2.0, 0.0f, 0.0f, false},  // the end is the next cycle's start
        {WrapMode::Loop, 2.5, 0.5f, 5.0f, false},
        {WrapMode::Loop, 3.0, 1.0f, 10.0f, false},
        {WrapMode::Loop, 7.5, 1.5f, 20.0f, false},
        {WrapMode::PingPong, 0.5, 0.5f, 5.0f, false},
        {WrapMode::PingPong, 2.0, 2.0f, 30.0f, false},  // turning point
        {WrapMode::PingPong, 2.5, 1.5f, 20.0f, false},  // on the way back
        {WrapMode::PingPong, 3.0, 1.0f, 10.0f, false},
        {WrapMode::PingPong, 4.0, 0.0f, 0.0f, false},
        {WrapMode::PingPong, 4.5, 0.5f, 5.0f, false},   // forward again
        {WrapMode::PingPong, 6.5, 1.5f, 20.0f, false},
        {WrapMode::Clamp, 1.5, 1.5f, 20.0f, false},
        {WrapMode::Clamp, 2.0, 2.0f, 30.0f, false},
        {WrapMode::Clamp, 50.0, 2.0f, 30.0f, false},  // holds for ever, never finished
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(wrapModeName(c.wrap)) + " at " + std::to_string(c.time));
        Clip clip = stepClip(c.wrap);
        Pose pose({"Body"});
        WrappedTime wt = sample(clip, c.time, pose);
        EXPECT_NEAR(wt.local, c.local, 1e-6f);
        EXPECT_EQ(wt.finished, c.finished);
        EXPECT_NEAR(pose[0].position.x, c.x, 1e-5f);
        // driven is a bit set, and equality also proves that no other channel was marked.
        EXPECT_EQ(pose[0].driven, channelBit(Channel::Position));
    }
}

TEST(AnimClipSample, WritesOnlyTheChannelsAndTargetsTheClipDrives) {
    Clip clip;
    clip.name = "Wave";
    clip.length = 1;
    clip.wrap = WrapMode::Loop;
    // Rotation keys are Euler angles in degrees, which lets one segment span two full turns.
    clip.curves.push_back({"Body/Arm", Channel::Rotation,
                           Curve({{0, glm::vec3(0, 0, 0)}, {1, glm::vec3(0, 720, 0)}})});
    clip.curves.push_back({"Body/Arm", Channel::Scale, Curve({{0, glm::vec3(1)}, {1, glm::vec3(3)}})});
    clip.curves.push_back({"Tail", Channel::Position, Curve({{0, glm::vec3(1)}})});  // not in the pose

    Pose pose({"", "Body", "Body/Arm"});
    // Known values set beforehand reveal a write to something the clip does not drive.
    pose[1].position = {7, 8, 9};
    pose[2].position = {1, 2, 3};
    WrappedTime wt = sample(clip, 0.125, pose);
    EXPECT_FALSE(wt.finished);
    // 0.125 of 720 degrees of yaw = 90 degrees: +Z turns to +X.
    expectVec(pose[2].rotation * glm::vec3(0, 0, 1), {1, 0, 0});
    // 1 + (3 - 1) * 0.125 = 1.25.
    expectVec(pose[2].scale, glm::vec3(1.25f));
    expectVec(pose[2].position, {1, 2, 3});  // position channel untouched
    EXPECT_EQ(pose[2].driven, channelBit(Channel::Rotation) | channelBit(Channel::Scale));
    EXPECT_EQ(pose[0].driven, 0);
    EXPECT_EQ(pose[1].driven, 0);
    expectVec(pose[1].position, {7, 8, 9});

    // 0.375 s: 270 degrees of yaw, past the half turn that a quaternion key could not express.
    sample(clip, 0.375, pose);
    // The pose still held the 90 degree turn. Sampling replaces it; adding to it would give 360
    // degrees and leave +Z where it was.
    expectVec(pose[2].rotation * glm::vec3(0, 0, 1), {-1, 0, 0});
}

TEST(AnimClipSample, BindingSkipsTargetsOutsideAMask) {
    Clip clip;
    clip.name = "Two";
    clip.length = 1;
    clip.curves.push_back({"Body", Channel::Position, Curve({{0, glm::vec3(1)}})});
    clip.curves.push_back({"Body/Head", Channel::Position, Curve({{0, glm::vec3(2)}})});
    clip.curves.push_back({"Legs", Channel::Position, Curve({{0, glm::vec3(3)}})});
    clip.curves.push_back({"Wing", Channel::Position, Curve({{0, glm::vec3(4)}})});
    Pose pose({"Body", "Body/Head", "Legs"});
    PathMask upper;
    upper.add("Body/Head");
    ClipBinding b = bindClip(clip, pose, &upper);
    // There is one entry per curve, in clip order: a pose index, or -1 for a curve to skip. "Body"
    // is skipped because a mask entry covers what lies below it, not its parents.
    EXPECT_EQ(b.targets, (std::vector<int>{-1, 1, -1, -1}));
    EXPECT_EQ(b.unbound, 0);  // "Wing" is masked out, not missing
    ClipBinding all = bindClip(clip, pose);
    EXPECT_EQ(all.targets, (std::vector<int>{0, 1, 2, -1}));
    EXPECT_EQ(all.unbound, 1);
    // The indices fit only this set of targets, and the stored layout tells which set that was.
    EXPECT_EQ(all.layout, pose.layout());
}

TEST(AnimClipSample, PathMaskMatchesSubtrees) {
    EXPECT_TRUE(isSameOrBelow("Body/Head", "Body"));
    EXPECT_TRUE(isSameOrBelow("Body", "Body"));
    EXPECT_TRUE(isSameOrBelow("Body", ""));
    // A shared prefix is not enough; the match has to end at a '/' or at the end of the path.
    EXPECT_FALSE(isSameOrBelow("Bodyguard", "Body"));
    EXPECT_FALSE(isSameOrBelow("Body", "Body/Head"));
    PathMask m;
    // A mask without entries lets everything through. After the first add, only listed paths pass.
    EXPECT_TRUE(m.allows("anything"));
    // false limits the entry to the path itself, without its children.
    m.add("Spine", false);
    EXPECT_TRUE(m.allows("Spine"));
    EXPECT_FALSE(m.allows("Spine/Neck"));
    m.add("Spine/Neck");
    EXPECT_TRUE(m.allows("Spine/Neck/Head"));
    EXPECT_FALSE(m.allows(""));
}

TEST(AnimClipSample, PoseLayoutChangesWithItsTargets) {
    // The repeated "A" is dropped, leaving two targets.
    Pose p({"A", "B", "A"});
    EXPECT_EQ(p.size(), 2u);
    auto before = p.layout();
    // Adding a known target returns its existing index and keeps the layout, so indices bound
    // earlier still hold.
    EXPECT_EQ(p.add("B"), 1);
    EXPECT_EQ(p.layout(), before);
    EXPECT_EQ(p.add("C"), 2);
    EXPECT_NE(p.layout(), before);
    Pose copy = p;
    EXPECT_EQ(copy.layout(), p.layout());
}

}  // namespace
}  // namespace cr::anim
