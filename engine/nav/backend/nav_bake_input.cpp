/*
 * Collects the triangle soup and carve volumes of a bake, checks them and hashes them. Ground and
 * box geometry goes through addTriangles, which keeps the vertices, the indices and the
 * per-triangle flags in step. Carve volumes sit in a separate list, and addCarveBox gets their
 * footprints from convexHull. The lists are public and can be filled by hand, so validate() checks
 * how they fit together.
 */
#include "engine/nav/backend/nav_bake_input.h"

#include "engine/core/content_hash.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace cr {

void NavBakeInput::addTriangles(const std::vector<glm::vec3>& corners,
                                const std::vector<std::uint32_t>& triangleIndices, bool walkable) {
    // Must be read before the insert below: it is the position the first new corner will get. With
    // 4 vertices already stored, a caller's index 2 becomes 6.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), corners.begin(), corners.end());
    for (std::uint32_t i : triangleIndices) indices.push_back(base + i);
    // The division drops a remainder, so 4 indices add a single flag. validate() notices such a
    // call even when a later one brings the index total back to a multiple of 3: 4 and then 5
    // indices give 3 triangles but 2 flags.
    triangleWalkable.insert(triangleWalkable.end(), triangleIndices.size() / 3,
                            walkable ? std::uint8_t{1} : std::uint8_t{0});
}

void NavBakeInput::addGround(glm::vec2 min, glm::vec2 max, float y) {
    // The y of `min` and `max` is world z. The two triangles share the diagonal from corner 0 to
    // corner 2.
    addTriangles({{min.x, y, min.y}, {max.x, y, min.y}, {max.x, y, max.y}, {min.x, y, max.y}},
                 {0, 2, 1, 0, 3, 2}, true);
}

namespace {

// Signs are applied in the box's own frame and the centre is added after the rotation, so the box
// turns about its centre. The corner order is what the face table in addBox indexes; change one
// and the other must follow.
std::vector<glm::vec3> boxCorners(const glm::vec3& c, const glm::vec3& h, const glm::quat& r) {
    std::vector<glm::vec3> out;
    out.reserve(8);
    for (int i = 0; i < 8; ++i) {
        glm::vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        out.push_back(c + r * local);
    }
    return out;
}

}  // namespace

void NavBakeInput::addBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                          const glm::quat& rotation, bool walkable) {
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
    static const std::vector<std::uint32_t> kFaces = {
        0, 1, 3, 0, 3, 2,  // -z
        4, 6, 7, 4, 7, 5,  // +z
        0, 2, 6, 0, 6, 4,  // -x
        1, 5, 7, 1, 7, 3,  // +x
        0, 4, 5, 0, 5, 1,  // -y
        2, 3, 7, 2, 7, 6,  // +y
    };
    addTriangles(boxCorners(centre, halfExtents, rotation), kFaces, walkable);
}

void NavBakeInput::addCarveBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                               const glm::quat& rotation) {
    // The volume is measured on the rotated corners, so tilting matters: half extents (3, 1, 1)
    // turned 90 degrees about z cover 3 units above and below the centre, not 1.
    std::vector<glm::vec3> corners = boxCorners(centre, halfExtents, rotation);
    std::vector<glm::vec2> flat;
    NavCarveVolume v;
    // Seeded from a real corner because the fields default to 0, which would stretch the range of
    // a box lying wholly above or below height 0.
    v.minY = corners[0].y;
    v.maxY = corners[0].y;
    for (const auto& p : corners) {
        flat.emplace_back(p.x, p.z);
        v.minY = std::min(v.minY, p.y);
        v.maxY = std::max(v.maxY, p.y);
    }
    // Corners above one another fall on the same (x, z) point, and the hull removes such repeats.
    // A box with no width collapses to fewer than 3 points, which validate() reports.
    v.footprint = convexHull(std::move(flat));
    carveVolumes.push_back(std::move(v));
}

void NavBakeInput::addObstacleBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                  const glm::quat& rotation) {
    addBox(centre, halfExtents, rotation, false);
    addCarveBox(centre, halfExtents, rotation);
}

// Stops at the first problem. The order matters: triangleCount() rounds down, so the multiple-of-3
// test has to come before the flag count is compared with it. An input with nothing in it passes.
std::string NavBakeInput::validate() const {
    std::ostringstream s;
    if (indices.size() % 3 != 0) {
        s << "nav bake input has " << indices.size() << " indices, not a multiple of 3";
        return s.str();
    }
    if (triangleWalkable.size() != triangleCount()) {
        s << "nav bake input has " << triangleWalkable.size() << " walkable flags for "
          << triangleCount() << " triangles";
        return s.str();
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= vertices.size()) {
            s << "nav bake input index " << i << " = " << indices[i] << " is past the "
              << vertices.size() << " vertices";
            return s.str();
        }
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto& v = vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            s << "nav bake input vertex " << i << " is not a finite number";
            return s.str();
        }
    }
    for (std::size_t i = 0; i < carveVolumes.size(); ++i) {
        if (carveVolumes[i].footprint.size() < 3) {
            s << "nav carve volume " << i << " has fewer than 3 footprint corners";
            return s.str();
        }
    }
    return {};
}

void NavBakeInput::bounds(glm::vec3& min, glm::vec3& max) const {
    if (vertices.empty()) {
        min = max = glm::vec3(0);
        return;
    }
    // Starting from the first vertex keeps the origin out of the box when all the geometry lies
    // far from it. Carve volumes do not widen the bounds.
    min = max = vertices[0];
    for (const auto& v : vertices) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
}

// Each list is preceded by its length, so moving data from the end of one list to the start of the
// next changes what is hashed. Lengths are widened to 64 bits to be the same on platforms with a
// smaller size_t. Order counts too: the same triangles added in another order are a different
// input.
void hashInto(Fnv1a64& h, const NavBakeInput& in) {
    h.addValue(static_cast<std::uint64_t>(in.vertices.size()));
    h.add(in.vertices.data(), in.vertices.size() * sizeof(glm::vec3));
    h.addValue(static_cast<std::uint64_t>(in.indices.size()));
    h.add(in.indices.data(), in.indices.size() * sizeof(std::uint32_t));
    h.addValue(static_cast<std::uint64_t>(in.triangleWalkable.size()));
    h.add(in.triangleWalkable.data(), in.triangleWalkable.size());
    h.addValue(static_cast<std::uint64_t>(in.carveVolumes.size()));
    for (const auto& v : in.carveVolumes) {
        h.addValue(static_cast<std::uint64_t>(v.footprint.size()));
        h.add(v.footprint.data(), v.footprint.size() * sizeof(glm::vec2));
        h.addValue(v.minY);
        h.addValue(v.maxY);
    }
}

std::vector<glm::vec2> convexHull(std::vector<glm::vec2> pts) {
    std::sort(pts.begin(), pts.end(), [](const glm::vec2& a, const glm::vec2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    // Removes only neighbouring equals, so it relies on the sort above. Fewer than 3 distinct
    // points are returned as they are.
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    // Positive when o, a, b turn left: (0,0), (1,0), (1,1) gives 1. Zero means collinear, and
    // popping on <= 0 is what drops points along an edge.
    auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // Andrew's monotone chain.
    std::vector<glm::vec2> hull(2 * pts.size());
    // Number of hull points kept so far; hull[k - 1] is the latest. For the unit square the first
    // pass leaves (0,0), (1,0), (1,1), and the second adds (0,1) and then (0,0) again.
    std::size_t k = 0;
    for (const auto& p : pts) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // Walks back from the second-to-last point, since the last one already ends the lower chain.
    // `lower` stops the pops from eating into that chain.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
        const auto& p = pts[i - 1];
        while (k >= lower && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // The walk back ends on the starting point, so the repeated last entry is cut off. Points all
    // on one line leave just the two ends.
    hull.resize(k - 1);
    return hull;
}

}  // namespace cr
