/*
 * Describes an upright capsule to the physics world and moves it on request. Some setters clamp
 * their value, and all but the one for the minimum move distance pass the change on through
 * shapeChanged. A move syncs the scene, runs on the physics system's controller and is then
 * written to the object's transform; the flags and velocity it leaves behind are what callers read
 * afterwards.
 */
#include "engine/physics/character_controller.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/backend/character_controller.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/physics_system.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace cr {

CharacterController::CharacterController() = default;

void CharacterController::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CharacterController::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CharacterController::setStepOffset(float h) {
    stepOffset_ = std::max(0.0f, h);
    shapeChanged();
}

void CharacterController::setSlopeLimit(float degrees) {
    slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f);
    shapeChanged();
}

void CharacterController::setSkinWidth(float w) {
    // Held at 1e-4 or more, so a zero or negative width still leaves a small gap.
    skinWidth_ = std::max(1e-4f, w);
    shapeChanged();
}

void CharacterController::setMinMoveDistance(float d) {
    // The physics world takes this when the controller is made; it applies from the next join.
    minMoveDistance_ = std::max(0.0f, d);
}

phys::Shape CharacterController::makeShape(const Vec3& scale) const {
    return scaledCapsule(radius_, height_, 1, center_, scale);
}

// Uses the same scaledCapsule call as makeShape, so both agree on radius and height. The step
// offset follows the vertical scale without its sign: 0.3 under a y scale of -2 gives 0.6. Slope
// limit, skin width and minimum distance go in unscaled.
phys::ControllerDesc CharacterController::describe(const Vec3& position, const Vec3& scale) const {
    const phys::CapsuleShape capsule = scaledCapsule(radius_, height_, 1, center_, scale);
    phys::ControllerDesc d;
    d.position = position;
    d.radius = capsule.radius;
    d.height = capsule.height;
    d.centre = capsule.centre;
    d.stepOffset = stepOffset_ * std::abs(scale.y);
    d.slopeLimit = slopeLimit_;
    d.skinWidth = skinWidth_;
    d.minMoveDistance = minMoveDistance_;
    return d;
}

std::uint32_t CharacterController::move(const Vec3& delta) {
    PhysicsSystem* s = findSystem();
    // findSystem can return the world's system before this collider has joined it, so id_ is
    // tested as well.
    phys::CharacterController* ctl = s && id_ ? s->backend().controller(controllerId_) : nullptr;
    if (!ctl) {
        if (!warnedOut_) {
            warnedOut_ = true;
            spdlog::error("CharacterController.move on '{}': the controller is not in the physics world "
                          "(switched off, inactive, or no physics system)",
                          owner_ ? object().path() : std::string("?"));
        }
        return CollidedNone;
    }
    // Whatever was moved by hand since the last step (this object included) is where it was put
    // before the capsule sweeps through the world.
    s->syncTransforms(world());
    flags_ = ctl->move(delta);
    Transform& t = transform();
    t.setPosition(ctl->position());
    // Read after setPosition, so the remembered version is that of the pose this move wrote.
    seenVersion_ = t.poseVersion();
    seenParent_ = t.parent();
    const float dt = world().time().deltaTime();
    // Based on the distance achieved, not on delta: 0.1 units in 0.02 s reads as 5 units per
    // second. A zero frame time gives zero velocity instead of a division by zero.
    velocity_ = dt > 0 ? ctl->lastMove() / dt : Vec3(0);
    return flags_;
}

void CharacterController::describe(TypeRegistry& registry) {
    registry.component<CharacterController>("CharacterController")
        .base<Collider>()
        .property("radius", &CharacterController::radius, &CharacterController::setRadius)
        .property("height", &CharacterController::height, &CharacterController::setHeight)
        .property("stepOffset", &CharacterController::stepOffset, &CharacterController::setStepOffset)
        .property("slopeLimit", &CharacterController::slopeLimit, &CharacterController::setSlopeLimit)
        .property("skinWidth", &CharacterController::skinWidth, &CharacterController::setSkinWidth)
        .property("minMoveDistance", &CharacterController::minMoveDistance, &CharacterController::setMinMoveDistance);
}

}  // namespace cr
