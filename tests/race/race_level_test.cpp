// The rivals' difficulty levels: each rival takes its speed for the stored level when the race
// scene is created, before its first-run step makes that its full speed (the one it gets back on
// leaving a slow zone); the middle level when none is stored, the nearest one for a damaged value.
#include "race/ai_waypoint_system.h"
#include "race/register_race.h"
#include "race/rival_pace.h"
#include "tests/support/world_host.h"

#include "engine/assets/core_types.h"
#include "engine/nav/register_nav.h"
#include "engine/platform/settings_store.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace cr;

namespace {

// A rival on its own; its first-run step needs no race controller.
const char* kRival = R"({"objects": [
  {"name": "Rival", "components": [
    {"type": "NavAgent"},
    {"type": "AIWaypointSystem", "speed": 5},
    {"type": "RivalPace", "speeds": [4, 6.5, 8]}]}]})";

TEST(RivalPace, TheStoredLevelSetsTheRivalsSpeedBeforeItStarts) {
    registerCoreTypes();
    registerNavigationTypes();
    race::registerRaceTypes();
    struct Case { bool store; int level; float speed; };
    for (const Case c : {Case{false, 0, 6.5f}, Case{true, 0, 4}, Case{true, 1, 6.5f}, Case{true, 2, 8}, Case{true, 5, 8},
                         Case{true, -1, 4}}) {
        SCOPED_TRACE(c.level);
        test::WorldHost host;
        if (c.store) host.settings().setInt("Difficulty", c.level);
        ASSERT_EQ(host.loadJson(kRival), "");
        auto& rival = host.get<race::AIWaypointSystem>("Rival");
        EXPECT_FLOAT_EQ(rival.speed, c.speed);
        EXPECT_EQ(race::RivalPace::storedLevel(host.settings(), 3), std::clamp(c.store ? c.level : 1, 0, 2));
    }
}

TEST(RivalPace, NoSpeedsLeavesTheRivalsOwn) {
    registerCoreTypes();
    registerNavigationTypes();
    race::registerRaceTypes();
    test::WorldHost host;
    host.settings().setInt("Difficulty", 2);
    ASSERT_EQ(host.loadJson(R"({"objects": [{"name": "Rival", "components": [
      {"type": "NavAgent"}, {"type": "AIWaypointSystem", "speed": 5}, {"type": "RivalPace"}]}]})"), "");
    EXPECT_FLOAT_EQ(host.get<race::AIWaypointSystem>("Rival").speed, 5);
}

}  // namespace
