#pragma once
// The vehicle controller on the root of every vehicle template, beside its WheeledVehicle and the
// AI driver. Each physics step it tells the wheels what to do:
//   - before the race has started it holds the car on the brakes;
//   - player-driven, it reads the player's input in the scene's input mode, through the touch
//     layer (Simple: the "Vertical" and "Horizontal" axes, which the keys, a gamepad's stick and
//     an on-screen stick drive, and the "Brake" key; Mobile: the "Gas", "Brake", "Left" and
//     "Right" keys of on-screen buttons and the device's tilt);
//   - AI-driven, it takes the driver's accelerator, steering and brake;
// and it switches itself to AI-driven while the race display's race-finished flag is raised.
// Steering lock shrinks with speed and air drag grows with its square, so the car feels light at
// a crawl and planted at speed.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "kits/vehicle/camera_view.h"

namespace cr {

class Rigidbody;
class TypeRegistry;
class VehicleDriver;
class WheeledVehicle;

class VehicleControl final : public Behaviour {
public:
    /// The chase camera's framing of this vehicle.
    CameraView cameraView;
    /// Driven by its AI driver (else by the player). `--autopilot` starts every vehicle so.
    bool aiDriven = false;
    /// Throttle share that the driver's accelerator 1 asks for (the driver cruises at 0.2).
    float aiThrottleScale = 1.0f;
    /// Air drag: newtons per (world unit/second)².
    float airDrag = 2.0f;
    /// Speed (world units/second) at which the steering lock is halved.
    float steerFalloffSpeed = 15.0f;
    /// Tilt (g along the device's x) that asks for full lock in the Mobile mode.
    float tiltForFullLock = 0.5f;

    /// Speed as the track's behaviours use it: the body's speed in world units/second × 2.7.
    float speed() const;
    /// The driver on this object, or null.
    VehicleDriver* driver() const;

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;

    /// Throttle, brake and steering (the WheeledVehicle's inputs) for player input in the Simple
    /// mode: the vertical axis drives or, against the motion, brakes; the brake key brakes.
    struct Inputs {
        float throttle = 0;
        float brake = 0;
        float steer = 0;
    };
    static Inputs fromAxes(float vertical, float horizontal, bool brakeKey, float forwardSpeed);
    /// The same for the driver's outputs: a negative accelerator brakes by its size.
    static Inputs fromDriver(float accel, float steer, bool brake, float throttleScale);

    static void describe(TypeRegistry& registry);

private:
    Ref<WheeledVehicle> wheels_;
    Ref<Rigidbody> body_;
};

}  // namespace cr
