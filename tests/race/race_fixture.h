#pragma once
// A small race world: the mini-race fixture scene in the host with the systems the race behaviours
// use (physics, navigation, animation).
#include "engine/platform/settings_store.h"
#include "tests/support/world_host.h"

#include <string>

namespace racetest {

class RaceWorld : public cr::test::WorldHost {
public:
    /// Loads tests/fixtures/race/<scene> with the settings given before the load.
    explicit RaceWorld(const std::string& scene = "mini_race.json", int animalNum = 0);
};

void registerEverything();

}  // namespace racetest
