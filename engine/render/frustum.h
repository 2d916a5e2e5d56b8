#pragma once
// View volumes as six planes, for culling by bounding sphere.
#include <glm/glm.hpp>

#include <array>

namespace cr {

struct Frustum {
    /// Planes (normal, distance) with normals pointing inside: a point p is inside a plane when
    /// dot(normal, p) + distance >= 0. Normals are unit length, so distances are world units.
    std::array<glm::vec4, 6> planes{};

    /// The volume that a clip matrix (projection * view, depth -1..1) keeps.
    static Frustum fromMatrix(const glm::mat4& clipFromWorld);
    /// False only when the sphere lies wholly outside some plane.
    bool intersectsSphere(const glm::vec3& centre, float radius) const;
    /// Whether a sphere moved from `centre` along `direction` (unit) by `length` world units
    /// touches the volume at any point of the way (conservative: may say yes near corners).
    bool intersectsSweptSphere(const glm::vec3& centre, float radius, const glm::vec3& direction,
                               float length) const;
};

/// Bounding sphere of a mesh's local sphere after a world matrix: the centre moved, the radius
/// grown by the largest axis scale.
void transformSphere(const glm::mat4& world, const glm::vec3& localCentre, float localRadius,
                     glm::vec3& centre, float& radius);

}  // namespace cr
