/*
 * Keeps a box's edge lengths and builds its shape through scaledBox; resizing calls shapeChanged,
 * which has no effect while the collider has no system.
 */
#include "engine/physics/box_collider.h"

#include "engine/assets/field_codecs.h"
#include "engine/physics/collider_shape.h"

namespace cr {

void BoxCollider::setSize(const Vec3& s) {
    size_ = s;
    shapeChanged();
}

phys::Shape BoxCollider::makeShape(const Vec3& scale) const { return scaledBox(size_, center_, scale); }

void BoxCollider::describe(TypeRegistry& registry) {
    registry.component<BoxCollider>("BoxCollider").base<Collider>().property("size", &BoxCollider::size, &BoxCollider::setSize);
}

}  // namespace cr
