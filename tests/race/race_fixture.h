#pragma once
// A small race world: the mini-race fixture scene with every system the race behaviours use, a
// settings store in a temp folder, and helpers to run frames.
#include "engine/core/world.h"
#include "engine/platform/settings_store.h"

#include <memory>
#include <string>

namespace cr {
class AnimationSystem;
class NavigationSystem;
class PhysicsSystem;
}

namespace racetest {

class RaceWorld {
public:
    /// Loads tests/fixtures/race/<scene> with the settings given before the load.
    explicit RaceWorld(const std::string& scene = "mini_race.json", int animalNum = 0);
    ~RaceWorld();
    cr::World& world() { return *world_; }
    cr::Settings& settings() { return *settings_; }
    cr::SceneObject& at(const std::string& path);
    void frames(int n, double dt = 1.0 / 60);

private:
    std::unique_ptr<cr::Settings> settings_;
    std::unique_ptr<cr::AnimationSystem> anim_;
    std::unique_ptr<cr::NavigationSystem> nav_;
    std::unique_ptr<cr::PhysicsSystem> physics_;
    std::unique_ptr<cr::World> world_;
};

void registerEverything();

}  // namespace racetest
