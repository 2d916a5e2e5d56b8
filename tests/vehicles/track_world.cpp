/*
 * Registers the engine, kit and vehicle types and loads a fixture scene into a host with physics
 * and debug lines. The order in the constructor matters: the types and the stored vehicle must be
 * in place before the scene that relies on them is read.
 */
#include "track_world.h"

#include "engine/assets/core_types.h"
#include "engine/core/log.h"
#include "engine/platform/settings_store.h"
#include "engine/physics/register_physics.h"
#include "engine/render/register_render.h"
#include "engine/ui/register_ui.h"
#include "kits/touch/register_touch.h"
#include "kits/vehicle/register_vehicle_kit.h"
#include "vehicles/register_vehicles.h"

#include <stdexcept>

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

TrackWorld::TrackWorld(const std::string& scene, int storedVehicle)
    : WorldHost({.systems = cr::test::kHostDebugLines | cr::test::kHostPhysics,
                 .assetRoots = {std::string(CR_TEST_FIXTURES) + "/vehicles"},
                 .clearAssetCache = true}) {
    registerEverything();
    if (storedVehicle >= 0) settings().setInt("CurrentVehicle", storedVehicle);
    // A non-empty string is the load error; throwing it fails the test here with the reason,
    // before it looks for objects that were never created.
    if (std::string err = loadFile(scene); !err.empty()) throw std::runtime_error(err);
}

}  // namespace vehicletest
