/*
 * Gathers the track's behaviours into the one shared type registry by calling each type's own
 * describe, which names its component, fields and operations.
 */
#include "vehicles/register_vehicles.h"

#include "engine/core/reflect.h"
#include "vehicles/ai_control.h"
#include "vehicles/ai_node.h"
#include "vehicles/ai_path.h"
#include "vehicles/ai_vehicle.h"
#include "vehicles/format_seconds_script.h"
#include "vehicles/mini_map.h"
#include "vehicles/open_url.h"
#include "vehicles/run_button.h"
#include "vehicles/vehicle_camera.h"

namespace vehicles {

void registerVehicleTypes() {
    // A new behaviour needs its describe call added to this list, or this function leaves it
    // unregistered.
    cr::TypeRegistry& registry = cr::TypeRegistry::instance();
    NodeSetting::describe(registry);
    AINode::describe(registry);
    AIPath::describe(registry);
    AIControl::describe(registry);
    AIVehicle::describe(registry);
    VehicleCamera::describe(registry);
    MiniMap::describe(registry);
    FormatSecondsScript::describe(registry);
    RunButton::describe(registry);
    OpenURL::describe(registry);
}

}  // namespace vehicles
