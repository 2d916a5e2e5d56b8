/*
 * Turns wheel records and three driver inputs into a vehicle in the physics world, built on the
 * object's Rigidbody. Going live only puts the component on the system's list; the vehicle itself
 * is made in prepare(), which also passes on the controls, and placeWheels() reads the wheel poses
 * back for the models. id_ is empty while there is no vehicle, and the speed then reads zero.
 */
#include "engine/physics/wheeled_vehicle.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>

namespace cr {

void Wheel::describe(TypeRegistry& registry) {
    registry.record<Wheel>("Wheel")
        .field("position", &Wheel::position)
        .field("radius", &Wheel::radius)
        .field("suspensionRestLength", &Wheel::suspensionRestLength)
        .field("suspensionTravel", &Wheel::suspensionTravel)
        .field("suspensionStiffness", &Wheel::suspensionStiffness)
        .field("dampingCompression", &Wheel::dampingCompression)
        .field("dampingRelaxation", &Wheel::dampingRelaxation)
        .field("friction", &Wheel::friction)
        .field("rollInfluence", &Wheel::rollInfluence)
        .field("steered", &Wheel::steered)
        .field("driven", &Wheel::driven)
        .field("braked", &Wheel::braked)
        .field("visual", &Wheel::visual);
}

void WheeledVehicle::describe(TypeRegistry& registry) {
    registry.component<WheeledVehicle>("WheeledVehicle")
        .field("wheels", &WheeledVehicle::wheels)
        .field("maxEngineForce", &WheeledVehicle::maxEngineForce)
        .field("maxReverseForce", &WheeledVehicle::maxReverseForce)
        .field("maxBrakeForce", &WheeledVehicle::maxBrakeForce)
        .field("maxSteerAngle", &WheeledVehicle::maxSteerAngle)
        .field("rollingResistance", &WheeledVehicle::rollingResistance)
        .field("groundMask", &WheeledVehicle::groundMask)
        .op("reset", &WheeledVehicle::reset)
        .op("rebuild", &WheeledVehicle::rebuild);
}

WheeledVehicle::~WheeledVehicle() { leave(); }

void WheeledVehicle::onLiveStateChanged() {
    const bool want = alive() && object().isLive() && object().activeInHierarchy() && !object().isBeingDestroyed();
    if (!want) {
        leave();
        return;
    }
    // A second notification while live must not put the vehicle on the list twice.
    if (joined_) return;
    system_ = PhysicsSystem::of(world());
    if (!system_) return;
    system_->vehicles_.push_back(this);
    joined_ = true;
}

void WheeledVehicle::leave() {
    // The destructor calls this too, often after an earlier leave, so a repeated call has to find
    // nothing to do.
    if (!joined_ || !system_) {
        joined_ = false;
        return;
    }
    if (id_) system_->backend().removeVehicle(id_);
    id_ = {};
    // The list holds plain pointers; one left behind would outlive this component.
    std::erase(system_->vehicles_, this);
    joined_ = false;
}

// Limits are applied to the copy only, so the fields keep what was written: a radius of 0 goes out
// as 0.01 and a rollInfluence of 1.5 as 1.
phys::VehicleDesc WheeledVehicle::desc() const {
    phys::VehicleDesc d;
    d.groundMask = static_cast<std::uint32_t>(groundMask);
    d.rollingResistance = std::max(rollingResistance, 0.0f);
    for (const Wheel& w : wheels) {
        phys::WheelDesc wd;
        wd.position = w.position;
        wd.radius = std::max(w.radius, 0.01f);
        wd.suspensionRestLength = std::max(w.suspensionRestLength, 0.0f);
        wd.suspensionTravel = std::max(w.suspensionTravel, 0.0f);
        wd.suspensionStiffness = std::max(w.suspensionStiffness, 0.0f);
        wd.dampingCompression = std::max(w.dampingCompression, 0.0f);
        wd.dampingRelaxation = std::max(w.dampingRelaxation, 0.0f);
        wd.friction = std::max(w.friction, 0.0f);
        wd.rollInfluence = std::clamp(w.rollInfluence, 0.0f, 1.0f);
        wd.steered = w.steered;
        wd.driven = w.driven;
        wd.braked = w.braked;
        // Pushed in list order, which lets placeWheels() use one index for both the physics wheel
        // and its model.
        d.wheels.push_back(wd);
    }
    return d;
}

// Only stores the inputs; they reach the vehicle when prepare() next runs.
void WheeledVehicle::setInputs(float throttle, float brake, float steer) {
    throttle_ = std::clamp(throttle, -1.0f, 1.0f);
    brake_ = std::clamp(brake, 0.0f, 1.0f);
    steer_ = std::clamp(steer, -1.0f, 1.0f);
}

phys::VehicleControls WheeledVehicle::controls() const {
    phys::VehicleControls c;
    // Reverse has its own limit and keeps the sign: throttle -0.5 with maxReverseForce 2000 gives
    // -1000.
    c.engineForce = throttle_ >= 0.0f ? throttle_ * maxEngineForce : throttle_ * maxReverseForce;
    c.brakeForce = brake_ * maxBrakeForce;
    c.steerAngle = steer_ * maxSteerAngle;
    return c;
}

void WheeledVehicle::prepare(PhysicsSystem& system) {
    phys::PhysicsWorld& backend = system.backend();
    Rigidbody* rb = object().getComponent<Rigidbody>();
    // A vehicle needs a simulated, dynamic body and at least one wheel. While that fails it is
    // taken out, and a later call builds it again once all of it holds.
    const bool usable = rb && rb->isSimulated() && !rb->isKinematicNow() && !wheels.empty();
    if (!usable) {
        if (id_) backend.removeVehicle(id_);
        id_ = {};
        return;
    }
    // Made anew when there is none yet, when dirty_ asks for it, when the body is in the world
    // under another id, or when the physics world no longer has the vehicle. desc() is read only
    // here, so a wheel field changed meanwhile does not reach a standing vehicle.
    if (!id_ || dirty_ || builtOn_ != rb->bodyId() || !backend.hasVehicle(id_)) {
        if (id_) backend.removeVehicle(id_);
        id_ = backend.createVehicle(rb->bodyId(), desc());
        builtOn_ = rb->bodyId();
        dirty_ = false;
    }
    // Sent at every call, so new inputs and changed force or angle limits work without a rebuild.
    backend.setVehicleControls(id_, controls());
}

void WheeledVehicle::placeWheels(PhysicsSystem& system) {
    if (!id_) return;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        SceneObject* v = wheels[i].visual.get();
        // A wheel without a model still rolls; it just has nothing to place.
        if (!v) continue;
        const phys::WheelState s = system.backend().wheelState(id_, i);
        v->transform().setPositionAndRotation(s.pose.position, s.pose.rotation);
    }
}

float WheeledVehicle::forwardSpeed() const {
    return id_ && system_ ? system_->backend().vehicleForwardSpeed(id_) : 0.0f;
}

int WheeledVehicle::wheelsOnGround() const {
    int n = 0;
    for (std::size_t i = 0; i < wheels.size(); ++i) n += wheelState(i).onGround ? 1 : 0;
    return n;
}

phys::WheelState WheeledVehicle::wheelState(std::size_t wheel) const {
    return id_ && system_ ? system_->backend().wheelState(id_, wheel) : phys::WheelState{};
}

void WheeledVehicle::reset() {
    // Has to come first, because controls() below is computed from these inputs and would
    // otherwise send the old throttle again.
    setInputs(0, 0, 0);
    // The body is put to rest even when no vehicle is built on it.
    if (Rigidbody* rb = object().getComponent<Rigidbody>()) rb->sleep();
    if (id_ && system_) {
        // Sent at once instead of waiting for prepare(), so the old engine force is gone before
        // the vehicle is reset.
        system_->backend().setVehicleControls(id_, controls());
        system_->backend().resetVehicle(id_);
    }
}

}  // namespace cr
