#include "track_world.h"

#include "engine/assets/assets.h"
#include "engine/assets/core_types.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/physics/register_physics.h"
#include "engine/render/register_render.h"
#include "engine/ui/register_ui.h"
#include "kits/touch/register_touch.h"
#include "kits/vehicle/register_vehicle_kit.h"
#include "vehicles/register_vehicles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include <unistd.h>

namespace vehicletest {

void registerEverything() {
    cr::installLog(true);
    cr::registerCoreTypes();
    cr::registerPhysicsTypes();
    cr::registerRenderTypes();
    cr::registerUiTypes();
    cr::registerTouchTypes();
    cr::registerVehicleKitTypes();
    vehicles::registerVehicleTypes();
}

TrackWorld::TrackWorld(const std::string& scene, int storedVehicle) {
    registerEverything();
    static int n = 0;
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("track-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    settings_ = cr::Settings::open(dir);
    if (storedVehicle >= 0) settings_->setInt("CurrentVehicle", storedVehicle);
    cr::Assets::instance().setRoots({std::string(CR_TEST_FIXTURES) + "/vehicles"});
    cr::Assets::instance().clearCache();
    world_ = std::make_unique<cr::World>();
    world_->setSettings(settings_.get());
    world_->addSystem(&physics_);
    world_->addSystem(&lines_);
    const std::string err = world_->scenes().loadNowFile(scene);
    if (!err.empty()) throw std::runtime_error(err);
}

TrackWorld::~TrackWorld() {
    world_->removeSystem(&lines_);
    world_->removeSystem(&physics_);
    world_.reset();
}

cr::SceneObject& TrackWorld::at(const std::string& path) {
    cr::SceneObject* o = world_->findByPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

void TrackWorld::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) world_->tick(dt);
}

}  // namespace vehicletest
