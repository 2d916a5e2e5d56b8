// The frogs of the pond as the model tool makes them: files, clips that fit the model and each
// other, feet on the ground, root motion only where the frog walks by it, the tongue's event, the
// animator controller the frog bodies rely on, and description errors at their line.
#include "engine/anim/controller_file.h"
#include "tests/critters/roster_table.h"
#include "tools/critters/frog_clips.h"
#include "tools/critters/frog_file.h"
#include "tools/critters/frog_model.h"
#include "tools/critters/generate.h"
#include "tools/critters/viewer/clip_posing.h"
#include "tools/critters/viewer/model_bounds.h"
#include "engine/render/part_pose.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

namespace cr::critters {
namespace {

// The way of moving is this test's own expectation and is not read from the description, so
// changing it there makes the root motion check fail.
struct PondFrog {
    const char* id;
    FrogMoves moves;
};
// The bullfrog must stay first, because the generator test looks for its files at the front of the
// list.
const PondFrog kFrogs[] = {{"bullfrog", FrogMoves::RootMotion}, {"pond_frog", FrogMoves::RootMotion}, {"tree_frog", FrogMoves::Physics}};

// Reads the source description from the asset folder, whereas loadGeneratedModel and
// loadGeneratedClip read what the build made from it.
FrogDesc loadFrog(const std::string& id) {
    return loadFrogDesc((std::filesystem::path(CR_ASSET_DIR) / "frogs" / (id + ".json")).string());
}

std::vector<FrogDesc> allFrogs() {
    std::vector<FrogDesc> out;
    for (const PondFrog& f : kFrogs) out.push_back(loadFrog(f.id));
    return out;
}

TEST(FrogGenerator, WritesAModelNineClipsAndAnAnimatorPerFrogAsTheBuildDid) {
    const auto files = generateFrogFiles(allFrogs());
    // Eleven files per frog, 33 in all: the model at 0, the nine clips at 1 to 9 and the animator
    // at 10. The next frog starts at 11.
    ASSERT_EQ(files.size(), 3u * 11u);
    EXPECT_EQ(files[0].path, "models/bullfrog.json");
    EXPECT_EQ(files[1].path, "clips/bullfrog_idle.json");
    EXPECT_EQ(files[10].path, "animators/bullfrog.json");
    const auto again = generateFrogFiles(allFrogs());
    for (std::size_t i = 0; i < files.size(); ++i) {
        // EXPECT_TRUE on the comparison instead of EXPECT_EQ, so a failure prints the path and not
        // two whole files.
        EXPECT_TRUE(files[i].text == again[i].text) << files[i].path << " differs between two runs";
        const auto path = test::generatedPath(files[i].path);
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        // Also fails when the generator or a description has changed but the build's files have
        // not been made again.
        EXPECT_TRUE(test::readText(path) == files[i].text) << path << " is not what the generator makes now";
    }
}

TEST(FrogClips, FitTheModelDriveTheSameLimbsAndCarryRootMotionOnlyForRootMotionFrogs) {
    for (const PondFrog& f : kFrogs) {
        const ModelDesc m = test::loadGeneratedModel(f.id);
        // Taken from the frog's first clip and then required of the others, so no clip needs its
        // own list.
        std::set<std::pair<std::string, int>> limbs;
        for (const std::string& kind : kFrogClipKinds) {
            SCOPED_TRACE(std::string(f.id) + "_" + kind);
            const anim::Clip clip = test::loadGeneratedClip(f.id, kind);
            EXPECT_EQ(clip.name, frogClipName(kind));
            // Root motion curves have an empty target, which names no part of the model. That is
            // why a single "" is accepted as unknown, and nothing else.
            EXPECT_TRUE(unknownTargets(m, clip).empty() || unknownTargets(m, clip) == std::vector<std::string>{""});
            std::set<std::pair<std::string, int>> driven;
            bool root = false;
            // Root curves are kept out of the set; otherwise a hop with root motion could never
            // match an idle without it.
            for (const auto& c : clip.curves) {
                if (c.target.empty()) root = true;
                else driven.insert({c.target, int(c.channel)});
            }
            // rfind with position 0 tests for a prefix, so both turn_left and turn_right count as
            // walking. For the tree frog the result below is still false, since physics moves it:
            // even its hop must carry no root curve.
            const bool walks = kind == "hop" || kind.rfind("turn", 0) == 0;
            EXPECT_EQ(root, walks && f.moves == FrogMoves::RootMotion);
            if (limbs.empty()) limbs = driven;
            EXPECT_EQ(driven, limbs) << "every clip drives the same limbs, so no cross-fade leaves one behind";
        }
        // The clips could agree with each other and still leave out a limb, so a leg and the
        // tongue are looked for by name.
        EXPECT_TRUE(limbs.count({frog::kLegs[0], int(anim::Channel::Rotation)}));
        EXPECT_TRUE(limbs.count({frog::kTongue, int(anim::Channel::Scale)}));
    }
}

TEST(FrogClips, FeetRestOnTheGroundAndNeverSinkIntoItOnTheGround) {
    for (const PondFrog& f : kFrogs) {
        const ModelDesc m = test::loadGeneratedModel(f.id);
        const ModelMeasure measure(m);
        // Two-sided, unlike the check in the loop: at rest the lowest point may neither sink nor
        // float by more than 0.02.
        EXPECT_NEAR(measure.bounds(restPoses(m)).min.y, 0, 0.02f) << f.id << " sits on its feet";
        for (const std::string& kind : kFrogClipKinds) {
            // A jump and a fall play in the air, a swim sinks the body into the water on purpose.
            if (kind == "jump" || kind == "fall" || kind == "swim") continue;
            const anim::Clip clip = test::loadGeneratedClip(f.id, kind);
            // 25 samples, including both ends. The lowest point of the whole model counts, not
            // just the feet.
            for (int i = 0; i <= 24; ++i) {
                const double t = clip.length * i / 24.0;
                EXPECT_GT(measure.bounds(posePartsAt(m, clip, t)).min.y, -0.04f) << clip.name << " at " << t << " s";
            }
        }
    }
}

TEST(FrogClips, AHopCarriesTheFrogItsDistanceAndATurnItsAngle) {
    const FrogDesc d = loadFrog("pond_frog");
    const anim::Clip hop = test::loadGeneratedClip("pond_frog", "hop");
    // The empty target asks for the root's curve. A negative index means there is none, so the
    // ASSERT must come before the index is used.
    const int pos = hop.findCurve("", anim::Channel::Position);
    ASSERT_GE(pos, 0);
    EXPECT_NEAR(hop.curves[pos].curve.evaluate(0).z, 0, 1e-4);
    // The expected distance comes from the description the clip was made from, so tuning the hop
    // there needs no change here once the files are made again.
    EXPECT_NEAR(hop.curves[pos].curve.evaluate(hop.length).z, d.hop.distance, 1e-3);
    for (const char* kind : {"turn_right", "turn_left"}) {
        const anim::Clip turn = test::loadGeneratedClip("pond_frog", kind);
        const int rot = turn.findCurve("", anim::Channel::Rotation);
        ASSERT_GE(rot, 0);
        // Positive yaw turns to the right, so a left turn ends at minus the described angle.
        const float sign = std::string(kind) == "turn_right" ? 1.0f : -1.0f;
        EXPECT_NEAR(turn.curves[rot].curve.evaluate(turn.length).y, sign * d.turn.degrees, 1e-3) << kind;
    }
}

TEST(FrogClips, TheTongueIsHiddenAtRestAndCallsTongueOutAtFullReach) {
    const anim::Clip eat = test::loadGeneratedClip("pond_frog", "eat");
    // Exactly one event, checked before events[0] is read below.
    ASSERT_EQ(eat.events.size(), 1u);
    EXPECT_EQ(eat.events[0].operation, "TongueOut");
    const int tongue = eat.findCurve(frog::kTongue, anim::Channel::Scale);
    ASSERT_GE(tongue, 0);
    EXPECT_NEAR(eat.curves[tongue].curve.evaluate(0).z, frog::kTongueRest, 1e-4);
    // Samples the tongue at the event's own time, so shifting either the event or the stretch
    // without the other fails. A scale of 1 is the full length, and up to 0.05 off is accepted.
    EXPECT_NEAR(eat.curves[tongue].curve.evaluate(eat.events[0].time).z, 1, 0.05);
    EXPECT_NEAR(eat.curves[tongue].curve.evaluate(eat.length).z, frog::kTongueRest, 1e-3);
}

TEST(FrogAnimator, HasTheBodiesParametersAndAFallStatePlayingTheClipNamedFall) {
    for (const PondFrog& f : kFrogs) {
        const auto def = anim::loadControllerFile(test::generatedPath(frogAnimatorPath(f.id)).string());
        ASSERT_TRUE(def.ok()) << def.error();
        struct Param { const char* name; anim::ParamType type; };
        for (const Param& p : {Param{"Forward", anim::ParamType::Float}, Param{"Turn", anim::ParamType::Float},
                               Param{"Jump", anim::ParamType::Trigger}, Param{"IsGrounded", anim::ParamType::Bool},
                               Param{"Eat", anim::ParamType::Trigger}, Param{"Swim", anim::ParamType::Trigger}}) {
            const int i = def->findParameter(p.name);
            // Stops before a negative index could reach the parameter list.
            ASSERT_GE(i, 0) << p.name;
            EXPECT_EQ(def->parameters[i].type, p.type) << p.name;
        }
        // Stays false if the first layer has no state called Fall, so a missing state fails just
        // like one with the wrong clip. The path holds the frog's id, so playing another frog's
        // fall fails too.
        bool fall = false;
        for (const auto& s : def->layers[0].states)
            if (s.name == "Fall") fall = s.clip == frogClipPath(f.id, "fall");
        EXPECT_TRUE(fall) << f.id;
    }
}

TEST(FrogFile, MistakesAreRefusedAtTheirLineAndColumn) {
    struct Case { const char* text; const char* message; };
    // Messages may be fragments: the bad "moves" value is checked by position only, the last two
    // by wording only. In the last case the body is 1 high, so a sitHeight of 0.2 is below the
    // required 0.5.
    const Case cases[] = {
        {R"({"displayName": "F", "colour": {}})", "file.json:1:22: unknown field \"colour\""},
        {R"({"displayName": "F", "moves": "walk"})", "file.json:1:31:"},
        {R"({"displayName": "F", "body": [0.9, 0, 0.8]})", "file.json:1:30: \"body\" must be three sizes from 0.1 to 3"},
        {R"({"displayName": "F", "clips": {"hop": {"period": 0}}})", "file.json:1:50: \"period\" must be from 0.2 to 3"},
        {R"({"body": [1, 1, 1]})", "missing \"displayName\""},
        {R"({"displayName": "F", "sitHeight": 0.2, "body": [1, 1, 1]})", "\"sitHeight\" must be at least half the body's height"},
    };
    for (const Case& c : cases) {
        try {
            readFrogDesc(JsonDoc::parse(c.text, "file.json"), "frog");
            // Reached only when nothing was thrown, so an accepted mistake cannot pass unnoticed.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The text has none of the mistakes listed above, which leaves the upper-case letter in the id
    // as the cause.
    EXPECT_THROW(readFrogDesc(JsonDoc::parse(R"({"displayName": "F"})", "Frog.json"), "Frog"), FileError) << "ids name files";
}

}  // namespace
}  // namespace cr::critters
