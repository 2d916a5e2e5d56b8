/*
 * Turns a collider's tuning and its object's world scale into physics shapes, and relates or
 * compares poses. Box, sphere and capsule sizes use magnitudes while centres keep the scale's
 * sign, so a negative scale moves the offset to the other side without producing a negative size.
 * The functions keep no state.
 */
#include "engine/physics/collider_shape.h"

#include <algorithm>
#include <cmath>

namespace cr {

namespace {

Vec3 magnitude(const Vec3& s) { return {std::abs(s.x), std::abs(s.y), std::abs(s.z)}; }

}  // namespace

phys::BoxShape scaledBox(const Vec3& size, const Vec3& centre, const Vec3& scale) {
    // Size (1, 2, 3) under scale (-2, 1, 1) gives edges (2, 2, 3), and a centre x of 1 becomes -2.
    return phys::BoxShape{magnitude(size * scale), centre * scale};
}

phys::SphereShape scaledSphere(float radius, const Vec3& centre, const Vec3& scale) {
    const Vec3 m = magnitude(scale);
    return phys::SphereShape{std::abs(radius) * std::max({m.x, m.y, m.z}), centre * scale};
}

phys::CapsuleShape scaledCapsule(float radius, float height, int direction, const Vec3& centre,
                                 const Vec3& scale) {
    const Vec3 m = magnitude(scale);
    phys::CapsuleShape c;
    c.centre = centre * scale;
    switch (direction) {
    case 0:
        c.axis = phys::Axis::X;
        c.height = std::abs(height) * m.x;
        c.radius = std::abs(radius) * std::max(m.y, m.z);
        break;
    case 2:
        c.axis = phys::Axis::Z;
        c.height = std::abs(height) * m.z;
        c.radius = std::abs(radius) * std::max(m.x, m.y);
        break;
    default:
        c.axis = phys::Axis::Y;
        c.height = std::abs(height) * m.y;
        c.radius = std::abs(radius) * std::max(m.x, m.z);
        break;
    }
    return c;
}

phys::MeshShape scaledMesh(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices,
                           const Vec3& centre, const Vec3& scale) {
    phys::MeshShape m;
    m.vertices.reserve(vertices.size());
    for (const Vec3& v : vertices) m.vertices.push_back((v + centre) * scale);
    m.indices = indices;
    const int negatives = (scale.x < 0) + (scale.y < 0) + (scale.z < 0);
    // Mirroring on one or three axes turns triangles inside out; two negative axes amount to a
    // half turn and need no swap. Exchanging two corners, (0, 1, 2) to (0, 2, 1), restores the
    // facing.
    if (negatives % 2 == 1) {
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
    return m;
}

phys::Pose relativePose(const phys::Pose& parent, const phys::Pose& child) {
    // The inverse turns the world-space gap into the parent's axes; normalising keeps rounding
    // from leaving a rotation that is not of unit length.
    const Quat inv = glm::inverse(parent.rotation);
    return phys::Pose{inv * (child.position - parent.position), glm::normalize(inv * child.rotation)};
}

// q and -q are the same rotation, hence the absolute value of the dot product.
bool posesClose(const phys::Pose& a, const phys::Pose& b, float positionTolerance) {
    const Vec3 d = a.position - b.position;
    if (glm::dot(d, d) > positionTolerance * positionTolerance) return false;
    // |dot| of unit quaternions is cos(half the angle between them): 1 - 4e-8 is about 0.03°.
    return std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - 4e-8f;
}

}  // namespace cr
