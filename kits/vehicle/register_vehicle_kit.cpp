/*
 * Describes the camera framing record first, then VehicleControl, which has a field of that type,
 * and then the race display.
 */
#include "kits/vehicle/register_vehicle_kit.h"

#include "engine/core/reflect.h"
#include "kits/vehicle/camera_view.h"
#include "kits/vehicle/vehicle_control.h"
#include "kits/vehicle/vehicle_race_ui.h"

namespace cr {

void registerVehicleKitTypes() {
    TypeRegistry& registry = TypeRegistry::instance();
    CameraView::describe(registry);
    VehicleControl::describe(registry);
    VehicleRaceUI::describe(registry);
}

}  // namespace cr
