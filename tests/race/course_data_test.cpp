// The shipped course data makes a race the behaviours can run, and the checks catch data that
// would not.
#include "course_test_data.h"
#include "tools/course/validate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace cr::course;
using coursetest::shippedModel;
using coursetest::shippedData;

namespace {

// Matches on a fragment, so a case pins only the telling part of a sentence and other problems may
// stand beside it. An empty list gives false.
bool mentions(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

// An empty list gives an empty string, so comparing the result with "" proves there are no
// problems and prints every one of them when there are.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& p : v) s += p + "\n";
    return s;
}

TEST(CourseData, TheShippedCourseHasNoProblems) {
    const CourseModel& m = shippedModel();
    EXPECT_EQ(joined(checkData(shippedData())), "");
    EXPECT_EQ(joined(checkCourse(shippedData(), *m.line, m.layout, m.lines)), "");
}

TEST(CourseData, FourCheckpointsInPathOrderEndingOnTheFinishLine) {
    const CourseModel& m = shippedModel();
    ASSERT_EQ(m.layout.checkpoints.size(), 4u);
    // Starting from 0 with a strict comparison makes the first checkpoint lie past the start, and
    // two checkpoints at the same distance fail.
    float last = 0;
    for (const Gate& g : m.layout.checkpoints) {
        EXPECT_GT(g.s, last);
        last = g.s;
    }
    EXPECT_FLOAT_EQ(m.layout.checkpoints.back().s, m.line->finishS());
    // Each checkpoint really is on the path, further along it than the one before.
    for (std::size_t i = 0; i < 4; ++i) {
        const Gate& g = m.layout.checkpoints[i];
        // The path is flat, so the gate's x and z go in and its height is left out. The distance
        // shows the gate sits on the centre line; n.s shows its stored s belongs to that same
        // spot, within 0.6.
        const SmoothPath::Nearest n = m.line->centre().nearestAnywhere({g.position.x, g.position.z});
        EXPECT_LT(n.distance, 0.05f);
        EXPECT_NEAR(n.s, g.s, 0.6f);
    }
}

TEST(CourseData, EightStartPlacesOnTheStartLineWithTheWolfInTheMiddle) {
    const CourseModel& m = shippedModel();
    // ASSERT rather than EXPECT: the lines below index the places up to 7, so the test must stop
    // here if any are missing.
    ASSERT_EQ(m.layout.starts.size(), 8u);
    const float middleX = m.line->centre().at(0).x;
    for (const StartPlace& s : m.layout.starts) {
        EXPECT_FLOAT_EQ(s.position.z, 377.23f) << "start place " << s.index;
        EXPECT_FLOAT_EQ(s.yaw, 0);
    }
    EXPECT_EQ(m.layout.starts[0].index, 0);
    // The middle is the centre line's x at s = 0, where the path begins.
    EXPECT_FLOAT_EQ(m.layout.starts[0].position.x, middleX);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(shippedData().racers.animals[i].id, kRosterOrder[i]);
}

TEST(CourseData, RivalSpeedsAllDifferAndEveryLineRunsPastTheFinish) {
    const CourseModel& m = shippedModel();
    std::vector<float> speeds;
    for (const AnimalData& a : shippedData().racers.animals) speeds.push_back(a.speed);
    std::sort(speeds.begin(), speeds.end());
    // After sorting, equal speeds are neighbours, so finding no equal pair means all differ. The
    // comparison is exact: a tiny difference is enough to pass.
    EXPECT_EQ(std::adjacent_find(speeds.begin(), speeds.end()), speeds.end());
    ASSERT_EQ(m.lines.size(), 8u);
    for (const RacingLine& l : m.lines) {
        EXPECT_GT(l.s.back(), m.line->finishS());
        for (std::size_t k = 0; k < l.points.size(); ++k) {
            // Every waypoint lies on the dirt.
            const SmoothPath::Nearest n = m.line->centre().nearestAnywhere({l.points[k].x, l.points[k].z});
            // The path's width varies along it, so each waypoint is held to the half width at its
            // own nearest s.
            EXPECT_LE(n.distance, m.line->halfWidth(n.s)) << l.animal << " " << k;
        }
    }
}

TEST(CourseData, SlowZonesCoverTheFordAndTwoOfThemOverlap) {
    const CourseModel& m = shippedModel();
    ASSERT_TRUE(m.layout.fordS.has_value());
    const float ford = *m.layout.fordS;
    // Points into the shared model's own list, which outlives the test; the address is used below
    // to tell this zone from the others.
    const SlowZone* fordZone = nullptr;
    for (const SlowZone& z : m.layout.slowZones)
        if (z.kind == "ford") fordZone = &z;
    ASSERT_NE(fordZone, nullptr);
    EXPECT_LT(fordZone->s0, ford);
    EXPECT_GT(fordZone->s1, ford);
    int overlaps = 0;
    // Two stretches overlap when each starts before the other ends. With a ford at 100 to 110, mud
    // from 108 to 120 counts, while mud starting at exactly 110 only touches and does not.
    for (const SlowZone& z : m.layout.slowZones)
        if (&z != fordZone && z.s0 < fordZone->s1 && fordZone->s0 < z.s1) ++overlaps;
    EXPECT_EQ(overlaps, 1) << "the mud after the ford overlaps it";
    // The crossing is shallow water: the path's bed is below the surface there, but not by much.
    const float bed = m.terrain->pathHeight(ford);
    EXPECT_LT(bed, shippedData().terrain.waterLevel);
    EXPECT_GT(bed, shippedData().terrain.waterLevel - 0.5f);
}

TEST(CourseData, BetweenFortyAndSixtyCoinsAllOnTheRace) {
    const CourseModel& m = shippedModel();
    // Both limits are inclusive: 40 and 60 coins pass.
    EXPECT_GE(m.layout.coins.size(), 40u);
    EXPECT_LE(m.layout.coins.size(), 60u);
    for (const CoinPlace& c : m.layout.coins) {
        // Strict at both ends: a coin exactly on the start or the finish fails.
        EXPECT_GT(c.s, 0);
        EXPECT_LT(c.s, m.line->finishS());
    }
}

// Mistakes in the data and the sentence that names each one.
TEST(CourseData, TheChecksNameWhatIsWrong) {
    // One mistake: spoil makes it in the data, and problem is a fragment of the sentence checkData
    // must answer with.
    struct Case {
        const char* what;
        std::function<void(CourseData&)> spoil;
        const char* problem;
    };
    // The first case moves the start depth and the path's first point together, so they still
    // agree and only the fixed 377.23 is broken; the second moves the point alone. The
    // three-checkpoint case drops the first one, which keeps the finish last.
    const Case cases[] = {
        {"start line moved", [](CourseData& s) { s.path.startDepth = 377; s.path.points[0].y = 377; }, "rivals line up at z = 377.23"},
        {"first point off the line", [](CourseData& s) { s.path.points[0].y = 380; }, "not on the start line"},
        {"checkpoints swapped", [](CourseData& s) { std::swap(s.path.checkpoints[1], s.path.checkpoints[2]); }, "does not come after checkpoint 2"},
        {"three checkpoints", [](CourseData& s) { s.path.checkpoints.erase(s.path.checkpoints.begin()); }, "four checkpoints"},
        {"finish not last", [](CourseData& s) { s.path.checkpoints.back() = 0.95f; }, "must be the finish line"},
        {"seven start places", [](CourseData& s) { s.path.start.slots.pop_back(); }, "needs 8 places"},
        {"shared start place", [](CourseData& s) { s.path.start.slots[3] = s.path.start.slots[2]; }, "share a start place"},
        {"wolf not in the middle", [](CourseData& s) { std::swap(s.path.start.slots[0], s.path.start.slots[1]); }, "slot 0"},
        {"roster order", [](CourseData& s) { std::swap(s.racers.animals[1], s.racers.animals[2]); }, "roster index 1 is fox"},
        {"equal speeds", [](CourseData& s) { s.racers.animals[3].speed = s.racers.animals[4].speed; }, "another animal's too"},
        {"free boost", [](CourseData& s) { s.racers.player.costStamina = 0; }, "no stamina"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so mistakes do not pile up and the shared shipped data stays
        // whole for the other tests.
        CourseData data = shippedData();
        c.spoil(data);
        const auto problems = checkData(data);
        EXPECT_TRUE(mentions(problems, c.problem)) << c.what << ":\n" << joined(problems);
    }
}

// Each block copies just the part it damages and passes the rest as shipped, so the problem it
// looks for comes from that one change.
TEST(CourseData, TheCourseChecksNameWhatIsWrong) {
    const CourseModel& m = shippedModel();
    const CourseData& data = shippedData();
    {
        Layout layout = m.layout;
        // Cuts the list to 30, below the minimum of 40; the expected sentence includes the count.
        layout.coins.resize(30);
        EXPECT_TRUE(mentions(checkCourse(data, *m.line, layout, m.lines), "has 30 coins"));
    }
    {
        Layout layout = m.layout;
        // The ford's zone stays, so what goes missing is the overlap and not the ford itself.
        std::erase_if(layout.slowZones, [](const SlowZone& z) { return z.kind == "mud"; });
        EXPECT_TRUE(mentions(checkCourse(data, *m.line, layout, m.lines), "no two slow zones overlap"));
    }
    {
        Layout layout = m.layout;
        layout.fordS.reset();
        EXPECT_TRUE(mentions(checkCourse(data, *m.line, layout, m.lines), "no shallow crossing"));
    }
    {
        std::vector<RacingLine> lines = m.lines;
        // Shortens only the distances, not the points: the fifth distance becomes the last one,
        // which falls short of the finish.
        lines[2].s.resize(5);
        EXPECT_TRUE(mentions(checkCourse(data, *m.line, m.layout, lines), "deer's waypoints do not run past the finish"));
    }
    {
        Layout layout = m.layout;
        // One unit along z takes this place off the line the other seven still share.
        layout.starts[4].position.z += 1;
        EXPECT_TRUE(mentions(checkCourse(data, *m.line, layout, m.lines), "start place 4 is off the start line"));
    }
}

}  // namespace
