// The race position: the ranking as plain maths (a table of known placings: ties, a rival on the
// last checkpoint, finishers), places as the display writes them, progress along a route, and the
// live place in the small fixture race with the animals put where the placings are known.
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "race/ai_waypoint_system.h"
#include "race/game_controller.h"
#include "race/player_animator.h"
#include "race/race_position.h"
#include "race/race_ranking.h"
#include "race_fixture.h"

#include <gtest/gtest.h>

using namespace cr;
using race::RaceProgress;
using racetest::RaceWorld;

namespace {

TEST(RaceRanking, PlacesFromCheckpointsThenDistanceThenFinishingOrder) {
    struct Case {
        const char* what;
        std::vector<RaceProgress> racers;
        std::vector<int> places;
    };
    const std::vector<Case> cases = {
        {"one racer", {{0, 100, -1}}, {1}},
        {"more checkpoints is ahead, however far to the next", {{1, 5, -1}, {2, 290, -1}, {0, 1, -1}}, {2, 1, 3}},
        {"same checkpoints: nearer the next is ahead", {{2, 40, -1}, {2, 12.5f, -1}, {2, 90, -1}}, {2, 1, 3}},
        {"a tie shares the place and skips the next", {{1, 20, -1}, {1, 20, -1}, {1, 30, -1}, {0, 5, -1}}, {1, 1, 3, 4}},
        {"a rival on the last checkpoint is behind a finisher", {{3, 0.5f, -1}, {4, 0, 0}}, {2, 1}},
        {"finishers in the order they crossed, before everyone racing", {{4, 0, 1}, {3, 2, -1}, {4, 0, 0}, {4, 0, 2}}, {2, 4, 1, 3}},
        {"a racer at the start is last", {{0, 300, -1}, {0, 299, -1}}, {2, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(race::racePlaces(c.racers), c.places) << c.what;
}

TEST(RaceRanking, OrdinalsAndThePlaceText) {
    const std::vector<std::pair<int, const char*>> cases = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},  {8, "8th"},
                                                            {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"}, {22, "22nd"},
                                                            {101, "101st"}, {111, "111th"}};
    for (auto [n, text] : cases) EXPECT_EQ(race::ordinal(n), text) << n;
    EXPECT_EQ(race::placeText(3, 8), "3rd / 8");
}

TEST(RaceRanking, DistanceAlongARouteIsTheFootOnTheNearestSegments) {
    // An L: 10 units along +z, then 10 along +x; heights do not count.
    const std::vector<Vec3> route = {{0, 0, 0}, {0, 1, 10}, {10, 0, 10}};
    const std::vector<float> arc = race::routeArcLengths(route);
    ASSERT_EQ(arc.size(), 3u);
    EXPECT_FLOAT_EQ(arc[1], 10);
    EXPECT_FLOAT_EQ(arc[2], 20);
    EXPECT_NEAR(race::distanceAlongRoute(route, arc, 0, {1, 0, 4}), 4, 1e-4);
    EXPECT_NEAR(race::distanceAlongRoute(route, arc, 1, {6, 0, 11}), 16, 1e-4) << "beside the second leg";
    EXPECT_NEAR(race::distanceAlongRoute(route, arc, 0, {0, 0, -5}), 0, 1e-4) << "behind the start counts as the start";
    EXPECT_NEAR(race::distanceAlongRoute(route, arc, 2, {15, 0, 10}), 20, 1e-4) << "past the end counts as the end";
    EXPECT_EQ(race::distanceAlongRoute({}, {}, 0, {1, 2, 3}), 0);
}

// The fixture race runs from z = 370 toward -z through its checkpoints at z = 360, 352, 344 and 336;
// the wolf is the player and the fox the rival.
struct Placing {
    const char* what;
    float wolfZ;
    int wolfCheckpoints;
    float foxZ;
    bool foxFinished;
    int place;
};

TEST(RacePosition, TheLivePlaceInTheFixtureRace) {
    const std::vector<Placing> cases = {
        {"level at the start: a shared first", 370, 0, 370, false, 1},
        {"the fox nearer the first checkpoint", 366, 0, 362, false, 2},
        {"the wolf through a checkpoint the fox has not reached", 358, 1, 361, false, 1},
        {"the fox through two, the wolf through one", 354, 1, 350, false, 2},
        {"the fox finished, the wolf on its last leg", 338, 3, 345, true, 2},
    };
    for (const Placing& c : cases) {
        SCOPED_TRACE(c.what);
        RaceWorld r;
        SceneObject& holder = r.world().createObject("Standing");
        auto& pos = holder.addComponent<race::RacePosition>();
        for (float z = 375; z >= 325; z -= 5) pos.route.push_back({0, 0.5f, z});
        for (const char* t : {"T0", "T1", "T2", "T3"}) pos.checkpoints.emplace_back(&r.at(t));
        SceneObject& label = r.world().createObject("PlaceText");
        auto& text = label.addComponent<ui::Text>();
        pos.place_Text = &text;
        r.frames(2);
        // Moved a step at a time, as running animals move, so the route is followed.
        for (int step = 1; step <= 16; ++step) {
            const float k = static_cast<float>(step) / 16;
            for (auto [name, z] : {std::pair{"Wolf", c.wolfZ}, std::pair{"Fox", c.foxZ}}) {
                SceneObject& a = *race::GameController::ins->Animals.at(name[0] == 'W' ? 0 : 1);
                Vec3 p = a.transform().position();
                p.z = 370 + (z - 370) * k;
                a.transform().setPosition(p);
            }
            r.frames(1);
        }
        race::GameController::ins->Animals.at(0)->require<race::PlayerAnimatorC>().checkPointNum = c.wolfCheckpoints;
        race::GameController::ins->Animals.at(1)->require<race::AIWaypointSystem>().raceComplete = c.foxFinished;
        r.frames(1);
        EXPECT_EQ(pos.place, c.place);
        EXPECT_EQ(text.text, race::placeText(c.place, 2));
    }
}

}  // namespace
