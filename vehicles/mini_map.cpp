/*
 * Each frame places the minimap camera from the current vehicle's position and yaw; both
 * references must be set once a vehicle exists.
 */
#include "vehicles/mini_map.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "kits/vehicle/vehicle_control.h"
#include "vehicles/ai_control.h"

namespace vehicles {

void MiniMap::describe(cr::TypeRegistry& registry) {
    registry.component<MiniMap>("MiniMap")
        .field("mapPlane", &MiniMap::mapPlane)
        .field("miniMapCamera", &MiniMap::miniMapCamera);
}

void MiniMap::onFrame() {
    cr::VehicleControl* v = AIControl::CurrentVehicle.get();
    if (!v) return;  // nothing spawned yet: the camera stays where it is
    cr::Transform& cam = miniMapCamera->transform();
    const cr::Vec3 p = v->transform().position();
    // Height comes from the plane, not the car, so hills and jumps leave the map's scale alone.
    cam.setPosition({p.x, mapPlane->transform().position().y + 25, p.z});
    cam.setRotation(cr::eulerToQuat({90, v->transform().eulerAngles().y, 0}));
}

}  // namespace vehicles
