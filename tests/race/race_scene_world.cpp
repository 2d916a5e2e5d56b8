#include "engine/assets/core_types.h"
#include "race_scene_world.h"

#include "engine/anim/animation_types.h"
#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"
#include "engine/nav/navigation_system.h"
#include "engine/nav/register_nav.h"
#include "engine/physics/register_physics.h"
#include "engine/render/register_render.h"
#include "engine/ui/register_ui.h"
#include "kits/touch/register_touch.h"
#include "race/register_race.h"

#include <filesystem>

namespace coursetest {

RaceSceneWorld::RaceSceneWorld(int animalNum, bool autopilot)
    : WorldHost({.systems = cr::test::kHostPhysics | cr::test::kHostNavigation | cr::test::kHostAnimation |
                            cr::test::kHostRender | cr::test::kHostUi,
                 .assetRoots = {CR_ASSET_DIR, CR_GENERATED_ASSET_DIR}}) {
    cr::registerCoreTypes();
    cr::registerAudioTypes();
    cr::registerRenderTypes();
    cr::registerUiTypes();
    cr::registerTouchTypes();
    cr::registerAnimationTypes();
    cr::registerPhysicsTypes();
    cr::registerNavigationTypes();
    race::registerRaceTypes();
    settings().setInt("AnimalNum", animalNum);
    world().flags().autopilot = autopilot;
    // The bake is cached across the test programs' runs, as the game caches it in its data folder.
    navigation().setCacheDirectory(std::filesystem::path(CR_GENERATED_ASSET_DIR) / ".." / "navmesh-cache");
    loadError_ = loadFile(std::string(CR_GENERATED_ASSET_DIR) + "/scenes/race.json");
}

}  // namespace coursetest
