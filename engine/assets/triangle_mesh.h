#pragma once
// A plain triangle mesh: corner positions and three indices per triangle, and optionally one tone
// per corner. Walkable surfaces, mesh colliders and drawn geometry all start from one, so it
// carries no normals, colours or material and knows nothing of the systems that read it.
//
// Winding: front faces wind clockwise seen from outside (the world is left-handed), so for a
// triangle (a, b, c) cross(b - a, c - a) points out of the surface. The builders below keep to it.
//
// Two file forms hold the same mesh, chosen by the file name:
// - `*.mesh.json`, for meshes made by hand: {"positions": [x, y, z, ...], "indices": [0, 1, 2, ...]},
//   and optionally "tones": [t, ...] (one per corner); positions in world units of the mesh's own
//   space. Every mistake is reported as `path:line:column: message`.
// - `*.mesh.bin`, what the content tools write (a big mesh reads in a fraction of the JSON time and
//   memory): a 32-byte header, then the positions as little-endian 32-bit floats (x, y, z per
//   corner) and the indices as little-endian 32-bit unsigned integers. The header holds the magic
//   "CRTRIMSH", the form's version (uint32), the corner count and the index count (uint32 each),
//   the tone count (uint32) and the FNV-1a 64 checksum of everything after the header. Version 1
//   has no tones (the count is 0); version 2, written for a mesh with tones, has one per corner
//   after the indices, as little-endian 32-bit floats. A file whose sizes do not add up, whose
//   checksum does not match or whose mesh is unusable is reported as `path: message` and loads
//   nothing.
#include "engine/assets/json_doc.h"
#include "engine/math/math.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cr {

struct TriangleMesh {
    /// Corners, world units in the mesh's own space.
    std::vector<Vec3> positions;
    /// Three indices into `positions` per triangle.
    std::vector<std::uint32_t> indices;
    /// One per corner, or none: a value that varies smoothly over the surface, which a drawn mesh
    /// may split its colour by (the MeshRenderer's `toneColour` where it is above 0), so a boundary
    /// can cross triangles along a smooth line. Walking, colliding and navigating ignore it.
    std::vector<float> tones;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    /// Corner `corner` (0..2) of triangle `triangle`.
    const Vec3& corner(std::size_t triangle, int corner) const {
        return positions[indices[triangle * 3 + static_cast<std::size_t>(corner)]];
    }
    /// Outward normal of a triangle by the winding above, unit length; zero for a degenerate one.
    Vec3 faceNormal(std::size_t triangle) const;

    /// Empty when usable (at least one triangle, three indices each, all in range, finite
    /// positions, a finite tone for every corner or none), else what is wrong.
    std::string validate() const;
    /// Box around every corner, world units; both zero for an empty mesh.
    void bounds(Vec3& min, Vec3& max) const;

    /// The same mesh with every corner moved by `m`. A mirroring matrix (negative determinant)
    /// also flips each triangle, so front faces stay outside.
    TriangleMesh transformed(const Mat4& m) const;
    /// Appends `other`'s triangles (its indices offset past this mesh's corners). When either has
    /// tones the result has them, 0 for the corners of the one without.
    void append(const TriangleMesh& other);

    // --- builders ------------------------------------------------------------------------------
    /// A flat rectangle facing +Y at height 0, centred on the origin: `size.x` along x, `size.y`
    /// along z (world units), cut into `cellsX` × `cellsZ` quads (each at least 1).
    static TriangleMesh plane(Vec2 size, int cellsX = 1, int cellsZ = 1);
    /// A closed box of `size` (world units) centred on the origin: 8 corners, 12 triangles.
    static TriangleMesh box(Vec3 size);
    /// Ground shaped by `height(x, z)` (world units) over a rectangle centred on the origin,
    /// `size.x` by `size.y` (world units along x and z), sampled at the corners of `cellsX` ×
    /// `cellsZ` quads (each at least 1). Faces up.
    static TriangleMesh heightfield(Vec2 size, int cellsX, int cellsZ,
                                    const std::function<float(float x, float z)>& height);

    // --- files ---------------------------------------------------------------------------------
    /// Reads the file form above; throws FileError at the offending value.
    static TriangleMesh fromJson(const JsonDoc& doc);
    /// The file form of this mesh.
    nlohmann::json toJson() const;
    /// The binary form above.
    std::vector<unsigned char> toBinary() const;
    /// Reads the binary form; false with `why` set (no file name) and `out` untouched when the
    /// bytes are not a whole, usable mesh.
    static bool fromBinary(const unsigned char* data, std::size_t size, TriangleMesh& out, std::string& why);
    /// True for a file name of the binary form (`.bin`).
    static bool isBinaryPath(const std::filesystem::path& file);

    /// Loads a mesh file of either form (by its name); null with `error` set (`path:line:column:
    /// message`, or `path: message` for the binary form) when it cannot. `displayPath` names the
    /// file in messages (the asset path), else the file path.
    static std::shared_ptr<TriangleMesh> load(const std::filesystem::path& file, std::string& error,
                                              const std::string& displayPath = {});
};

/// Lets Assets load TriangleMesh from `.mesh.json` and `.mesh.bin` files (asset fields of that type
/// need it).
/// Safe to call more than once.
void registerTriangleMeshAssets();

}  // namespace cr
