#pragma once
// The generated race scene in a headless world with every system the race uses (physics,
// navigation, animation, the retained UI and culling-only rendering), a settings store in a temp
// folder, and helpers to run it.
#include "engine/core/world.h"
#include "engine/platform/settings_store.h"

#include <memory>
#include <string>

namespace cr {
class AnimationSystem;
class NavigationSystem;
class PhysicsSystem;
class RenderSystem;
namespace ui { class UiSystem; }
}

namespace coursetest {

class RaceSceneWorld {
public:
    explicit RaceSceneWorld(int animalNum = 0, bool autopilot = false);
    ~RaceSceneWorld();
    cr::World& world() { return *world_; }
    cr::Settings& settings() { return *settings_; }
    /// What loading the scene reported (empty when it loaded).
    const std::string& loadError() const { return loadError_; }
    cr::SceneObject& at(const std::string& path);
    void frames(int n, double dt = 1.0 / 60);
    /// Runs frames until `done` holds or `seconds` of unscaled time pass; true when it held.
    template <class F> bool runUntil(F done, double seconds, double dt = 1.0 / 60) {
        const double end = world_->time().unscaledTime + seconds;
        while (world_->time().unscaledTime < end) {
            world_->tick(dt);
            if (done()) return true;
        }
        return false;
    }

private:
    std::unique_ptr<cr::Settings> settings_;
    std::unique_ptr<cr::AnimationSystem> anim_;
    std::unique_ptr<cr::NavigationSystem> nav_;
    std::unique_ptr<cr::PhysicsSystem> physics_;
    std::unique_ptr<cr::RenderSystem> render_;
    std::unique_ptr<cr::ui::UiSystem> ui_;
    std::unique_ptr<cr::World> world_;
    std::string loadError_;
};

}  // namespace coursetest
