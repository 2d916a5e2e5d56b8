/*
 * Turns one source of commands per physics step (the start hold, the AI driver or the player) into
 * throttle, brake and steering for the wheels. onCreate looks up the wheels and the body, onStart
 * may hand the vehicle to the AI, and onPhysicsStep picks the source, shapes its values, narrows
 * the steering with speed and adds air drag. The race flags come from the live VehicleRaceUI; with
 * no such display the vehicle can drive at once.
 */
#include "kits/vehicle/vehicle_control.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheeled_vehicle.h"
#include "kits/touch/touch_input.h"
#include "kits/vehicle/vehicle_driver.h"
#include "kits/vehicle/vehicle_race_ui.h"

#include <algorithm>
#include <cmath>

namespace cr {

void VehicleControl::describe(TypeRegistry& registry) {
    registry.component<VehicleControl>("VehicleControl")
        .field("cameraView", &VehicleControl::cameraView)
        .field("aiDriven", &VehicleControl::aiDriven)
        .field("aiThrottleScale", &VehicleControl::aiThrottleScale)
        .field("airDrag", &VehicleControl::airDrag)
        .field("steerFalloffSpeed", &VehicleControl::steerFalloffSpeed)
        .field("tiltForFullLock", &VehicleControl::tiltForFullLock);
}

float VehicleControl::speed() const {
    const Rigidbody* rb = body_.get();
    return rb ? glm::length(rb->velocity()) * 2.7f : 0.0f;
}

// VehicleDriver is an interface outside the Component hierarchy, so each component is cast to it
// and the first that implements it wins.
VehicleDriver* VehicleControl::driver() const {
    for (const auto& c : object().components()) {
        if (auto* d = dynamic_cast<VehicleDriver*>(c.get())) return d;
    }
    return nullptr;
}

void VehicleControl::onCreate() {
    wheels_ = Ref<WheeledVehicle>(object().getComponent<WheeledVehicle>());
    body_ = Ref<Rigidbody>(object().getComponent<Rigidbody>());
}

void VehicleControl::onStart() {
    if (world().flags().autopilot) aiDriven = true;
}

// A vertical of -1 at a forward speed of 10 gives brake 1; at 0.3 it gives throttle -1, which is
// reverse. The 0.5 margin works the same way when rolling backwards.
VehicleControl::Inputs VehicleControl::fromAxes(float vertical, float horizontal, bool brakeKey, float forwardSpeed) {
    Inputs in;
    in.steer = std::clamp(horizontal, -1.0f, 1.0f);
    const float v = std::clamp(vertical, -1.0f, 1.0f);
    // Pulling back while rolling forward is a brake; once nearly stopped it reverses.
    if (v < 0 && forwardSpeed > 0.5f) in.brake = -v;
    else if (v > 0 && forwardSpeed < -0.5f) in.brake = v;
    else in.throttle = v;
    if (brakeKey) {
        // The brake key overrides the pedals but leaves the steering alone.
        in.brake = 1;
        in.throttle = 0;
    }
    return in;
}

VehicleControl::Inputs VehicleControl::fromDriver(float accel, float steer, bool brake, float throttleScale) {
    Inputs in;
    in.steer = std::clamp(steer, -1.0f, 1.0f);
    // throttleScale applies to the throttle alone, not to braking. The throttle never goes below 0
    // here, so a driver cannot reverse through this path.
    if (accel >= 0) in.throttle = std::clamp(accel * throttleScale, 0.0f, 1.0f);
    else in.brake = std::clamp(-accel, 0.0f, 1.0f);
    if (brake) {
        in.brake = 1;
        in.throttle = 0;
    }
    return in;
}

void VehicleControl::onPhysicsStep() {
    WheeledVehicle& wheels = *wheels_;  // a vehicle without wheels is a scene error
    VehicleRaceUI* ui = VehicleRaceUI::instance();
    // This latches: aiDriven stays true even if raceFinished is lowered again.
    if (ui && ui->raceFinished) aiDriven = true;
    const float forward = wheels.forwardSpeed();
    Inputs in;
    if (ui && !ui->raceStarted) {
        in.brake = 1;
    } else if (aiDriven) {
        // Without a driver the inputs stay at zero and the vehicle coasts.
        if (VehicleDriver* d = driver()) in = fromDriver(d->driverAccel(), d->driverSteer(), d->driverBrake(), aiThrottleScale);
    } else {
        const TouchInput touch = TouchInput::of(world());
        if (ControlModeSource::current() == ControlMode::Mobile) {
            // On-screen pedals and steering buttons, and the device's tilt.
            const float gas = touch.getKey("Gas") ? 1.0f : 0.0f;
            // Both pedals held cancel out to 0, so neither throttle nor brake is applied.
            const float back = touch.getKey("Brake") ? 1.0f : 0.0f;
            in = fromAxes(gas - back, 0, false, forward);
            // With tiltForFullLock at 0.5, a tilt of 0.25 asks for half lock. A steering button
            // adds a whole lock on top, and the clamp below limits the sum.
            const float tilt = tiltForFullLock > 0 ? world().input().tilt().x / tiltForFullLock : 0.0f;
            const float buttons = (touch.getKey("Right") ? 1.0f : 0.0f) - (touch.getKey("Left") ? 1.0f : 0.0f);
            in.steer = std::clamp(tilt + buttons, -1.0f, 1.0f);
        } else {
            in = fromAxes(touch.getAxis("Vertical"), touch.getAxis("Horizontal"), touch.getKey("Brake"), forward);
        }
    }
    // Less lock at speed: a full turn of the wheel at 30 units/second would spin any car.
    const float lockShare = steerFalloffSpeed > 0 ? 1.0f / (1.0f + std::abs(forward) / steerFalloffSpeed) : 1.0f;
    // With steerFalloffSpeed at 15, a forward speed of 30 leaves 1 / (1 + 2), a third of the lock.
    wheels.setInputs(in.throttle, in.brake, in.steer * lockShare);
    if (Rigidbody* rb = body_.get(); rb && airDrag > 0) {
        const Vec3 v = rb->velocity();
        const float s = glm::length(v);
        // v already has length s, so the force grows with s squared: at speed 10 and airDrag 2 it
        // is 200, against the motion.
        if (s > 0.01f) rb->addForce(-v * (airDrag * s));
    }
}

}  // namespace cr
