#pragma once
// Point and line questions about a navmesh: nearest point, a point within a radius, a straight walk
// over the surface, and a path between two points. Main thread only.
#include "engine/nav/backend/nav_mesh.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <vector>

class dtNavMeshQuery;
class dtQueryFilter;

namespace cr {

/// Result of walking a straight line over the mesh.
struct NavRaycastHit {
    /// The line left the walkable surface (hit a wall edge) before reaching its end.
    bool hit = false;
    /// Where the walk stopped: the wall point when `hit`, else the end point (on the mesh).
    glm::vec3 position{0};
    /// Wall normal in the ground plane when `hit`, else zero.
    glm::vec3 normal{0};
    /// Share of the line walked, 0..1.
    float fraction = 1;
};

/// A path over the mesh as its corner points.
struct NavPath {
    /// From the start (on the mesh) to the end point reached; empty when no path was found.
    std::vector<glm::vec3> corners;
    /// The path ends at the requested end; false when it stops at the nearest reachable point.
    bool complete = false;
    /// Length along the corners, world units.
    float length = 0;
};

class NavQuery {
public:
    /// `maxSearchNodes`: polygons a path search may visit (bigger meshes need more; >= 64).
    explicit NavQuery(std::shared_ptr<const NavMesh> mesh, int maxSearchNodes = 4096);
    ~NavQuery();
    NavQuery(const NavQuery&) = delete;
    NavQuery& operator=(const NavQuery&) = delete;

    /// Nearest point on the mesh to `point` inside the box `point` ± `halfExtents` (world units);
    /// none when no polygon is in the box.
    std::optional<glm::vec3> nearestPoint(const glm::vec3& point,
                                          const glm::vec3& halfExtents = {2, 4, 2}) const;
    /// Nearest point on the mesh no farther than `maxDistance` (world units, straight-line
    /// distance) from `point`; none when the mesh is not that near.
    std::optional<glm::vec3> samplePosition(const glm::vec3& point, float maxDistance) const;
    /// Walks from `from` (snapped onto the mesh within the default box) toward `to`, in the ground
    /// plane; none when `from` is not near the mesh.
    std::optional<NavRaycastHit> raycast(const glm::vec3& from, const glm::vec3& to) const;
    /// Path from `from` to `to`, both snapped onto the mesh within the default box.
    NavPath findPath(const glm::vec3& from, const glm::vec3& to) const;

    /// The Detour objects behind the queries, for the crowd of this back end.
    dtNavMeshQuery* detour() const { return query_; }
    const dtQueryFilter& filter() const;
    const NavMesh& mesh() const { return *mesh_; }

private:
    std::shared_ptr<const NavMesh> mesh_;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
};

}  // namespace cr
