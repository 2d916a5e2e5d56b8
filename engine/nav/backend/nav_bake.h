#pragma once
// Bakes a navmesh from a triangle soup with Recast, tile by tile (tiles are baked on several
// threads; the result does not depend on how many).
#include "engine/nav/backend/nav_bake_input.h"
#include "engine/nav/backend/nav_bake_params.h"
#include "engine/nav/backend/nav_mesh.h"

#include <memory>
#include <string>

namespace cr {

struct NavBakeResult {
    /// Null when the bake failed.
    std::shared_ptr<NavMesh> mesh;
    /// Why it failed; empty on success. Also logged as an error.
    std::string error;
    /// Wall-clock time of the bake, milliseconds.
    double milliseconds = 0;
};

/// Bakes `input` with `params`. An input with no walkable floor gives a mesh with no polygons
/// (agents cannot be placed on it), not a failure.
NavBakeResult bakeNavMesh(const NavBakeInput& input, const NavBakeParams& params);

}  // namespace cr
