#pragma once
// A small vehicle track: tests/fixtures/vehicles/track.json (a straight path of ten nodes 10 apart
// along +Z, the race set-up, the chase camera, the race display) with the physics and debug-line
// systems and a settings store in a temp folder.
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/settings_store.h"
#include "engine/render/debug_draw.h"

#include <memory>
#include <string>

namespace vehicletest {

void registerEverything();

class TrackWorld {
public:
    /// Loads `scene` of tests/fixtures/vehicles, with `setup` run on the settings store first.
    explicit TrackWorld(const std::string& scene = "track.json", int storedVehicle = -1);
    ~TrackWorld();
    cr::World& world() { return *world_; }
    cr::Settings& settings() { return *settings_; }
    cr::DebugDraw& lines() { return lines_; }
    cr::SceneObject& at(const std::string& path);
    void frames(int n, double dt = 0.02);

private:
    std::unique_ptr<cr::Settings> settings_;
    cr::PhysicsSystem physics_;
    cr::DebugDraw lines_;
    std::unique_ptr<cr::World> world_;
};

}  // namespace vehicletest
