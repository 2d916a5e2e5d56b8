#pragma once
// A wheeled vehicle: wheels on springs under the Rigidbody of its object, cast as rays onto the
// ground each physics step (Bullet's raycast vehicle), driven by an engine force, stopped by brakes
// and steered by turning the steered wheels. A vehicle template carries it on its root beside the
// Rigidbody and the chassis colliders; whoever drives it (a player's controller, an AI) sets its
// inputs once per physics step.
//
// The body's origin is its centre of mass, so put the object's origin low in the chassis: the
// lower it sits, the less the car rolls. Wheel positions are in the object's own axes (+Z forward,
// +X right, +Y up), at the top of each spring. Moving the object by hand (a reset to the track)
// teleports the body as for any Rigidbody; `reset()` then settles the springs and stops the body.
//
// It takes part while its object is live and active and its Rigidbody is simulated and dynamic.
// Tuning changed while it runs takes effect after `rebuild()`.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/physics/backend/types.h"

#include <vector>

namespace cr {

class PhysicsSystem;
class Rigidbody;
class TypeRegistry;

/// One wheel of a WheeledVehicle (a record in scene files).
struct Wheel {
    /// Top of the spring in the vehicle's own axes (world units).
    Vec3 position{0.0f};
    /// World units.
    float radius = 0.4f;
    /// Spring length at rest, from `position` down to the wheel's centre (world units).
    float suspensionRestLength = 0.3f;
    /// How far the spring may compress from rest (world units).
    float suspensionTravel = 0.25f;
    /// Spring rate per kilogram of vehicle: newtons per world unit of compression per kilogram.
    float suspensionStiffness = 40.0f;
    /// Damping per kilogram of vehicle while the spring compresses and while it extends (1/s).
    float dampingCompression = 4.0f;
    float dampingRelaxation = 3.0f;
    /// Tyre grip: the tyre holds up to this times its load before it slides.
    float friction = 1.5f;
    /// Share of the tyre's sideways grip that rolls the body (0 flat in turns, 1 fully physical).
    float rollInfluence = 0.1f;
    bool steered = false;
    bool driven = false;
    bool braked = true;
    /// The wheel's model (optional): placed at the wheel's centre, steered and rolling, after
    /// every physics step.
    Ref<SceneObject> visual;

    static void describe(TypeRegistry& registry);
};

class WheeledVehicle final : public Component {
public:
    ~WheeledVehicle() override;

    // --- tuning (fields in scene files) --------------------------------------------------------
    std::vector<Wheel> wheels;
    /// Drive force at full throttle, shared over the driven wheels (newtons).
    float maxEngineForce = 6000.0f;
    /// Drive force at full reverse (newtons).
    float maxReverseForce = 3000.0f;
    /// Brake force at a full brake, shared over the braked wheels (newtons).
    float maxBrakeForce = 8000.0f;
    /// Steering angle of the steered wheels at full lock (degrees).
    float maxSteerAngle = 30.0f;
    /// Force slowing each freely rolling wheel (newtons).
    float rollingResistance = 40.0f;
    /// Layers the wheels stand on (bit mask; -1 is every layer).
    int groundMask = -1;

    // --- driving -------------------------------------------------------------------------------
    /// Throttle -1 (full reverse) to 1, brake 0 to 1, steering -1 (full left) to 1 (full right);
    /// clamped. Held until changed.
    void setInputs(float throttle, float brake, float steer);
    float throttle() const { return throttle_; }
    float brake() const { return brake_; }
    float steer() const { return steer_; }
    /// The forces and angle the inputs come to.
    phys::VehicleControls controls() const;

    /// Speed along the vehicle's forward axis (world units/second; negative backwards).
    float forwardSpeed() const;
    /// Wheels whose ray meets the ground now.
    int wheelsOnGround() const;
    /// A wheel as the last physics step left it (defaults while out of the simulation).
    phys::WheelState wheelState(std::size_t wheel) const;

    /// Stops the body, springs back at rest, inputs zero: for a vehicle just put somewhere by hand.
    void reset();
    /// Takes the tuning again at the next step.
    void rebuild() { dirty_ = true; }
    /// In the physics world now.
    bool isSimulated() const { return static_cast<bool>(id_); }

    static void describe(TypeRegistry& registry);

protected:
    void onLiveStateChanged() override;

private:
    friend class PhysicsSystem;
    /// Before a step: built on the body it has now, with the inputs of now.
    void prepare(PhysicsSystem& system);
    /// After a step: wheel models follow their wheels.
    void placeWheels(PhysicsSystem& system);
    void leave();
    phys::VehicleDesc desc() const;

    float throttle_ = 0.0f;
    float brake_ = 0.0f;
    float steer_ = 0.0f;
    bool dirty_ = false;
    bool joined_ = false;
    PhysicsSystem* system_ = nullptr;
    phys::VehicleId id_;
    phys::BodyId builtOn_;
};

}  // namespace cr
