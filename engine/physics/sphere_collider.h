#pragma once
// A sphere collider.
#include "engine/physics/collider.h"

namespace cr {

class TypeRegistry;

class SphereCollider final : public Collider {
public:
    static void describe(TypeRegistry& registry);

    /// World units, before scale (the largest scale axis applies).
    float radius() const { return radius_; }
    void setRadius(float r);

protected:
    phys::Shape makeShape(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace cr
