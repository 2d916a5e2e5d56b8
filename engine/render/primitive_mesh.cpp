/*
 * Answers questions about the built-in shapes from one table with a row per enumerator: scene
 * name, part shape, shape parameters and bounds. The table is filled on the first lookup, when
 * each shape's mesh is built on the CPU just to measure its bounds and then dropped. The public
 * functions read it through `info`, except the two-sided test, which compares enumerators
 * directly.
 */
#include "engine/render/primitive_mesh.h"

#include <array>

namespace cr {

namespace {

// Segment counts are the model files' defaults, so a primitive and a model part of the same shape
// share one mesh (and batch together).
struct PrimitiveInfo {
    const char* name;
    PartShape shape;
    PartShapeParams params;
    Bounds bounds;
};

PartShapeParams params(float radius, float height, int segments, int rings) {
    PartShapeParams p;
    p.radius = radius;
    p.height = height;
    p.segments = segments;
    p.rings = rings;
    return p;
}

const std::array<PrimitiveInfo, 7>& table() {
    static const std::array<PrimitiveInfo, 7> t = [] {
        PartShapeParams plane;
        plane.width = 10;
        plane.depth = 10;
        PartShapeParams quad;
        quad.width = 1;
        quad.height = 1;
        // Rows are found by position, so they must stand in the same order as the PrimitiveMesh
        // enumerators.
        std::array<PrimitiveInfo, 7> out = {{
            {"Cube", PartShape::Cube, PartShapeParams{}, {}},
            {"Sphere", PartShape::Sphere, params(0.5f, 1, 10, 6), {}},
            {"Capsule", PartShape::Capsule, params(0.5f, 2, 10, 3), {}},
            {"Cylinder", PartShape::Cylinder, params(0.5f, 2, 10, 6), {}},
            {"Cone", PartShape::Cone, params(0.5f, 1, 10, 6), {}},
            {"Plane", PartShape::Plane, plane, {}},
            {"Quad", PartShape::Quad, quad, {}},
        }};
        // Measured from the real mesh, so bounds follow any change to the parameters above.
        for (PrimitiveInfo& p : out) p.bounds = computeBounds(buildPartMesh(p.shape, p.params));
        return out;
    }();
    return t;
}

// A value outside the enumeration gives row 0, the cube, instead of reading past the table.
const PrimitiveInfo& info(PrimitiveMesh m) {
    auto i = static_cast<std::size_t>(m);
    return table()[i < table().size() ? i : 0];
}

}  // namespace

const char* primitiveMeshName(PrimitiveMesh m) { return info(m).name; }
PartShape primitiveShape(PrimitiveMesh m) { return info(m).shape; }
const PartShapeParams& primitiveParams(PrimitiveMesh m) { return info(m).params; }
const Bounds& primitiveBounds(PrimitiveMesh m) { return info(m).bounds; }
bool primitiveTwoSided(PrimitiveMesh m) { return m == PrimitiveMesh::Plane || m == PrimitiveMesh::Quad; }

}  // namespace cr
