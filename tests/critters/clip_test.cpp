/*
 * Checks the generated idle, run and jump clips of each animal in the expected roster against that
 * animal's generated model. Some tests read the clip data directly: names, lengths, curve targets
 * and end values. The others pose the model at sampled times with posePartsAt and measure the
 * result, either as joint angles and positions through poseOf and angleBetween or as the bounds of
 * the whole model. They work on files that the generator has already written, so those must exist
 * before the tests run. The limits are shared by the whole roster rather than set per animal.
 */
#include "tests/critters/roster_table.h"
#include "tools/critters/critter_parts.h"
#include "tools/critters/viewer/clip_posing.h"
#include "tools/critters/viewer/model_bounds.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <set>
#include <utility>

namespace cr::critters {
namespace {

using test::expectedRoster;
using test::loadGeneratedClip;
using test::loadGeneratedModel;

// Idle must stay first: the channel comparison below takes its set as the reference for the other
// two.
const std::string kKinds[] = {"idle", "run", "jump"};

// Degrees between two rotations.
float angleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, hence abs. Rounding can push the dot
    // product just above 1, where acos gives NaN, hence min. A dot of 0.9659 gives acos 15
    // degrees, doubled to 30.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

// The poses must be in the order of the model's parts, and the path must name one of them, because
// the index is used unchecked. The result refers into the given vector and lives no longer than it
// does.
const PartPose& poseOf(const ModelDesc& m, const std::vector<PartPose>& poses, const std::string& path) {
    return poses[static_cast<std::size_t>(m.findPart(path))];
}

TEST(CritterClips, EveryClipParsesWithItsNameWrapAndLength) {
    struct Expect {
        std::string kind;
        anim::WrapMode wrap;
        float minLength, maxLength;
    };
    // Lengths are in seconds, both limits included. Only the jump plays once; the other two loop.
    const Expect expects[] = {{"idle", anim::WrapMode::Loop, 1.5f, 6.0f},
                              {"run", anim::WrapMode::Loop, 0.4f, 0.6f},
                              {"jump", anim::WrapMode::Once, 0.8f, 1.0f}};
    for (const auto& a : expectedRoster()) {
        for (const Expect& e : expects) {
            SCOPED_TRACE(std::string(a.id) + "_" + e.kind);
            const auto path = test::generatedPath("clips/" + std::string(a.id) + "_" + e.kind + ".json");
            const auto clip = anim::parseClip(test::readText(path), path.string());
            // The lines below dereference the clip, so a parse error has to stop here. ASSERT
            // leaves the whole test, so the animals after this one are not tried.
            ASSERT_TRUE(clip.ok()) << clip.error();
            EXPECT_EQ(clip->name, std::string(a.id) + "_" + e.kind);
            EXPECT_EQ(clip->wrap, e.wrap);
            EXPECT_GE(clip->length, e.minLength);
            EXPECT_LE(clip->length, e.maxLength);
            EXPECT_FALSE(clip->curves.empty());
        }
    }
}

TEST(CritterClips, ClipsMoveOnlyPartsTheirAnimalHas) {
    for (const auto& a : expectedRoster()) {
        const ModelDesc m = loadGeneratedModel(a.id);
        for (const std::string& kind : kKinds) {
            const anim::Clip clip = loadGeneratedClip(a.id, kind);
            // The message is built only when the expectation fails, so front() is reached only
            // with a non-empty list.
            EXPECT_TRUE(unknownTargets(m, clip).empty()) << clip.name << " moves " << unknownTargets(m, clip).front();
        }
    }
}

TEST(CritterClips, AllThreeClipsDriveTheSameChannels) {
    // So a cross-fade between any two never leaves a joint where the previous clip put it.
    for (const auto& a : expectedRoster()) {
        // Pairs of target and channel. Being sets, they ignore the order of the curves in the
        // file.
        std::set<std::pair<std::string, int>> first;
        for (const std::string& kind : kKinds) {
            std::set<std::pair<std::string, int>> driven;
            for (const auto& c : loadGeneratedClip(a.id, kind).curves) driven.insert({c.target, int(c.channel)});
            if (kind == "idle") first = driven;
            EXPECT_EQ(driven, first) << a.id << "_" << kind;
        }
        // Looking in the idle's set is enough, as the other two were just compared with it.
        // Without this, three clips that all left out the legs would pass.
        for (const std::string& leg : parts::kLegs)
            EXPECT_TRUE(first.count({leg, int(anim::Channel::Rotation)})) << leg;
    }
}

TEST(CritterClips, LoopsEndWhereTheyStart) {
    for (const auto& a : expectedRoster()) {
        // The jump is left out because it does not loop; its ends are compared with the rest pose
        // further down.
        for (const std::string kind : {"idle", "run"}) {
            const anim::Clip clip = loadGeneratedClip(a.id, kind);
            for (const auto& c : clip.curves) {
                // Compares raw curve values, not poses: a rotation running from 0 to 360 degrees
                // would fail although it ends in the same pose.
                const glm::vec3 d = c.curve.evaluate(clip.length) - c.curve.evaluate(0);
                EXPECT_LT(glm::length(d), 1e-4f) << clip.name << " " << c.target;
            }
        }
    }
}

TEST(CritterClips, TheRunSwingsEveryLegAndBobsTheBody) {
    for (const auto& a : expectedRoster()) {
        SCOPED_TRACE(a.id);
        const ModelDesc m = loadGeneratedModel(a.id);
        const anim::Clip run = loadGeneratedClip(a.id, "run");
        // Half a cycle apart, so a leg that swung twice per cycle would be back in the same pose
        // and fail.
        const auto early = posePartsAt(m, run, 0.0), later = posePartsAt(m, run, run.length * 0.5);
        for (const std::string& leg : parts::kLegs) {
            EXPECT_GT(angleBetween(poseOf(m, early, leg).rotation, poseOf(m, later, leg).rotation), 30.0f) << leg;
        }
        // Starting values beyond any real height, so the first sample replaces both.
        float low = 1e9f, high = -1e9f;
        for (int i = 0; i < 16; ++i) {
            const float y = poseOf(m, posePartsAt(m, run, run.length * i / 16.0), parts::kBody).position.y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        EXPECT_GT(high - low, 0.02f);
    }
}

TEST(CritterClips, FeetNeverSinkIntoTheGround) {
    for (const auto& a : expectedRoster()) {
        const ModelDesc m = loadGeneratedModel(a.id);
        // Built once per model and reused for each pose. The bounds cover the whole model, so a
        // belly or tail below the ground fails here as well as a foot.
        const ModelMeasure measure(m);
        for (const std::string& kind : kKinds) {
            const anim::Clip clip = loadGeneratedClip(a.id, kind);
            for (int i = 0; i < 24; ++i) {
                const double t = clip.length * i / 24.0;
                EXPECT_GT(measure.bounds(posePartsAt(m, clip, t)).min.y, -0.01f) << clip.name << " at " << t << " s";
            }
        }
    }
}

TEST(CritterClips, IdleBreathesAndMovesHeadAndTail) {
    for (const auto& a : expectedRoster()) {
        SCOPED_TRACE(a.id);
        const ModelDesc m = loadGeneratedModel(a.id);
        const anim::Clip idle = loadGeneratedClip(a.id, "idle");
        // Movement is measured from the idle's own first frame, not from the model's rest pose.
        // The loop starts at 1 because sample 0 would be compared with itself.
        const auto rest = posePartsAt(m, idle, 0.0);
        bool bob = false, head = false, tail = false;
        for (int i = 1; i < 32; ++i) {
            const auto p = posePartsAt(m, idle, idle.length * i / 32.0);
            // Each flag stays set once a sample passes its limit, so body, head and tail may move
            // at different times.
            bob = bob ||
                  std::abs(poseOf(m, p, parts::kBody).position.y - poseOf(m, rest, parts::kBody).position.y) > 0.008f;
            head = head ||
                   angleBetween(poseOf(m, p, parts::kHead).rotation, poseOf(m, rest, parts::kHead).rotation) > 3.0f;
            tail = tail ||
                   angleBetween(poseOf(m, p, parts::kTail).rotation, poseOf(m, rest, parts::kTail).rotation) > 3.0f;
        }
        EXPECT_TRUE(bob);
        EXPECT_TRUE(head);
        EXPECT_TRUE(tail);
        // The legs stand still.
        for (const std::string& leg : parts::kLegs)
            EXPECT_LT(angleBetween(poseOf(m, rest, leg).rotation, glm::identity<glm::quat>()), 1e-3f);
    }
}

TEST(CritterClips, TheJumpTucksTheLegsTipsTheBodyAndLandsAtRest) {
    for (const auto& a : expectedRoster()) {
        SCOPED_TRACE(a.id);
        const ModelDesc m = loadGeneratedModel(a.id);
        const anim::Clip jump = loadGeneratedClip(a.id, "jump");
        const auto rest = restPoses(m);
        float tip = 0, fold = 0, foldEarly = 0;
        // Runs to 45 inclusive so that the last sample is the clip's end. With a 0.9 s jump the
        // steps are 0.02 s, and samples 0 to 13 fall in the first 30 %.
        for (int i = 0; i <= 45; ++i) {
            const double t = jump.length * i / 45.0;
            const auto p = posePartsAt(m, jump, t);
            tip = std::max(tip, angleBetween(poseOf(m, p, parts::kBody).rotation, glm::identity<glm::quat>()));
            // The least folded of the four knees at this moment. Taking the maximum of it over
            // time demands that all four are folded together: knees at 60, 50, 48 and 10 degrees
            // count as 10.
            float least = 1e9f;
            for (std::size_t leg = 0; leg < 4; ++leg)
                least =
                    std::min(least, angleBetween(poseOf(m, p, parts::knee(leg)).rotation, glm::identity<glm::quat>()));
            fold = std::max(fold, least);
            // A rival plays the jump at 0.3 of its speed for the clip's length: it only ever shows
            // the first 30 %, which must already show the tuck.
            if (t <= jump.length * 0.3) foldEarly = std::max(foldEarly, least);
        }
        EXPECT_GT(tip, 10.0f);
        EXPECT_GT(fold, 45.0f) << "every knee folds at the height of the jump";
        EXPECT_GT(foldEarly, 20.0f);
        for (double t : {0.0, static_cast<double>(jump.length)}) {
            const auto p = posePartsAt(m, jump, t);
            for (std::size_t i = 0; i < p.size(); ++i) {
                EXPECT_LT(glm::length(p[i].position - rest[i].position), 1e-3f) << m.parts[i].path << " at " << t;
                EXPECT_LT(angleBetween(p[i].rotation, rest[i].rotation), 0.05f) << m.parts[i].path << " at " << t;
            }
        }
        // Time just past the end must still give a pose for each part.
        EXPECT_TRUE(posePartsAt(m, jump, jump.length + 0.1).size() == rest.size());
    }
}

}  // namespace
}  // namespace cr::critters
