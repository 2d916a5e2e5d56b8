/*
 * Supplies the sphere's shape to the collider base, from the unscaled radius, the centre and the
 * scale handed in.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/assets/field_codecs.h"
#include "engine/physics/collider_shape.h"

namespace cr {

void SphereCollider::setRadius(float r) {
    // Stored before the notice, as makeShape() reads radius_.
    radius_ = r;
    shapeChanged();
}

phys::Shape SphereCollider::makeShape(const Vec3& scale) const { return scaledSphere(radius_, center_, scale); }

void SphereCollider::describe(TypeRegistry& registry) {
    registry.component<SphereCollider>("SphereCollider")
        .base<Collider>()
        .property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

}  // namespace cr
