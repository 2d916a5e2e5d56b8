// The pace estimates the tuning is chosen by: the player's stamina rules played frame by frame, the
// rivals' slow zones with their overlap rule.
#include "course_test_data.h"
#include "tools/course/pace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace cr::course;

namespace {

SlowZone zone(float s0, float s1) {
    SlowZone z;
    z.s0 = s0;
    z.s1 = s1;
    return z;
}

TEST(PlayerPace, WalkingOnlyIsDistanceOverWalkSpeedPlusTheStandingFrame) {
    PlayerTuning t{9, 16, 4.5f, 100, 0.4f};
    // Never boosting: the first frame moves at speed 0 (no stamina step has run yet), then 9/s.
    const PlayerPace p = playerPace(t, 90, 60, 1e9f);
    EXPECT_NEAR(p.seconds, 10 + 1.0f / 60, 1.0f / 60 + 1e-4f);
    EXPECT_FLOAT_EQ(p.boostShare, 0);
}

TEST(PlayerPace, BoostingFromFullLastsStaminaOverCostFrames) {
    PlayerTuning t{9, 16, 4.5f, 100, 0.5f};
    // 100 / 0.5 = 200 frames of boost at 16/s, then walking: 200 frames cover 3.33 s * 16.
    const float boostDistance = 200.0f / 60 * 16;
    const PlayerPace p = playerPace(t, boostDistance, 60, 100);
    // (give or take the standing first frame and the frame that finishes the distance)
    EXPECT_NEAR(p.seconds, 200.0f / 60, 3.0f / 60);
    EXPECT_NEAR(p.boostShare, 1, 0.01f);
    // Over a long run the boost share settles at boost / (boost + regain): 200 / (200 + 1000).
    EXPECT_NEAR(playerPace(t, 20000, 60, 100).boostShare, 200.0f / 1200, 0.01f);
}

TEST(SlowZones, LeavingOneOfTwoOverlappingZonesRestoresFullSpeed) {
    struct Case { std::vector<SlowZone> zones; float slow; };
    const Case cases[] = {
        {{zone(10, 20)}, 10},
        {{zone(10, 20), zone(30, 35)}, 15},
        {{zone(10, 20), zone(15, 30)}, 10},   // slowed at 10, full speed again at 20 though inside the second
        {{zone(15, 30), zone(10, 20)}, 10},   // the order in the list does not matter
        {{zone(10, 40), zone(15, 20)}, 10},   // a zone inside another: its exit at 20 ends the slowing
        {{zone(-5, 5)}, 5},                   // only the part of the race counts
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(slowLength(c.zones, 0, 100), c.slow);
}

TEST(CoursePace, TheShippedTuningGivesTheRaceItsShape) {
    const CourseModel& m = coursetest::shippedModel();
    const CourseData& data = coursetest::shippedData();
    const float distance = m.line->finishS();
    EXPECT_GE(distance, 1000);
    EXPECT_LE(distance, 1300);
    const float best = playerPace(data.racers.player, distance, 60, data.racers.player.totalStamina).seconds;
    EXPECT_GE(best, 100);
    EXPECT_LE(best, 140);
    const float walk = playerPace({data.racers.player.walkSpeed, data.racers.player.walkSpeed, 0,
                                   data.racers.player.totalStamina, data.racers.player.costStamina},
                                  distance, 60, 1e9f).seconds;
    // The fastest and the slowest rival at each difficulty level.
    ASSERT_EQ(data.racers.levels.size(), 3u);
    std::vector<float> fastest, slowest;
    for (const LevelData& level : data.racers.levels) {
        float f = 1e9f, w = 0;
        for (std::size_t i = 0; i < m.lines.size(); ++i) {
            const AnimalData& a = data.racers.animals[static_cast<std::size_t>(m.layout.starts[i].index)];
            const float t = rivalPace(m.lines[i], m.layout.starts[i].position, distance, a.speed * level.speedScale,
                                      data.racers.agent.acceleration, m.layout.slowZones).seconds;
            f = std::min(f, t);
            w = std::max(w, t);
        }
        fastest.push_back(f);
        slowest.push_back(w);
    }
    // Easy: a player who boosts whenever the gauge is full wins by a good way. Normal: the fastest
    // rival is within seconds of that player (the measured races are in docs/race-course.md) and a
    // player who never boosts is far behind. Hard: faster still. The clock outlasts every rival.
    EXPECT_GT(fastest[0], best * 1.03f);
    EXPECT_LT(std::fabs(fastest[1] - best), 10);
    EXPECT_GT(walk, fastest[1] + 10);
    EXPECT_LT(fastest[2], fastest[1]);
    EXPECT_GT(data.race.timeLimit, slowest[0]);
    EXPECT_GT(data.race.timeLimit, best * 1.5f);
}

}  // namespace
