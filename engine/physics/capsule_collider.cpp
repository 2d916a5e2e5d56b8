/*
 * Stores a capsule's radius, height and axis and hands them to scaledCapsule each time a shape is
 * wanted. Each setter stores its value before calling shapeChanged, so a rebuild reads the new
 * one.
 */
#include "engine/physics/capsule_collider.h"

#include "engine/assets/field_codecs.h"
#include "engine/physics/collider_shape.h"

#include <spdlog/spdlog.h>

namespace cr {

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    // An axis of 3, say, is logged as given and then stored as 1, so direction_ stays within 0 to
    // 2.
    if (axis < 0 || axis > 2) {
        spdlog::error("CapsuleCollider direction {} is not 0, 1 or 2 (x, y, z); using 1", axis);
        axis = 1;
    }
    direction_ = axis;
    shapeChanged();
}

phys::Shape CapsuleCollider::makeShape(const Vec3& scale) const {
    return scaledCapsule(radius_, height_, direction_, center_, scale);
}

void CapsuleCollider::describe(TypeRegistry& registry) {
    registry.component<CapsuleCollider>("CapsuleCollider")
        .base<Collider>()
        .property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
        .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
        .property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}

}  // namespace cr
