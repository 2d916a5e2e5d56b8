/*
 * Splits the set-up over two callbacks: creation publishes this object through a static handle,
 * and start spawns the chosen vehicle, wires up its driver and hands it to the camera. AIVehicle
 * dereferences manage every frame, so the handle has to be set before a vehicle's first frame.
 */
#include "vehicles/ai_control.h"

#include "engine/assets/scene_loader.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/platform/settings_store.h"
#include "kits/vehicle/vehicle_control.h"
#include "vehicles/ai_vehicle.h"
#include "engine/core/scene_error.h"
#include "vehicles/vehicle_camera.h"

namespace vehicles {

cr::Ref<AIControl> AIControl::manage;
cr::Ref<cr::VehicleControl> AIControl::CurrentVehicle;

void AIControl::describe(cr::TypeRegistry& registry) {
    // Tests put the live instance back to none before each test; the game never does.
    cr::Statics::add("AIControl.manage", [] { AIControl::manage = {}; });
    cr::Statics::add("AIControl.CurrentVehicle", [] { AIControl::CurrentVehicle = {}; });
    registry.enumeration<cr::ControlMode>("ControlMode",
                                          {{"Simple", cr::ControlMode::Simple}, {"Mobile", cr::ControlMode::Mobile}});
    registry.component<AIControl>("AIControl")
        .field("controlMode", &AIControl::controlMode)
        .field("firstAINode", &AIControl::firstAINode)
        .field("startPoint", &AIControl::startPoint)
        .field("CarsPrefabs", &AIControl::CarsPrefabs);
}

void AIControl::onCreate() {
    manage = cr::Ref<AIControl>(this);
    publish(*this);
}

void AIControl::onStart() {
    // A world without a settings store gets vehicle 0, the same as a store with no saved choice.
    const int index = world().hasSettings() ? world().settings().getInt("CurrentVehicle", 0) : 0;
    const cr::TemplateRef& tpl = cr::checkedAt(CarsPrefabs, index, "CarsPrefabs");
    cr::Transform& start = startPoint->transform();
    cr::Ref<cr::SceneObject> car = cr::instantiate(world(), tpl, start.position(), start.rotation());
    cr::SceneObject& root = *car;
    // AIVehicle::onStart copies nextNode into currentNode, so the first node must be in place
    // before that callback runs.
    root.require<AIVehicle>().nextNode = firstAINode;
    cr::VehicleControl& control = root.require<cr::VehicleControl>();
    CurrentVehicle = cr::Ref<cr::VehicleControl>(&control);
    // The camera is optional: without one the vehicle is still spawned and published. The
    // distance, height and angle are assigned once here, from the spawned vehicle's own
    // controller.
    if (VehicleCamera* cam = VehicleCamera::manage.get()) {
        cam->target = car;
        cam->useSwitchViewsOf(control);
        cam->distance = control.cameraView.distance;
        cam->height = control.cameraView.height;
        cam->angle = control.cameraView.angle;
    }
}

}  // namespace vehicles
