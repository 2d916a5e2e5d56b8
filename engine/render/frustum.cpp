/*
 * Extracts the six planes of a clip volume from a matrix, then rejects a sphere once its signed
 * distance to one plane is below minus its radius. Planes are normalised first, so distances and
 * radii share world units.
 */
#include "engine/render/frustum.h"

#include <algorithm>
#include <cmath>

namespace cr {

Frustum Frustum::fromMatrix(const glm::mat4& m) {
    // glm indexes columns first, so a row gathers one element of each column. Clip space keeps -w
    // <= x, so row 3 + row 0 is the left plane.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum f;
    f.planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (glm::vec4& p : f.planes) {
        float len = glm::length(glm::vec3(p));
        if (len > 0) p /= len;
    }
    return f;
}

bool Frustum::intersectsSphere(const glm::vec3& c, float r) const {
    for (const glm::vec4& p : planes) {
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    }
    return true;
}

bool Frustum::intersectsSweptSphere(const glm::vec3& c, float r, const glm::vec3& dir, float length) const {
    for (const glm::vec4& p : planes) {
        float d0 = glm::dot(glm::vec3(p), c) + p.w;
        // Distance changes linearly along the path, so its maximum lies at one end.
        float d1 = d0 + glm::dot(glm::vec3(p), dir) * length;
        if (std::max(d0, d1) < -r) return false;
    }
    return true;
}

void transformSphere(const glm::mat4& world, const glm::vec3& localCentre, float localRadius,
                     glm::vec3& centre, float& radius) {
    centre = glm::vec3(world * glm::vec4(localCentre, 1));
    float sx = glm::dot(glm::vec3(world[0]), glm::vec3(world[0]));
    float sy = glm::dot(glm::vec3(world[1]), glm::vec3(world[1]));
    float sz = glm::dot(glm::vec3(world[2]), glm::vec3(world[2]));
    radius = localRadius * std::sqrt(std::max({sx, sy, sz}));
}

}  // namespace cr
