/*
 * Measures, reshapes and joins triangle meshes in plain memory. flatShaded gives each triangle its
 * own three vertices, weldFaceted goes the other way and merges equal corners, and isFaceted tells
 * whether a mesh's normals already suit the faceted look. The two converters return a new mesh,
 * while transformMesh and appendMesh change their first argument. Every index must be below the
 * vertex count.
 */
#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace cr {

Bounds computeBounds(const MeshData& mesh) {
    Bounds b;
    if (mesh.vertices.empty()) return b;
    b.min = b.max = mesh.vertices.front().position;
    for (const Vertex& v : mesh.vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    b.centre = (b.min + b.max) * 0.5f;
    // The radius needs a second pass because the centre is known only once the box is complete.
    // Comparing squared distances leaves a single square root for the end.
    float r2 = 0;
    for (const Vertex& v : mesh.vertices) {
        glm::vec3 d = v.position - b.centre;
        r2 = std::max(r2, glm::dot(d, d));
    }
    b.radius = std::sqrt(r2);
    return b;
}

MeshData flatShaded(const MeshData& mesh) {
    MeshData out;
    out.toned = mesh.toned;
    out.vertices.reserve(mesh.indices.size());
    out.indices.reserve(mesh.indices.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        Vertex a = mesh.vertices[mesh.indices[t]];
        Vertex b = mesh.vertices[mesh.indices[t + 1]];
        Vertex c = mesh.vertices[mesh.indices[t + 2]];
        glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        float len = glm::length(n);
        if (len <= 1e-12f) continue;  // a sliver has no face to light
        n /= len;
        a.normal = b.normal = c.normal = n;
        auto base = static_cast<std::uint32_t>(out.vertices.size());
        out.vertices.insert(out.vertices.end(), {a, b, c});
        out.addTriangle(base, base + 1, base + 2);
    }
    return out;
}

bool isFaceted(const MeshData& mesh) {
    if (mesh.indices.empty()) return false;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[t]];
        const Vertex& b = mesh.vertices[mesh.indices[t + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[t + 2]];
        if (a.normal != b.normal || a.normal != c.normal) return false;
        glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        float len = glm::length(n);
        // 0.999 is the cosine of about 2.6 degrees, which leaves room for rounding. One triangle
        // without area makes the whole mesh count as not faceted.
        if (len <= 0 || glm::dot(n / len, a.normal) < 0.999f) return false;
    }
    return true;
}

MeshData weldFaceted(const MeshData& mesh) {
    using Key = std::tuple<float, float, float, float, float, float>;
    std::map<Key, std::uint32_t> seen;
    MeshData out;
    out.toned = mesh.toned;
    out.indices.reserve(mesh.indices.size());
    for (std::uint32_t i : mesh.indices) {
        const Vertex& v = mesh.vertices[i];
        // The normal stays out of the key so that faces meeting at a corner merge there. The match
        // is exact, so corners on a uv seam or a hair apart stay separate.
        Key k{v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y, v.tone};
        auto it = seen.find(k);
        if (it == seen.end()) {
            it = seen.emplace(k, static_cast<std::uint32_t>(out.vertices.size())).first;
            out.vertices.push_back({v.position, glm::vec3(0), v.uv, v.tone});
        }
        out.vertices[it->second].normal += v.normal;
        out.indices.push_back(it->second);
    }
    for (Vertex& v : out.vertices) {
        float len = glm::length(v.normal);
        // Opposite normals can cancel to zero, which cannot be normalised, so such a vertex points
        // up.
        v.normal = len > 0 ? v.normal / len : glm::vec3(0, 1, 0);
    }
    return out;
}

void transformMesh(MeshData& mesh, const glm::mat4& m) {
    // The inverse transpose keeps normals square to the surface under uneven scale; it needs the
    // 3x3 part of the matrix to be invertible.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    for (Vertex& v : mesh.vertices) {
        v.position = glm::vec3(m * glm::vec4(v.position, 1));
        glm::vec3 n = nm * v.normal;
        float len = glm::length(n);
        v.normal = len > 0 ? n / len : glm::vec3(0, 1, 0);
    }
    if (glm::determinant(glm::mat3(m)) < 0) {
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
            std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
    }
}

void appendMesh(MeshData& dst, const MeshData& src) {
    // Taken before the insert: with 4 vertices already in dst, index 2 of src becomes 6.
    auto base = static_cast<std::uint32_t>(dst.vertices.size());
    dst.toned = dst.toned || src.toned;
    dst.vertices.insert(dst.vertices.end(), src.vertices.begin(), src.vertices.end());
    dst.indices.reserve(dst.indices.size() + src.indices.size());
    for (std::uint32_t i : src.indices) dst.indices.push_back(base + i);
}

}  // namespace cr
