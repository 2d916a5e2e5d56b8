/*
 * Builds triangle meshes on the CPU. Round shapes are described as a line of (radius, y) points
 * running from top to bottom, which `revolve` sweeps around Y; `finish` then gives per-face
 * normals where asked. The box, plane and quad write their corners directly, and an extrusion cuts
 * its polygon into triangles for the two caps and adds a wall per edge. Throughout, a triangle (a,
 * b, c) is ordered so that cross(b - a, c - a) points out of the visible side, which every index
 * order below depends on.
 */
#include "engine/render/primitives.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace cr {

namespace {

constexpr float kPi = glm::pi<float>();

struct ProfilePoint {
    glm::vec2 p;  // (radius, y)
    glm::vec2 n;  // outward unit normal in the (radius, y) plane
};

// Turns the direction a quarter counter-clockwise, so a profile running downward gets a normal
// away from the axis: from (1, 1) to (1, -1) gives (1, 0). Two equal points have no direction and
// give (1, 0).
glm::vec2 segmentNormal(glm::vec2 from, glm::vec2 to) {
    glm::vec2 d = to - from;
    glm::vec2 n(-d.y, d.x);
    float len = glm::length(n);
    return len > 0 ? n / len : glm::vec2(1, 0);
}

// Normals from the profile itself: averaged across a joint, split where a point repeats.
std::vector<ProfilePoint> profileWithNormals(const std::vector<glm::vec2>& pts) {
    std::vector<ProfilePoint> out;
    const std::size_t n = pts.size();
    for (std::size_t k = 0; k < n; ++k) {
        bool hasPrev = k > 0 && pts[k - 1] != pts[k];
        bool hasNext = k + 1 < n && pts[k + 1] != pts[k];
        // A repeated point belongs to the side it is not repeated on.
        if (k > 0 && pts[k - 1] == pts[k]) hasPrev = false;
        if (k + 1 < n && pts[k + 1] == pts[k]) hasNext = false;
        // Both sides count equally, whatever their length. In (0, 1), (1, 1), (1, 1), (1, -1) the
        // first twin gets (0, 1) and the second (1, 0), a sharp rim; with (1, 1) given once it
        // would get about (0.71, 0.71), a rounded one.
        glm::vec2 nn(0);
        if (hasPrev) nn += segmentNormal(pts[k - 1], pts[k]);
        if (hasNext) nn += segmentNormal(pts[k], pts[k + 1]);
        if (!hasPrev && !hasNext) {
            // Repeated crease point: take the side of the band it starts or ends.
            if (k + 1 < n && pts[k + 1] == pts[k] && k > 0) nn = segmentNormal(pts[k - 1], pts[k]);
            else if (k > 0 && pts[k - 1] == pts[k] && k + 1 < n) nn = segmentNormal(pts[k], pts[k + 1]);
            else nn = glm::vec2(1, 0);
        }
        float len = glm::length(nn);
        // Opposite side normals, where the profile doubles straight back, cancel to zero and
        // cannot be normalised.
        out.push_back({pts[k], len > 0 ? nn / len : glm::vec2(1, 0)});
    }
    return out;
}

// The cross product's length is twice the triangle's area. This drops the triangles that collapse
// where a profile touches the axis and a whole row of vertices shares one place.
bool degenerate(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    return glm::length(glm::cross(b - a, c - a)) <= 1e-9f;
}

// Makes one row of vertices per profile point and joins neighbouring rows with bands of quads. The
// profile must run downward for the faces to point outward. Fewer than two points give an empty
// mesh.
MeshData revolve(const std::vector<ProfilePoint>& profile, int segments) {
    MeshData m;
    segments = std::max(segments, 3);
    const int rows = static_cast<int>(profile.size());
    if (rows < 2) return m;
    std::vector<float> along(rows, 0.0f);
    // Distance travelled along the profile, so v spreads by real length, not by point count. A
    // cylinder of radius 0.5 and height 2 measures 0.5 + 2 + 0.5 = 3, and its wall takes v from
    // 1/6 to 5/6.
    for (int k = 1; k < rows; ++k) along[k] = along[k - 1] + glm::length(profile[k].p - profile[k - 1].p);
    // A profile of zero length would otherwise divide by zero in the v coordinate.
    const float total = along.back() > 0 ? along.back() : 1.0f;
    for (int k = 0; k < rows; ++k) {
        // One column more than there are segments: the last lies on the first but carries u = 1,
        // so the texture does not run backwards across the seam.
        for (int j = 0; j <= segments; ++j) {
            // The seam closes exactly: the last column reuses the first column's angle.
            float phi = (j == segments ? 0.0f : 2 * kPi * j / segments);
            float s = std::sin(phi), c = std::cos(phi);
            Vertex v;
            v.position = {profile[k].p.x * s, profile[k].p.y, profile[k].p.x * c};
            v.normal = glm::normalize(glm::vec3(profile[k].n.x * s, profile[k].n.y, profile[k].n.x * c));
            v.uv = {static_cast<float>(j) / segments, along[k] / total};
            m.vertices.push_back(v);
        }
    }
    auto idx = [&](int k, int j) { return static_cast<std::uint32_t>(k * (segments + 1) + j); };
    for (int k = 0; k + 1 < rows; ++k) {
        if (profile[k].p == profile[k + 1].p) continue;  // crease: no band between the twins
        for (int j = 0; j < segments; ++j) {
            std::uint32_t a = idx(k, j), b = idx(k, j + 1), c = idx(k + 1, j), d = idx(k + 1, j + 1);
            // At a top pole a and b coincide and only the second triangle is kept; at a bottom
            // pole c and d coincide and only the first is.
            if (!degenerate(m.vertices[a].position, m.vertices[c].position, m.vertices[b].position))
                m.addTriangle(a, c, b);
            if (!degenerate(m.vertices[b].position, m.vertices[c].position, m.vertices[d].position))
                m.addTriangle(b, c, d);
        }
    }
    return m;
}

// Arc of a circle of `radius` centred at height `cy`, from angle a0 to a1 (radians from +Y).
void addArc(std::vector<ProfilePoint>& out, float radius, float cy, float a0, float a1, int steps) {
    // Adds steps + 1 points, both ends included. `steps` divides the angle, so callers keep it at
    // 1 or more.
    for (int i = 0; i <= steps; ++i) {
        float a = a0 + (a1 - a0) * i / steps;
        glm::vec2 n(std::sin(a), std::cos(a));
        glm::vec2 p(radius * n.x, cy + radius * n.y);
        // The sine of a float pi is not quite 0. Snapping the end points puts a pole exactly on
        // the axis, so its row of vertices coincides and the cap closes.
        if (i == 0 || i == steps) p.x = std::abs(p.x) < 1e-6f ? 0.0f : p.x;
        out.push_back({p, n});
    }
}

MeshData finish(MeshData m, bool flat) { return flat ? flatShaded(m) : m; }

// Twice the signed area; positive for counter-clockwise (x right, y up).
float signedArea2(const std::vector<glm::vec2>& poly) {
    float a = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2& p = poly[i];
        const glm::vec2& q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

// Twice the signed area of the triangle: positive when a, b, c turn left, 0 when they lie on a
// line.
float cross2(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Holds for counter-clockwise triangles only. Points on an edge count as inside, so a corner
// touching a candidate ear blocks it.
bool insideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return cross2(a, b, p) >= 0 && cross2(b, c, p) >= 0 && cross2(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon; triangles come out counter-clockwise.
std::vector<std::uint32_t> triangulate(const std::vector<glm::vec2>& poly) {
    std::vector<std::uint32_t> out;
    // The corners not yet cut off, as indices into `poly`. For a square 0, 1, 2, 3 the first ear
    // is (3, 0, 1); corner 0 is removed and (1, 2, 3) is left as the last triangle.
    std::vector<std::uint32_t> rest(poly.size());
    for (std::size_t i = 0; i < poly.size(); ++i) rest[i] = static_cast<std::uint32_t>(i);
    std::size_t guard = 0;
    while (rest.size() > 3 && guard++ < poly.size() * poly.size()) {
        bool clipped = false;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            std::uint32_t ia = rest[(i + rest.size() - 1) % rest.size()], ib = rest[i],
                          ic = rest[(i + 1) % rest.size()];
            glm::vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            if (cross2(a, b, c) <= 1e-9f) continue;  // reflex or flat corner
            bool empty = true;
            for (std::uint32_t other : rest) {
                if (other == ia || other == ib || other == ic) continue;
                if (insideTriangle(poly[other], a, b, c)) { empty = false; break; }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The erase shifted the indices and changed both neighbours, so the search starts
            // again from the first corner.
            break;
        }
        if (!clipped) break;  // not simple after all; keep what was cut
    }
    // After an early stop more than three corners remain, and that area gets no triangles.
    if (rest.size() == 3) out.insert(out.end(), {rest[0], rest[1], rest[2]});
    return out;
}

}  // namespace

MeshData makeCube(const glm::vec3& size) {
    MeshData m;
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Any axis not parallel to the normal will do; a parallel one would make the cross product
        // below zero.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);  // cross(u, v) == n, so (p0, p1, p2) winds outward
        glm::vec3 c = n * h;
        glm::vec3 du = u * h, dv = v * h;
        // Each face has its own four vertices, 24 in all, because a shared corner could hold only
        // one normal.
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back({c - du - dv, n, {0, 0}});
        m.vertices.push_back({c + du - dv, n, {1, 0}});
        m.vertices.push_back({c + du + dv, n, {1, 1}});
        m.vertices.push_back({c - du + dv, n, {0, 1}});
        m.addTriangle(base, base + 1, base + 2);
        m.addTriangle(base, base + 2, base + 3);
    }
    return m;
}

MeshData makeSphere(float radius, int segments, int rings, bool flat) {
    std::vector<ProfilePoint> profile;
    addArc(profile, radius, 0.0f, 0.0f, kPi, std::max(rings, 2));
    return finish(revolve(profile, segments), flat);
}

MeshData makeCapsule(float radius, float height, int segments, int capRings, bool flat) {
    capRings = std::max(capRings, 1);
    // Half the length of the straight part, and the height of the upper cap's centre: radius 0.5
    // and height 2 give 0.5. A height under two radii is treated as exactly two, which makes a
    // sphere.
    float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<ProfilePoint> profile;
    addArc(profile, radius, half, 0.0f, kPi * 0.5f, capRings);
    if (half > 0) {
        // No points are added for the wall: `revolve` joins the last row of the upper cap to the
        // first row of the lower one.
        addArc(profile, radius, -half, kPi * 0.5f, kPi, capRings);
    } else {
        profile.pop_back();  // the two hemispheres meet at one equator
        addArc(profile, radius, 0.0f, kPi * 0.5f, kPi, capRings);
    }
    return finish(revolve(profile, segments), flat);
}

MeshData makeCylinder(float radius, float height, int segments, bool flat) {
    float h = height * 0.5f;
    // Each rim point appears twice, with the cap's normal and with the wall's, so the edge stays
    // sharp even when not flat-shaded.
    std::vector<ProfilePoint> profile = {
        {{0, h}, {0, 1}}, {{radius, h}, {0, 1}}, {{radius, h}, {1, 0}},
        {{radius, -h}, {1, 0}}, {{radius, -h}, {0, -1}}, {{0, -h}, {0, -1}}};
    return finish(revolve(profile, segments), flat);
}

MeshData makeCone(float radius, float height, int segments, bool flat) {
    float h = height * 0.5f;
    // Perpendicular to the slope, which runs along (radius, -height). Radius 0.5 and height 1 give
    // about (0.89, 0.45).
    glm::vec2 side = glm::normalize(glm::vec2(height, radius));
    std::vector<ProfilePoint> profile = {
        {{0, h}, side}, {{radius, -h}, side}, {{radius, -h}, {0, -1}}, {{0, -h}, {0, -1}}};
    return finish(revolve(profile, segments), flat);
}

MeshData makePlane(float width, float depth, int divisions) {
    MeshData m;
    divisions = std::max(divisions, 1);
    for (int z = 0; z <= divisions; ++z) {
        for (int x = 0; x <= divisions; ++x) {
            float u = static_cast<float>(x) / divisions, v = static_cast<float>(z) / divisions;
            m.vertices.push_back({{(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v}});
        }
    }
    // Rows are divisions + 1 vertices long, one more than the squares they bound.
    auto idx = [&](int x, int z) { return static_cast<std::uint32_t>(z * (divisions + 1) + x); };
    for (int z = 0; z < divisions; ++z) {
        for (int x = 0; x < divisions; ++x) {
            // cross((0,0,1), (1,0,0)) = +Y: (a, c, b) faces up.
            std::uint32_t a = idx(x, z), b = idx(x + 1, z), c = idx(x, z + 1), d = idx(x + 1, z + 1);
            m.addTriangle(a, c, b);
            m.addTriangle(b, c, d);
        }
    }
    return m;
}

MeshData makeQuad(float width, float height) {
    MeshData m;
    float w = width * 0.5f, h = height * 0.5f;
    glm::vec3 n(0, 0, -1);
    m.vertices.push_back({{-w, -h, 0}, n, {0, 0}});
    m.vertices.push_back({{w, -h, 0}, n, {1, 0}});
    m.vertices.push_back({{w, h, 0}, n, {1, 1}});
    m.vertices.push_back({{-w, h, 0}, n, {0, 1}});
    // cross(up, right) = -Z: (bottom-left, top-left, top-right) faces the viewer.
    m.addTriangle(0, 3, 2);
    m.addTriangle(0, 2, 1);
    return m;
}

// Unlike the fixed shapes, the caller's points come without normals, so these are worked out
// first.
MeshData makeLathe(const std::vector<glm::vec2>& profile, int segments, bool flat) {
    return finish(revolve(profileWithNormals(profile), segments), flat);
}

MeshData makeExtrusion(const std::vector<glm::vec2>& polygonIn, float depth) {
    MeshData m;
    std::vector<glm::vec2> poly = polygonIn;
    // A polygon closed by repeating its first point would give a wall of zero length, whose normal
    // cannot be normalised.
    if (poly.size() >= 2 && poly.front() == poly.back()) poly.pop_back();
    if (poly.size() < 3) return m;
    // The triangulation, the cap order and the outward wall normals all assume counter-clockwise
    // points.
    if (signedArea2(poly) < 0) std::reverse(poly.begin(), poly.end());
    const float zf = -depth * 0.5f, zb = depth * 0.5f;
    std::vector<std::uint32_t> tris = triangulate(poly);
    glm::vec2 lo = poly[0], hi = poly[0];
    for (const glm::vec2& p : poly) { lo = glm::min(lo, p); hi = glm::max(hi, p); }
    // Divides the cap's texture coordinates, so a polygon with no width or height must not make it
    // 0.
    glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-6f));

    // A counter-clockwise (x right, y up) triangle has cross(b - a, c - a) along +Z: it is the
    // back cap as it stands and the front cap (facing -Z) reversed.
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const glm::vec2& p : poly) m.vertices.push_back({{p, zf}, {0, 0, -1}, (p - lo) / span});
    for (std::size_t t = 0; t < tris.size(); t += 3)
        m.addTriangle(base + tris[t], base + tris[t + 2], base + tris[t + 1]);
    // The back cap repeats the outline because its normals differ; `base` moves on so the same
    // triangle indices can be reused.
    base = static_cast<std::uint32_t>(m.vertices.size());
    for (const glm::vec2& p : poly) m.vertices.push_back({{p, zb}, {0, 0, 1}, (p - lo) / span});
    for (std::size_t t = 0; t < tris.size(); t += 3)
        m.addTriangle(base + tris[t], base + tris[t + 1], base + tris[t + 2]);

    // Side walls, one flat quad per polygon edge.
    for (std::size_t i = 0; i < poly.size(); ++i) {
        glm::vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        glm::vec2 e = q - p;
        // For a bottom edge running along +X, e = (1, 0) gives (0, -1), which points down and out.
        glm::vec3 n = glm::normalize(glm::vec3(e.y, -e.x, 0));  // outward for counter-clockwise
        base = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back({{p, zf}, n, {0, 0}});
        m.vertices.push_back({{q, zf}, n, {1, 0}});
        m.vertices.push_back({{q, zb}, n, {1, 1}});
        m.vertices.push_back({{p, zb}, n, {0, 1}});
        m.addTriangle(base, base + 1, base + 2);
        m.addTriangle(base, base + 2, base + 3);
    }
    return m;
}

}  // namespace cr
