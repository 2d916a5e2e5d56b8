#pragma once
// Marks its object's geometry as floor for the navmesh: a box, or a triangle mesh asset, in the
// object's world pose at the time the scene's navmesh is baked. Moving it afterwards changes the
// mesh only at the next bake (NavigationSystem::rebake).
#include "engine/assets/assets.h"
#include "engine/assets/triangle_mesh.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace cr {

class TypeRegistry;

class NavSurface final : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    /// Centre of the box in the object's own space, world units. Ignored when `mesh` is set.
    Vec3 center{0};
    /// Size of the box in the object's own space (scaled with the object), world units. Ignored
    /// when `mesh` is set.
    Vec3 size{1, 1, 1};
    /// Walkable geometry in the object's own space; when set it replaces the box.
    AssetRef<TriangleMesh> mesh;

    /// The geometry in the object's own space: `mesh`, or the box.
    TriangleMesh localGeometry() const;
};

}  // namespace cr
