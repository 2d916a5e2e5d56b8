#include "engine/anim/blend.h"
#include "engine/anim/euler.h"
#include "tests/anim/anim_test_util.h"

#include <gtest/gtest.h>

namespace cr::anim {
namespace {

using test::expectRotation;
using test::expectVec;

// A clip holding one pose: `target` at `position` with yaw `yaw` degrees.
Clip still(const std::string& target, glm::vec3 position, float yaw) {
    Clip c;
    c.name = "Still";
    c.length = 1;
    c.curves.push_back({target, Channel::Position, Curve({{0, position}})});
    c.curves.push_back({target, Channel::Rotation, Curve({{0, glm::vec3(0, yaw, 0)}})});
    return c;
}

struct Blend {
    Pose pose{std::vector<std::string>{"", "Body", "Body/Head"}};
    std::vector<Clip> clips;
    std::vector<ClipBinding> bindings;
    PoseBlender blender;

    void run(std::vector<std::pair<float, int>> weightsAndLayers) {
        std::vector<BlendInput> in;
        bindings.clear();
        for (const auto& c : clips) bindings.push_back(bindClip(c, pose));
        for (std::size_t i = 0; i < clips.size(); ++i) {
            in.push_back({&clips[i], &bindings[i], 0.0f, weightsAndLayers[i].first, weightsAndLayers[i].second});
        }
        blender.blend(in, pose);
    }
};

TEST(AnimBlend, WeightedPositionsAndShortWayRotations) {
    Blend b;
    b.clips = {still("Body", {0, 0, 0}, 0), still("Body", {4, 8, 0}, 90)};
    b.run({{0.25f, 0}, {0.75f, 0}});
    expectVec(b.pose[1].position, {3, 6, 0});
    // Normalised weighted sum of the two rotations.
    glm::quat q0 = eulerDegreesToQuat({0, 0, 0}), q1 = eulerDegreesToQuat({0, 90, 0});
    expectRotation(b.pose[1].rotation, glm::normalize(q0 * 0.25f + q1 * 0.75f));
    EXPECT_EQ(b.pose[1].driven, channelBit(Channel::Position) | channelBit(Channel::Rotation));
    EXPECT_EQ(b.pose[0].driven, 0);
    EXPECT_EQ(b.pose[2].driven, 0);
}

TEST(AnimBlend, OppositeSignQuaternionsOfOneRotationDoNotCancel) {
    // Yaw 360 is the same rotation as yaw 0 but its quaternion is the negated identity; a blend
    // without the hemisphere fix would sum to zero.
    Blend b;
    b.clips = {still("Body", {0, 0, 0}, 0), still("Body", {0, 0, 0}, 360)};
    b.run({{0.5f, 0}, {0.5f, 0}});
    expectRotation(b.pose[1].rotation, glm::identity<glm::quat>());
    EXPECT_NEAR(glm::length(b.pose[1].rotation), 1.0f, 1e-6f);
}

TEST(AnimBlend, WeightBelowOneBlendsWithTheCallersPose) {
    Blend b;
    b.pose[1].position = {10, 0, 0};
    b.pose[1].rotation = eulerDegreesToQuat({0, 90, 0});
    b.clips = {still("Body", {0, 0, 0}, 0)};
    b.run({{0.25f, 0}});
    expectVec(b.pose[1].position, {7.5f, 0, 0});
    expectRotation(b.pose[1].rotation, glm::normalize(eulerDegreesToQuat({0, 90, 0}) * 0.75f +
                                                      glm::identity<glm::quat>() * 0.25f));
}

TEST(AnimBlend, WeightsAboveOneInALayerAreNormalised) {
    Blend b;
    b.clips = {still("Body", {0, 0, 0}, 0), still("Body", {6, 0, 0}, 0)};
    b.run({{1.0f, 0}, {2.0f, 0}});
    expectVec(b.pose[1].position, {4, 0, 0});
}

TEST(AnimBlend, HigherLayersTakeTheirWeightFirst) {
    Blend b;
    b.clips = {still("Body", {0, 0, 0}, 0), still("Body/Head", {0, 0, 0}, 0), still("Body", {8, 0, 0}, 0),
               still("Body/Head", {0, 4, 0}, 0)};
    // Base layer drives Body and Head at the origin; layer 1 at half weight moves Body; layer 2 at
    // full weight moves Head.
    b.run({{1.0f, 0}, {1.0f, 0}, {0.5f, 1}, {1.0f, 2}});
    expectVec(b.pose[1].position, {4, 0, 0});
    expectVec(b.pose[2].position, {0, 4, 0});
}

TEST(AnimBlend, OneClipAloneAtFullWeightHoldsWhereThePlayersWrapModePutsIt) {
    // The caller maps playback time with the wrap mode of what plays the clip, which may differ from
    // the clip's own; the clip alone at full weight (sampled straight in) and the same clip mixed
    // with itself at half weights must land on that time, never on the clip's own wrap of it. The
    // clip is one second of x from 0 to 1, so x is the local time.
    struct Case {
        WrapMode player;
        double time;
        float x;
    };
    const Case cases[] = {
        {WrapMode::Once, 1.0, 1.0f},     {WrapMode::Once, 1.25, 1.0f},     {WrapMode::Once, 3.0, 1.0f},
        {WrapMode::Clamp, 1.0, 1.0f},    {WrapMode::Clamp, 1.25, 1.0f},    {WrapMode::Clamp, 3.0, 1.0f},
        {WrapMode::Loop, 1.0, 0.0f},     {WrapMode::Loop, 1.25, 0.25f},    {WrapMode::Loop, 0.75, 0.75f},
        {WrapMode::PingPong, 1.0, 1.0f}, {WrapMode::PingPong, 1.25, 0.75f}, {WrapMode::PingPong, 2.0, 0.0f},
    };
    for (WrapMode own : {WrapMode::Once, WrapMode::Loop, WrapMode::PingPong, WrapMode::Clamp}) {
        const Clip clip = test::oneCurveClip("Line", 1.0f, own, "Body", Channel::Position, test::line({{0, 0}, {1, 1}}));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(wrapModeName(c.player)) + " over " + std::string(wrapModeName(own)) +
                         " at " + std::to_string(c.time));
            const float local = wrapTime(c.time, clip.length, c.player).local;
            for (bool mixed : {false, true}) {
                SCOPED_TRACE(mixed ? "mixed" : "alone");
                Pose pose{std::vector<std::string>{"", "Body"}};
                const ClipBinding binding = bindClip(clip, pose);
                std::vector<BlendInput> in{{&clip, &binding, local, mixed ? 0.5f : 1.0f, 0}};
                if (mixed) in.push_back(in.front());
                PoseBlender blender;
                blender.blend(in, pose);
                expectVec(pose[1].position, {c.x, 0, 0});
            }
        }
    }
}

}  // namespace
}  // namespace cr::anim
