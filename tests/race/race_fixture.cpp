#include "engine/assets/core_types.h"
#include "race_fixture.h"

#include "engine/anim/animation_system.h"
#include "engine/anim/animation_types.h"
#include "engine/assets/scene_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/nav/navigation_system.h"
#include "engine/nav/register_nav.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics.h"
#include "engine/ui/register_ui.h"
#include "kits/touch/register_touch.h"
#include "race/register_race.h"

#include <gtest/gtest.h>

#include <filesystem>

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

RaceWorld::RaceWorld(const std::string& scene, int animalNum) {
    registerEverything();
    static int n = 0;
    auto dir = std::filesystem::path(::testing::TempDir()) / ("race-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    settings_ = cr::Settings::open(dir);
    settings_->setInt("AnimalNum", animalNum);
    cr::Assets::instance().setRoots({std::string(CR_TEST_FIXTURES) + "/race"});
    world_ = std::make_unique<cr::World>();
    world_->setSettings(settings_.get());
    anim_ = std::make_unique<cr::AnimationSystem>();
    nav_ = std::make_unique<cr::NavigationSystem>();
    nav_->setCacheDirectory(dir);
    physics_ = std::make_unique<cr::PhysicsSystem>();
    world_->addSystem(physics_.get());
    world_->addSystem(nav_.get());
    world_->addSystem(anim_.get());
    std::string err = world_->scenes().loadNowFile(std::string(CR_TEST_FIXTURES) + "/race/" + scene);
    EXPECT_EQ(err, "");
}

RaceWorld::~RaceWorld() {
    // The world goes first so its components leave the systems while they still exist.
    world_.reset();
}

cr::SceneObject& RaceWorld::at(const std::string& path) {
    cr::SceneObject* o = world_->findByPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

void RaceWorld::frames(int count, double dt) {
    for (int i = 0; i < count; ++i) world_->tick(dt);
}

}  // namespace racetest
