/*
 * Supplies a surface's geometry in object space and registers its fields. The result is returned
 * by value, so changing it leaves the mesh asset untouched.
 */
#include "engine/nav/nav_surface.h"

#include "engine/assets/field_codecs.h"

namespace cr {

TriangleMesh NavSurface::localGeometry() const {
    if (mesh) return *mesh;
    TriangleMesh box = TriangleMesh::box(size);
    for (Vec3& p : box.positions) p += center;
    return box;
}

void NavSurface::describe(TypeRegistry& registry) {
    registry.component<NavSurface>("NavSurface")
        .field("center", &NavSurface::center)
        .field("size", &NavSurface::size)
        .field("mesh", &NavSurface::mesh);
}

}  // namespace cr
