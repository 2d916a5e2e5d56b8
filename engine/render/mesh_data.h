#pragma once
// Triangle meshes on the CPU side: what the generators produce and what Mesh uploads.
// Front faces wind clockwise as seen from outside (left-handed world), so for a triangle (a, b, c)
// cross(b - a, c - a) points out of the surface.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace cr {

struct Vertex {
    glm::vec3 position{0};
    /// Unit length.
    glm::vec3 normal{0, 1, 0};
    glm::vec2 uv{0};
    /// Which of a toned material's two colours the surface takes here: the first below 0, the
    /// second above, split where it crosses 0 (only read when the mesh is toned).
    float tone = 0;
};

/// A bounding sphere and box in the mesh's own space (world units).
struct Bounds {
    glm::vec3 centre{0};
    float radius = 0;
    glm::vec3 min{0};
    glm::vec3 max{0};
};

struct MeshData {
    std::vector<Vertex> vertices;
    /// Three per triangle.
    std::vector<std::uint32_t> indices;
    /// The vertices' tones mean something: drawn with the two-colour variant.
    bool toned = false;

    std::size_t triangleCount() const { return indices.size() / 3; }
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.insert(indices.end(), {a, b, c});
    }
};

/// Box around every vertex, and a sphere around the box centre that holds every vertex.
Bounds computeBounds(const MeshData& mesh);

/// The low-poly look: every triangle gets its own three vertices carrying the face normal, so
/// lighting is constant across each face.
MeshData flatShaded(const MeshData& mesh);

/// True when the three vertices of every triangle carry that triangle's face normal (what
/// flatShaded and makeCube make).
bool isFaceted(const MeshData& mesh);

/// The same faceted surface with shared corners: vertices of equal position, uv and tone become one,
/// carrying the average of the face normals around it. Drawn with normals taken from the surface
/// itself (screen-space derivatives) it looks exactly as faceted, with a third of the vertices to
/// transform.
MeshData weldFaceted(const MeshData& mesh);

/// Moves every vertex by `m` (normals by its inverse transpose, renormalised). A mirroring matrix
/// also flips the triangle winding so front faces stay outside.
void transformMesh(MeshData& mesh, const glm::mat4& m);

/// Appends `src` to `dst` (indices offset).
void appendMesh(MeshData& dst, const MeshData& src);

}  // namespace cr
