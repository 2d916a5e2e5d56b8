#pragma once
// What the vehicle kit needs of the track's behaviours, as interfaces of its own: the controller
// takes the AI driver's outputs and lap figures through VehicleDriver, and the player's input mode
// through ControlModeSource (the race set-up publishes itself as the live one). The behaviours that
// implement them live above the kit and are never named here.
#include "engine/core/ref.h"

namespace cr {

class Component;

/// Input mode of the player's vehicle.
enum class ControlMode {
    /// Input axes and keys (keyboard, gamepad, the touch layer's stick).
    Simple = 1,
    /// On-screen pedals and steering buttons, and the device's tilt.
    Mobile = 2,
};

/// The AI driver on a vehicle's root object.
class VehicleDriver {
public:
    virtual ~VehicleDriver() = default;
    /// Accelerator (-1..1; negative brakes), steering (about -1..1, positive right) and the brake.
    virtual float driverAccel() const = 0;
    virtual float driverSteer() const = 0;
    virtual bool driverBrake() const = 0;
    /// Laps completed, time into this lap, best and last lap (seconds; 0 before the first lap).
    virtual int lapsDone() const = 0;
    virtual float lapTime() const = 0;
    virtual float bestLapTime() const = 0;
    virtual float lastLapTime() const = 0;
};

/// The race set-up that holds the player's input mode.
class ControlModeSource {
public:
    virtual ~ControlModeSource() = default;
    virtual ControlMode inputMode() const = 0;

    /// The live source of the scene (none: Simple).
    static ControlMode current();
    /// Published by the source in its creation step; `owner` is the component that implements it.
    static void publish(Component& owner);
};

}  // namespace cr
