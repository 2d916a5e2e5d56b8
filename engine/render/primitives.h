#pragma once
// Procedural meshes for the low-poly look. Every closed shape is watertight (each edge shared by
// exactly two triangles once positions are welded) with outward, unit normals. Sizes match the
// usual primitive conventions so a part scaled (1, 1, 1) is one world unit across.
#include "engine/render/mesh_data.h"

#include <glm/glm.hpp>

#include <vector>

namespace cr {

/// Axis-aligned box centred on the origin; `size` in world units. Always flat-shaded.
MeshData makeCube(const glm::vec3& size = {1, 1, 1});
/// UV sphere centred on the origin. `segments` around Y (>= 3), `rings` from pole to pole (>= 2).
/// `flat` gives per-face normals (faceted), otherwise smooth normals.
MeshData makeSphere(float radius = 0.5f, int segments = 12, int rings = 8, bool flat = true);
/// Capsule along Y: `height` is the full length including both caps (world units, at least
/// 2 * radius). `capRings` rings per hemisphere (>= 1).
MeshData makeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int capRings = 3,
                     bool flat = true);
/// Capped cylinder along Y centred on the origin; `height` world units.
MeshData makeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 12, bool flat = true);
/// Capped cone along Y, apex up, centred on the origin.
MeshData makeCone(float radius = 0.5f, float height = 1.0f, int segments = 12, bool flat = true);
/// Flat ground piece in the XZ plane facing +Y, centred; `divisions` squares along each side.
MeshData makePlane(float width = 10.0f, float depth = 10.0f, int divisions = 1);
/// Single quad in the XY plane facing -Z (toward a camera looking along +Z), centred.
MeshData makeQuad(float width = 1.0f, float height = 1.0f);
/// Surface of revolution around Y. `profile` holds (radius, y) points from top to bottom in world
/// units; a point repeated twice in a row makes a sharp crease there; a radius of 0 at either end
/// closes that end. Faces point away from the axis when the profile runs downward.
MeshData makeLathe(const std::vector<glm::vec2>& profile, int segments = 12, bool flat = true);
/// A simple polygon in the XY plane (world units, either winding, no self-crossings) extruded
/// along Z over `depth`, centred on z = 0, with both ends capped.
MeshData makeExtrusion(const std::vector<glm::vec2>& polygon, float depth = 0.2f);

}  // namespace cr
