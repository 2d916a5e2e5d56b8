/*
 * Measures corner lists held as flat x, y, z floats, and the distance from a point to a segment
 * seen from above.
 */
#include "engine/nav/backend/nav_polyline.h"

namespace cr {

float polylineLength(const glm::vec3& from, const float* corners, int count, bool planar) {
    float total = 0;
    glm::vec3 prev = from;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 c(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
        total += planar ? planarDistance(prev, c) : glm::distance(prev, c);
        prev = c;
    }
    return total;
}

float planarDistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                              float* along) {
    const glm::vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
    const float len2 = glm::dot(ab, ab);
    // A segment of no length gives t = 0. Along x from 0 to 4, a point at x = 5 gives 1.25,
    // clamped to 1.
    float t = len2 > 0 ? glm::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    if (along) *along = t;
    return glm::length(ap - ab * t);
}

}  // namespace cr
