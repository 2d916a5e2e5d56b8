#include "race_scene_world.h"

#include "engine/nav/navigation_system.h"
#include "engine/render/register_render.h"
#include "race_fixture.h"

#include <filesystem>

namespace coursetest {

RaceSceneWorld::RaceSceneWorld(int animalNum, bool autopilot)
    : WorldHost({.systems = cr::test::kHostPhysics | cr::test::kHostNavigation | cr::test::kHostAnimation |
                            cr::test::kHostRender | cr::test::kHostUi,
                 .assetRoots = {CR_ASSET_DIR, CR_GENERATED_ASSET_DIR}}) {
    racetest::registerEverything();
    cr::registerRenderTypes();
    settings().setInt("AnimalNum", animalNum);
    world().flags().autopilot = autopilot;
    // The bake is cached across the test programs' runs, as the game caches it in its data folder.
    navigation().setCacheDirectory(std::filesystem::path(CR_GENERATED_ASSET_DIR) / ".." / "navmesh-cache");
    loadError_ = loadFile(std::string(CR_GENERATED_ASSET_DIR) + "/scenes/race.json");
}

}  // namespace coursetest
