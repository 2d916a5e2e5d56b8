#pragma once
// Meshes laid on or around the ground: strips along a line (the dirt, the walkable floor, the
// stream's water), flat discs (mud, the pond), the ring of distant hills, and splitting one mesh in
// two by a mask (two tones of grass). All face up and wind as TriangleMesh expects.
#include "engine/assets/triangle_mesh.h"
#include "tools/course/smooth_path.h"

#include <functional>
#include <unordered_map>

namespace cr::course {

struct StripShape {
    float s0 = 0, s1 = 0;       ///< along the line, world units
    float step = 2;             ///< between cross-sections, world units
    int columns = 4;            ///< cells across
    /// Half width at s (world units), and how far each edge is moved out at s (side -1 left,
    /// +1 right; a ragged edge for the dirt).
    std::function<float(float s)> halfWidth;
    std::function<float(float s, int side)> edgeOffset;
    /// Height of a corner at (x, z).
    std::function<float(Vec2 p)> height;
};

/// A strip along `line`.
TriangleMesh strip(const SmoothPath& line, const StripShape& shape);

/// A band `width` world units across centred on each edge of the strip `shape` describes (its
/// `columns` ignored), toned from -width/2 on the strip's side to +width/2 outside, so a toned
/// renderer can draw the strip's colour fading out across the edge in one pixel at any distance.
TriangleMesh edgeBands(const SmoothPath& line, const StripShape& shape, float width);

/// A narrow wall hanging `depth` world units down from each edge of the strip `shape` describes,
/// facing out, its foot a little further out (so it faces slightly up): with the ground cut away under a
/// strip laid above it, it keeps a view skimming the ground from passing under the strip's edge.
TriangleMesh edgeSkirts(const SmoothPath& line, const StripShape& shape, float depth);

/// Copies triangle `t` of `from` into `to`, each corner (with its tone) once: `remap` holds where
/// the corners of `from` already copied went.
void copyTriangle(const TriangleMesh& from, std::size_t t, TriangleMesh& to,
                  std::unordered_map<std::uint32_t, std::uint32_t>& remap);

/// A disc (an ellipse of `radii` along and across, turned by `yawDegrees`) with `rings` rings and
/// `segments` corners round; `height` gives each corner's height.
TriangleMesh disc(Vec2 centre, Vec2 radii, float yawDegrees, int segments, int rings,
                  const std::function<float(Vec2 p)>& height);

/// Distant hills: rings of corners from just inside the box [min, max] out to `width` beyond it,
/// `cell` world units apart. `edgeHeight` gives the land's height at the box's edge; the hills rise
/// by up to `hillHeight` over the ring (world units).
TriangleMesh hillRing(Vec2 min, Vec2 max, float width, float cell, float hillHeight, unsigned seed,
                      const std::function<float(Vec2 p)>& edgeHeight);

/// The triangles whose centre `keep` accepts, and the others, each with only the corners it uses
/// (and their tones).
std::pair<TriangleMesh, TriangleMesh> splitTriangles(const TriangleMesh& mesh, const std::function<bool(Vec3 centre)>& keep);

/// The triangles in square tiles of `tile` world units from `min` (x, z), by the tile their centre
/// falls in, row by row (`across` tiles a row; centres outside go to the nearest edge tile). Each
/// tile keeps only the corners it uses (and their tones); tiles no triangle falls in are empty.
std::vector<TriangleMesh> splitIntoTiles(const TriangleMesh& mesh, Vec2 min, float tile, int across, int down);

}  // namespace cr::course
