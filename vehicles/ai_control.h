#pragma once
// The race set-up of a vehicle track scene (one per scene). When the scene starts it spawns the
// stored vehicle ("CurrentVehicle", 0 when absent) at the start point, heads its driver for the
// first node, publishes it as the current vehicle and points the chase camera at it with that
// vehicle's own camera settings. It also holds the input mode the player's vehicle uses.
#include "engine/core/component.h"
#include "engine/assets/field_codecs.h"
#include "engine/core/ref.h"
#include "kits/vehicle/vehicle_driver.h"

#include <vector>

namespace cr {
class VehicleControl;
}

namespace vehicles {

class AIControl final : public cr::Behaviour, public cr::ControlModeSource {
public:
    /// Input mode of the player's vehicle; read by the vehicle controller.
    cr::ControlMode controlMode = cr::ControlMode::Simple;
    /// The first node: laps count at it, and the chase camera's far viewpoint starts from it.
    cr::Ref<cr::SceneObject> firstAINode;
    /// Where the vehicle is spawned (its world position and rotation).
    cr::Ref<cr::SceneObject> startPoint;
    /// The vehicle templates, indexed by the stored vehicle index. Each carries a vehicle
    /// controller and an AIVehicle on its root.
    std::vector<cr::TemplateRef> CarsPrefabs;

    /// The live set-up of the scene, and the vehicle controller of the vehicle it spawned; both
    /// stay until the next set-up replaces them (a handle of an unloaded scene reads as none).
    static cr::Ref<AIControl> manage;
    static cr::Ref<cr::VehicleControl> CurrentVehicle;

    void onCreate() override;
    void onStart() override;

    cr::ControlMode inputMode() const override { return controlMode; }

    static void describe(cr::TypeRegistry& registry);
};

}  // namespace vehicles
