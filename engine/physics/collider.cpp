#include "engine/physics/collider.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace cr {

Collider::~Collider() {
    // Torn down with its world: no callbacks then. (Derived parts are gone already, so nothing
    // virtual may run here; the ids are all the system needs.)
    if (system_ && id_) system_->leaveCollider(*this, false);
}

PhysicsSystem* Collider::findSystem() const {
    if (system_) return system_;
    return owner_ ? PhysicsSystem::of(world()) : nullptr;
}

int Collider::layer() const { return object().layer(); }

void Collider::onEnable() {
    if (PhysicsSystem* s = findSystem()) s->joinCollider(*this);
}

void Collider::onDisable() {
    if (system_ && id_) system_->leaveCollider(*this, true);
}

void Collider::setTrigger(bool on) {
    if (trigger_ == on) return;
    trigger_ = on;
    if (system_) system_->retrigger(*this);
}

void Collider::setCenter(const Vec3& c) {
    center_ = c;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (system_) system_->reshape(*this);
}

void Collider::describe(TypeRegistry& registry) {
    registry.component<Collider>("Collider")
        .property("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
        .property("center", &Collider::center, &Collider::setCenter);
}

}  // namespace cr
