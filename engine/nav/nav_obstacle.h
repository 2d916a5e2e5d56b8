#pragma once
// A box on its object that blocks and carves the navmesh: no floor is left inside it or within the
// bake's agent radius of it. Taken in the object's world pose when the scene's navmesh is baked.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace cr {

class TypeRegistry;

class NavObstacle final : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    /// Centre of the box in the object's own space, world units.
    Vec3 center{0};
    /// Size of the box in the object's own space (scaled with the object), world units.
    Vec3 size{1, 1, 1};
};

}  // namespace cr
