#pragma once
// A capsule collider: a cylinder with half-sphere caps, lengthwise along one of the object's axes.
#include "engine/physics/collider.h"

namespace cr {

class TypeRegistry;

class CapsuleCollider final : public Collider {
public:
    static void describe(TypeRegistry& registry);

    /// World units, before scale.
    float radius() const { return radius_; }
    void setRadius(float r);
    /// Full length including both caps (world units, before scale); raised to 2 × radius.
    float height() const { return height_; }
    void setHeight(float h);
    /// The object's axis it lies along: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void setDirection(int axis);

protected:
    phys::Shape makeShape(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace cr
