#pragma once
// Line lists of the navmesh polygons for a debug renderer: outer edges (where agents cannot pass)
// stand out from the inner edges between polygons.
#include "engine/nav/backend/nav_mesh.h"

#include <glm/glm.hpp>

#include <vector>

namespace cr {

struct NavDebugLine {
    glm::vec3 start{0};  ///< World units.
    glm::vec3 end{0};    ///< World units.
    glm::vec4 colour{1}; ///< RGBA, 0..1.
};

struct NavDebugStyle {
    /// Edges between two polygons (RGBA).
    glm::vec4 innerEdge{0.2f, 0.6f, 1.0f, 0.5f};
    /// Edges where the walkable surface ends (RGBA).
    glm::vec4 outerEdge{0.1f, 0.2f, 0.9f, 1.0f};
    /// Lines are raised this far above the polygons so they do not sink into the floor, world units.
    float lift = 0.02f;
};

/// Every polygon edge of `mesh` once: edges shared by two polygons (also across tiles) appear a
/// single time, coloured `innerEdge`; edges with no neighbour are coloured `outerEdge`.
std::vector<NavDebugLine> navMeshDebugLines(const NavMesh& mesh, const NavDebugStyle& style = {});

}  // namespace cr
