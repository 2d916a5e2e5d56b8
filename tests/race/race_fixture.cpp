/*
 * Registers the component types, then loads a fixture scene into a host that runs physics,
 * navigation and animation.
 */
#include "engine/assets/core_types.h"
#include "race_fixture.h"

#include "engine/anim/animation_types.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/nav/register_nav.h"
#include "engine/physics/register_physics.h"
#include "engine/ui/register_ui.h"
#include "kits/touch/register_touch.h"
#include "race/register_race.h"

#include <gtest/gtest.h>

namespace racetest {

void registerEverything() {
    cr::installLog(true);
    cr::registerCoreTypes();
    cr::registerAudioTypes();
    cr::registerUiTypes();
    cr::registerTouchTypes();
    cr::registerAnimationTypes();
    cr::registerPhysicsTypes();
    cr::registerNavigationTypes();
    race::registerRaceTypes();
}

RaceWorld::RaceWorld(const std::string& scene, int animalNum)
    : WorldHost({.systems = cr::test::kHostPhysics | cr::test::kHostNavigation | cr::test::kHostAnimation,
                 .assetRoots = {std::string(CR_TEST_FIXTURES) + "/race"}}) {
    // Scene files name components by type, so registration has to come before loadFile.
    registerEverything();
    settings().setInt("AnimalNum", animalNum);
    // An empty string means the load succeeded. ASSERT_EQ can't be used in a constructor, so a
    // failed load is recorded and the test body still runs.
    EXPECT_EQ(loadFile(std::string(CR_TEST_FIXTURES) + "/race/" + scene), "");
}

}  // namespace racetest
