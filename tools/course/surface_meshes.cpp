/*
 * Builds triangle meshes for strips along a path, their edge bands and skirts, discs and a
 * surrounding ring of hills, and cuts meshes into parts. The builders lay corners out in a regular
 * order, take heights from a function given by the caller, and then index the corners by that
 * order, so the two steps must agree. The three path builders use the same section count and edge
 * formula, so with the same line and shape their edges line up. Both splitters go through
 * copyTriangle, which renumbers corners for each part.
 */
#include "tools/course/surface_meshes.h"

#include "tools/course/rng.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace cr::course {

namespace {

// Corners in rows along the strip and columns left to right: cell (row r, column k) is the quad
// a = (r, k), b = (r + 1, k), c = (r, k + 1), d = (r + 1, k + 1), which faces up wound (a, b, c),
// (c, b, d) when rows run forward and columns run right.
void gridIndices(TriangleMesh& m, int rows, int columns) {
    // A row has one corner more than it has cells, so with 2 columns the corner (1, 2) is index 5.
    const auto at = [&](int r, int k) { return static_cast<std::uint32_t>(r * (columns + 1) + k); };
    // Here rows counts rows of corners while columns counts cells: 3 rows and 2 columns make 4
    // quads.
    for (int r = 0; r + 1 < rows; ++r)
        for (int k = 0; k < columns; ++k) {
            const std::uint32_t a = at(r, k), b = at(r + 1, k), c = at(r, k + 1), d = at(r + 1, k + 1);
            m.indices.insert(m.indices.end(), {a, b, c, c, b, d});
        }
}

}  // namespace

// Needs a step above 0 and at least one column. Heights are sampled at each corner, so more
// columns follow uneven ground more closely across the strip.
TriangleMesh strip(const SmoothPath& line, const StripShape& shape) {
    TriangleMesh m;
    const float len = shape.s1 - shape.s0;
    // Rounding up keeps sections no longer than the step: a length of 10 with step 3 gives 4
    // sections of 2.5. A very short strip still gets one.
    const int sections = std::max(1, static_cast<int>(std::ceil(len / shape.step)));
    for (int i = 0; i <= sections; ++i) {
        // Worked out from i instead of added up, so rounding errors don't build up along the
        // strip.
        const float s = shape.s0 + len * static_cast<float>(i) / static_cast<float>(sections);
        const float hw = shape.halfWidth(s);
        // The offset is optional and is asked for each side separately, -1 for left and 1 for
        // right. A positive value moves that edge outward.
        const float left = hw + (shape.edgeOffset ? shape.edgeOffset(s, -1) : 0.0f);
        const float right = hw + (shape.edgeOffset ? shape.edgeOffset(s, 1) : 0.0f);
        for (int k = 0; k <= shape.columns; ++k) {
            const float f = static_cast<float>(k) / static_cast<float>(shape.columns);
            // Runs from the left edge to the right one, which need not be equally far out: left 3,
            // right 5 and 4 columns give -3, -1, 1, 3 and 5.
            const float lateral = -left + (left + right) * f;
            const Vec2 p = line.offset(s, lateral);
            m.positions.emplace_back(p.x, shape.height(p), p.y);
        }
    }
    gridIndices(m, sections + 1, shape.columns);
    return m;
}

TriangleMesh edgeBands(const SmoothPath& line, const StripShape& shape, float width) {
    TriangleMesh m;
    const float len = shape.s1 - shape.s0;
    // The same count as in strip(), so the band's sections fall at the same distances as the
    // surface's.
    const int sections = std::max(1, static_cast<int>(std::ceil(len / shape.step)));
    const float half = width * 0.5f;
    // Two bands, each a strip one cell across with its corners left to right, as strip() lays
    // them: the left band from outside in, the right one from inside out.
    for (int side : {-1, 1}) {
        // Band indices start at 0, so the right band's must be shifted past the corners of the
        // left one.
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (int i = 0; i <= sections; ++i) {
            const float s = shape.s0 + len * static_cast<float>(i) / static_cast<float>(sections);
            const float edge = shape.halfWidth(s) + (shape.edgeOffset ? shape.edgeOffset(s, side) : 0.0f);
            for (float across : {-half, half}) {
                // across is not multiplied by side, so the corners run left to right in both bands
                // and the winding from gridIndices faces up in both.
                const Vec2 p = line.offset(s, static_cast<float>(side) * edge + across);
                m.positions.emplace_back(p.x, shape.height(p), p.y);
                // Multiplying by side makes the tone a signed distance from the edge, positive
                // outward: a width of 1 gives 0.5 on the outer corners and -0.5 on the inner ones,
                // in both bands.
                m.tones.push_back(static_cast<float>(side) * across);
            }
        }
        TriangleMesh band;
        gridIndices(band, sections + 1, 1);
        for (std::uint32_t i : band.indices) m.indices.push_back(base + i);
    }
    return m;
}

// Hangs a wall from each edge of the strip. Its top corners use strip()'s edge positions and
// heights, which leaves no gap between the two when line and shape are the same.
TriangleMesh edgeSkirts(const SmoothPath& line, const StripShape& shape, float depth) {
    TriangleMesh m;
    const float len = shape.s1 - shape.s0;
    const int sections = std::max(1, static_cast<int>(std::ceil(len / shape.step)));
    // Sets the foot slightly further out than the top, so the wall is not quite vertical and faces
    // a little upward.
    const float lean = 0.02f;
    for (int side : {-1, 1}) {
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (int i = 0; i <= sections; ++i) {
            const float s = shape.s0 + len * static_cast<float>(i) / static_cast<float>(sections);
            const float edge = shape.halfWidth(s) + (shape.edgeOffset ? shape.edgeOffset(s, side) : 0.0f);
            const Vec2 top = line.offset(s, static_cast<float>(side) * edge);
            const Vec2 foot = line.offset(s, static_cast<float>(side) * (edge + lean));
            m.positions.emplace_back(top.x, shape.height(top), top.y);
            // Measured from the top's height, not from the ground under the foot, so the drop
            // equals depth along the whole wall.
            m.positions.emplace_back(foot.x, shape.height(top) - depth, foot.y);
        }
        // Corners (top, foot) per section along the line; each quad wound to face away from the
        // strip: out to the right on the right side, to the left on the left.
        for (int i = 0; i < sections; ++i) {
            // Each section added two corners, so section 3 starts at base + 6: top 6, foot 7, then
            // 8 and 9 for the next section.
            const std::uint32_t t0 = base + static_cast<std::uint32_t>(2 * i), f0 = t0 + 1, t1 = t0 + 2, f1 = t0 + 3;
            if (side > 0) m.indices.insert(m.indices.end(), {t0, t1, f0, f0, t1, f1});
            else m.indices.insert(m.indices.end(), {t0, f0, t1, t1, f0, f1});
        }
    }
    return m;
}

// Appends triangle t to another mesh, storing a corner shared by several triangles once. remap
// goes from source index to target index, so each target needs its own map, kept from one call to
// the next.
void copyTriangle(const TriangleMesh& from, std::size_t t, TriangleMesh& to,
                  std::unordered_map<std::uint32_t, std::uint32_t>& remap) {
    // Tones run parallel to positions, so a mesh that has them needs one for each position.
    const bool toned = !from.tones.empty();
    for (int k = 0; k < 3; ++k) {
        const std::uint32_t src = from.indices[t * 3 + static_cast<std::size_t>(k)];
        // The next free index is taken only when the corner is new. Triangle (7, 9, 12) copied
        // first becomes (0, 1, 2), and (9, 12, 15) after it becomes (1, 2, 3).
        auto [it, fresh] = remap.try_emplace(src, static_cast<std::uint32_t>(to.positions.size()));
        if (fresh) {
            to.positions.push_back(from.positions[src]);
            if (toned) to.tones.push_back(from.tones[src]);
        }
        to.indices.push_back(it->second);
    }
}

// Lays one centre corner, then rings of segments corners each, so there are 1 + rings * segments
// in all. radii.x reaches along the yaw direction and radii.y across it.
TriangleMesh disc(Vec2 centre, Vec2 radii, float yawDegrees, int segments, int rings,
                  const std::function<float(Vec2 p)>& height) {
    TriangleMesh m;
    const float yaw = glm::radians(yawDegrees);
    // Yaw 0 makes along +Z and across +X.
    const Vec2 along(std::sin(yaw), std::cos(yaw)), across(along.y, -along.x);
    m.positions.emplace_back(centre.x, height(centre), centre.y);
    for (int r = 1; r <= rings; ++r) {
        const float f = static_cast<float>(r) / static_cast<float>(rings);
        for (int k = 0; k < segments; ++k) {
            // Counter-clockwise in (along, across) is clockwise seen from above in this world.
            const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(segments);
            const Vec2 p = centre + along * (std::cos(a) * radii.x * f) + across * (std::sin(a) * radii.y * f);
            m.positions.emplace_back(p.x, height(p), p.y);
        }
    }
    // The 1 skips the centre corner, and the remainder joins the last segment to the first: with 8
    // segments, ring(2, 8) is ring(2, 0), index 9.
    auto ring = [&](int r, int k) { return static_cast<std::uint32_t>(1 + (r - 1) * segments + (k % segments)); };
    // Checks the triangle's real normal and swaps two corners if it points down, so callers
    // needn't care about winding.
    auto addUp = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (n.y >= 0) m.indices.insert(m.indices.end(), {a, b, c});
        else m.indices.insert(m.indices.end(), {a, c, b});
    };
    // The innermost ring is a fan around the centre; further out, each cell between two rings is a
    // quad of two triangles.
    for (int k = 0; k < segments; ++k) addUp(0, ring(1, k), ring(1, k + 1));
    for (int r = 1; r < rings; ++r)
        for (int k = 0; k < segments; ++k) {
            addUp(ring(r, k), ring(r + 1, k), ring(r, k + 1));
            addUp(ring(r, k + 1), ring(r + 1, k), ring(r + 1, k + 1));
        }
    return m;
}

TriangleMesh hillRing(Vec2 min, Vec2 max, float width, float cell, float hillHeight, unsigned seed,
                      const std::function<float(Vec2 p)>& edgeHeight) {
    // The box's edge walked round as a closed loop of corners, then pushed outward ring by ring.
    const float inset = 3;
    // The loop starts 3 units inside the box, so the hills overlap its border. The box must be
    // more than 6 units wide each way.
    const Vec2 lo = min + Vec2(inset), hi = max - Vec2(inset);
    std::vector<Vec2> loop;
    auto side = [&](Vec2 a, Vec2 b) {
        // Each side leaves out its end corner, which the next side adds as its start, so the
        // closed loop has no duplicates.
        const int n = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / cell)));
        for (int i = 0; i < n; ++i) loop.push_back(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
    };
    // Clockwise seen from above (x right, z up the page): up the left side, along the top, ...
    side({lo.x, lo.y}, {lo.x, hi.y});
    side({lo.x, hi.y}, {hi.x, hi.y});
    side({hi.x, hi.y}, {hi.x, lo.y});
    side({hi.x, lo.y}, {lo.x, lo.y});
    const Vec2 mid = (lo + hi) * 0.5f;
    const int rings = std::max(1, static_cast<int>(std::ceil(width / cell)));
    Rng rng(seed);
    std::vector<float> bumps(loop.size());
    // One height factor per loop corner, which keeps the ridge from being level.
    for (float& b : bumps) b = rng.uniform(0.45f, 1.0f);
    TriangleMesh m;
    for (int r = 0; r <= rings; ++r) {
        const float f = static_cast<float>(r) / static_cast<float>(rings);
        for (std::size_t k = 0; k < loop.size(); ++k) {
            const Vec2 out = glm::normalize(loop[k] - mid);
            // Corners move out along the box's own edge normal so the rings stay box-shaped.
            Vec2 n = std::fabs(loop[k].x - lo.x) < 1e-3f ? Vec2(-1, 0)
                     : std::fabs(loop[k].x - hi.x) < 1e-3f ? Vec2(1, 0)
                     : std::fabs(loop[k].y - lo.y) < 1e-3f ? Vec2(0, -1) : Vec2(0, 1);
            // The edge normal counts twice as much as the direction from the middle, so the
            // corners also fan out a little. Normalising again puts the last ring exactly width
            // away from the loop.
            n = glm::normalize(n * 2.0f + out);
            const Vec2 p = loop[k] + n * (width * f);
            // Uses the height at the loop corner for all rings, since the rings lie outside it.
            // The inner ring has no rise, so it sits 0.6 below the edge height.
            const float base = edgeHeight(loop[k]) - 0.6f;
            // The sine peaks at f = 0.4 and is back to about 0 from f = 0.8 outward, while the
            // last factor flattens the slope over the first third. Shifting the factor by 7
            // corners per ring keeps high spots from lining up as straight spokes.
            const float rise = hillHeight * std::sin(3.14159265f * std::min(1.0f, f * 1.25f)) *
                               bumps[(k + static_cast<std::size_t>(r) * 7) % bumps.size()] * std::min(1.0f, f * 3);
            m.positions.emplace_back(p.x, base + rise, p.y);
        }
    }
    const int cols = static_cast<int>(loop.size());
    // The remainder closes the ring, so the last column shares its corners with the first.
    const auto at = [&](int r, int k) { return static_cast<std::uint32_t>(r * cols + (k % cols)); };
    for (int r = 0; r < rings; ++r)
        for (int k = 0; k < cols; ++k) {
            const std::uint32_t a = at(r, k), b = at(r + 1, k), c = at(r, k + 1), d = at(r + 1, k + 1);
            const Vec3 nrm = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            // The first triangle's normal decides the winding of the whole quad.
            if (nrm.y >= 0) m.indices.insert(m.indices.end(), {a, b, c, c, b, d});
            else m.indices.insert(m.indices.end(), {a, c, b, c, d, b});
        }
    return m;
}

// The first mesh gets the triangles whose centre keep accepts, the second the rest. Triangles are
// not cut, so the border follows their edges, and corners along it are stored in both meshes.
std::pair<TriangleMesh, TriangleMesh> splitTriangles(const TriangleMesh& mesh, const std::function<bool(Vec3 centre)>& keep) {
    TriangleMesh parts[2];
    std::unordered_map<std::uint32_t, std::uint32_t> remap[2];
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        const Vec3 c = (mesh.corner(t, 0) + mesh.corner(t, 1) + mesh.corner(t, 2)) / 3.0f;
        const int which = keep(c) ? 0 : 1;
        copyTriangle(mesh, t, parts[which], remap[which]);
    }
    return {std::move(parts[0]), std::move(parts[1])};
}

// Returns across * down tiles in rows, including those that stay empty, so a tile's place in the
// list gives its position. Both counts must be at least 1 and tile above 0.
std::vector<TriangleMesh> splitIntoTiles(const TriangleMesh& mesh, Vec2 min, float tile, int across, int down) {
    std::vector<TriangleMesh> tiles(static_cast<std::size_t>(across * down));
    std::vector<std::unordered_map<std::uint32_t, std::uint32_t>> remap(tiles.size());
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        const Vec3 c = (mesh.corner(t, 0) + mesh.corner(t, 1) + mesh.corner(t, 2)) / 3.0f;
        // With min.x = 0 and tile 10, a centre at x = 25 falls in column 2. Clamping puts centres
        // outside the area into the border tiles, so no triangle is lost: x = -3 goes to column 0.
        const int ix = std::clamp(static_cast<int>(std::floor((c.x - min.x) / tile)), 0, across - 1);
        const int iz = std::clamp(static_cast<int>(std::floor((c.z - min.y) / tile)), 0, down - 1);
        // Column 2 of row 1 with 4 tiles across is tile 6.
        const std::size_t which = static_cast<std::size_t>(iz * across + ix);
        copyTriangle(mesh, t, tiles[which], remap[which]);
    }
    return tiles;
}

}  // namespace cr::course
