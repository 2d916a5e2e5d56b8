#pragma once
// The AI driver on the root of every vehicle template, beside the vehicle controller. Each frame
// it follows the car along the node path: it keeps the lap clock and the best and last laps, tracks
// the node the car has reached and puts a car that went five nodes back, or strayed far from its
// next node, back on its last reached node, raises the race display's wrong-way and brake
// warnings, and computes the accelerator, steering and brake toward the next node, which the
// controller drives with in its AI-driven mode.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "kits/vehicle/vehicle_driver.h"

namespace cr {
class TypeRegistry;
class VehicleControl;
class VehicleRaceUI;
}  // namespace cr

namespace vehicles {

class AIVehicle final : public cr::Behaviour, public cr::VehicleDriver {
public:
    /// Steering response: each frame AISteer moves toward its target by s = 3t² − 2t³ with
    /// t = steerSpeed / 3 clamped to [0, 1].
    float steerSpeed = 1;
    /// AI-driven, the next node counts as reached closer than this (world units); in both modes
    /// the car is put back on its last reached node farther than 5 × this from the next node.
    float nextNodeDistance = 5;
    /// A point at the nose: its position for the distance and passing tests, its rotation for the
    /// wrong-way test.
    cr::Ref<cr::SceneObject> frontPoint;
    /// The node the car is at (last passed, or stepped back to).
    cr::Ref<cr::SceneObject> currentNode;
    /// The node it heads for (the set-up gives the first node).
    cr::Ref<cr::SceneObject> nextNode;
    /// The last reached node: where a node reset puts the car.
    cr::Ref<cr::SceneObject> wrongNode;
    int currentLap = 0;
    /// Seconds into this lap, best lap (0 before the first), last lap.
    float playerCurrentTime = 0;
    float playerBestTime = 0;
    float playerLastTime = 0;
    /// Outputs: accelerator (0.2, or −|AISteer| braking for a turn), steering (target: the clamped
    /// angle to the next node / 60), brake (never changed by the driver).
    float AIAccel = 0;
    float AISteer = 0;
    bool AIBrake = false;

    // Working state (private in the scene's eyes; fields for tests and probes).
    bool goNextNode = true;
    bool getLap = false;
    int carPreviousNodes = 0;
    float targetAngle = 0;
    /// Node resets so far (for probes: a clean lap has none).
    int nodeResets = 0;

    void onStart() override;
    void onFrame() override;
    /// Lap bookkeeping, warnings, node progress, resets, braking and steering, once per frame.
    void AICarControl();

    /// s = 3t² − 2t³ with t = steerSpeed / 3 clamped to [0, 1].
    static float steerBlend(float steerSpeed);
    /// Brakes for the turn: steering, faster than 70 (strictly) and at a braking node.
    static bool brakesForTurn(float steer, float speed, bool brakingNode);

    // VehicleDriver
    float driverAccel() const override { return AIAccel; }
    float driverSteer() const override { return AISteer; }
    bool driverBrake() const override { return AIBrake; }
    int lapsDone() const override { return currentLap; }
    float lapTime() const override { return playerCurrentTime; }
    float bestLapTime() const override { return playerBestTime; }
    float lastLapTime() const override { return playerLastTime; }

    static void describe(cr::TypeRegistry& registry);

private:
    void nodeReset();
    cr::VehicleRaceUI& ui() const;
    bool aiDriven() const;
    float speed() const;

    cr::Ref<cr::VehicleControl> vehicleControl_;
};

}  // namespace vehicles
