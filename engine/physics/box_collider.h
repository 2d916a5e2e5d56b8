#pragma once
// A box collider.
#include "engine/physics/collider.h"

namespace cr {

class TypeRegistry;

class BoxCollider final : public Collider {
public:
    static void describe(TypeRegistry& registry);

    /// Edge lengths in the object's own axes (world units, before scale).
    Vec3 size() const { return size_; }
    void setSize(const Vec3& s);

protected:
    phys::Shape makeShape(const Vec3& scale) const override;

private:
    Vec3 size_{1};
};

}  // namespace cr
