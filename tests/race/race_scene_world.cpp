#include "engine/assets/core_types.h"
#include "race_scene_world.h"

#include "engine/anim/animation_system.h"
#include "engine/anim/animation_types.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/nav/navigation_system.h"
#include "engine/nav/register_nav.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics.h"
#include "engine/render/register_render.h"
#include "engine/render/render_system.h"
#include "engine/ui/register_ui.h"
#include "engine/ui/ui_system.h"
#include "kits/touch/register_touch.h"
#include "race/register_race.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace coursetest {

RaceSceneWorld::RaceSceneWorld(int animalNum, bool autopilot) {
    cr::installLog(true);
    cr::registerCoreTypes();
    cr::registerAudioTypes();
    cr::registerRenderTypes();
    cr::registerUiTypes();
    cr::registerTouchTypes();
    cr::registerAnimationTypes();
    cr::registerPhysicsTypes();
    cr::registerNavigationTypes();
    race::registerRaceTypes();
    static int n = 0;
    auto dir = std::filesystem::path(::testing::TempDir()) / ("course-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    settings_ = cr::Settings::open(dir);
    settings_->setInt("AnimalNum", animalNum);
    cr::Assets::instance().setRoots({CR_ASSET_DIR, CR_GENERATED_ASSET_DIR});
    world_ = std::make_unique<cr::World>();
    world_->setSettings(settings_.get());
    world_->flags().headless = true;
    world_->flags().autopilot = autopilot;
    anim_ = std::make_unique<cr::AnimationSystem>();
    nav_ = std::make_unique<cr::NavigationSystem>();
    // The bake is cached across the test programs' runs, as the game caches it in its data folder.
    nav_->setCacheDirectory(std::filesystem::path(CR_GENERATED_ASSET_DIR) / ".." / "navmesh-cache");
    physics_ = std::make_unique<cr::PhysicsSystem>();
    render_ = std::make_unique<cr::RenderSystem>();
    ui_ = std::make_unique<cr::ui::UiSystem>();
    world_->addSystem(physics_.get());
    world_->addSystem(nav_.get());
    world_->addSystem(anim_.get());
    world_->addSystem(render_.get());
    world_->addSystem(ui_.get());
    loadError_ = world_->scenes().loadNowFile(std::string(CR_GENERATED_ASSET_DIR) + "/scenes/race.json");
}

RaceSceneWorld::~RaceSceneWorld() { world_.reset(); }

cr::SceneObject& RaceSceneWorld::at(const std::string& path) {
    cr::SceneObject* o = world_->findByPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

void RaceSceneWorld::frames(int count, double dt) {
    for (int i = 0; i < count; ++i) world_->tick(dt);
}

}  // namespace coursetest
