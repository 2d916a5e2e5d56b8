#pragma once
// The triangle soup a navmesh is baked from, in world space (left-handed, Y up). The scene hands in
// the triangles of the objects it marks walkable, plus whatever should only block.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace cr {

class Fnv1a64;

/// A convex prism that removes the mesh inside it: everything whose floor lies between minY and
/// maxY over the footprint is cut away, and the usual agent clearance is kept around the cut.
struct NavCarveVolume {
    /// Corners of the convex footprint, (x, z) in world units, either winding.
    std::vector<glm::vec2> footprint;
    /// Floor heights covered, world units.
    float minY = 0;
    float maxY = 0;
};

struct NavBakeInput {
    /// Triangle corners, world units.
    std::vector<glm::vec3> vertices;
    /// Three indices into `vertices` per triangle.
    std::vector<std::uint32_t> indices;
    /// One flag per triangle. Walkable triangles become floor where their slope allows (winding
    /// does not matter: a surface's slope alone decides); the others only block.
    std::vector<std::uint8_t> triangleWalkable;
    std::vector<NavCarveVolume> carveVolumes;

    std::size_t triangleCount() const { return indices.size() / 3; }

    /// Appends triangles; `triangleIndices` index into `corners` (they are offset on the way in).
    void addTriangles(const std::vector<glm::vec3>& corners,
                      const std::vector<std::uint32_t>& triangleIndices, bool walkable);
    /// Appends a flat rectangle at height `y` spanning `min`..`max` in (x, z), world units.
    void addGround(glm::vec2 min, glm::vec2 max, float y);
    /// Appends the 12 triangles of a box; `halfExtents` in world units, turned by `rotation`.
    void addBox(const glm::vec3& centre, const glm::vec3& halfExtents, const glm::quat& rotation,
                bool walkable);
    /// A carve volume covering a box's footprint (the convex hull of its corners seen from above)
    /// and its height range.
    void addCarveBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                     const glm::quat& rotation);
    /// A blocking box that also carves its inside, so no unreachable floor is left under it. Solid
    /// geometry alone leaves the floor inside a closed box as an island no agent can reach, which a
    /// nearest-point query may still find.
    void addObstacleBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                        const glm::quat& rotation = glm::quat(1, 0, 0, 0));

    /// Empty when the input can be baked, else what is wrong with it.
    std::string validate() const;
    /// Bounds of all vertices, world units (both zero when there are none).
    void bounds(glm::vec3& min, glm::vec3& max) const;
};

/// Feeds the whole input (vertices, triangles, flags, volumes) into `hash`.
void hashInto(Fnv1a64& hash, const NavBakeInput& input);

/// Convex hull of points in the plane, counter-clockwise, without repeated or collinear points.
std::vector<glm::vec2> convexHull(std::vector<glm::vec2> points);

}  // namespace cr
