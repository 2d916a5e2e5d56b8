#pragma once
// Turns what a scene marks for navigation (NavSurface and NavObstacle components) into the
// triangle soup a navmesh is baked from, in world space.
#include "engine/assets/triangle_mesh.h"
#include "engine/math/math.h"
#include "engine/nav/backend/nav_bake_input.h"

#include <string>
#include <vector>

namespace cr {

class World;

/// The bake input of a scene and what went into it.
struct NavSceneInput {
    NavBakeInput input;
    /// Surfaces and obstacles taken.
    int surfaces = 0;
    int obstacles = 0;
    /// One line per surface left out (a mesh that is not usable), naming its object.
    std::vector<std::string> skipped;
};

/// Appends `mesh` (in its own space) moved by `localToWorld`. Triangles facing down (by the
/// mesh's winding, see TriangleMesh) only block; the others are floor where their slope allows.
void addNavSurface(NavBakeInput& input, const TriangleMesh& mesh, const Mat4& localToWorld);

/// Every enabled NavSurface and NavObstacle on an active object of `world`, in world space.
NavSceneInput gatherNavSceneInput(const World& world);

}  // namespace cr
