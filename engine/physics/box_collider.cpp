#include "engine/physics/box_collider.h"

#include "engine/physics/collider_shape.h"

namespace cr {

void BoxCollider::setSize(const Vec3& s) {
    size_ = s;
    shapeChanged();
}

phys::Shape BoxCollider::makeShape(const Vec3& scale) const { return scaledBox(size_, center_, scale); }

}  // namespace cr
