#include "engine/nav/nav_surface.h"

namespace cr {

TriangleMesh NavSurface::localGeometry() const {
    if (mesh) return *mesh;
    TriangleMesh box = TriangleMesh::box(size);
    for (Vec3& p : box.positions) p += center;
    return box;
}

}  // namespace cr
