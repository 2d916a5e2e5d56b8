#pragma once
// The built-in shapes a mesh renderer can draw by name, at the usual primitive sizes: cube and
// sphere 1 across, capsule and cylinder 1 across and 2 tall (along Y), cone 1 across and 1 tall,
// plane 10 x 10 in XZ facing up, quad 1 x 1 in XY facing -Z. All low-poly and flat-shaded.
#include "engine/render/mesh_data.h"
#include "engine/render/model.h"

namespace cr {

enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

/// The name used in scene files ("Cube", "Sphere" ...).
const char* primitiveMeshName(PrimitiveMesh mesh);

/// The model-part shape and parameters that make this primitive, so primitives and model parts of
/// the same shape share one GPU mesh.
PartShape primitiveShape(PrimitiveMesh mesh);
const PartShapeParams& primitiveParams(PrimitiveMesh mesh);
/// Bounds in the mesh's own space (world units before the object's scale); no GPU needed.
const Bounds& primitiveBounds(PrimitiveMesh mesh);
/// Planes and quads are seen from both sides.
bool primitiveTwoSided(PrimitiveMesh mesh);

}  // namespace cr
