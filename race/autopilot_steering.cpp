/*
 * Works on the ground plane, dropping height from each point before measuring. headingError gives
 * the signed turn that steerAxis reduces to a stick push. nearestRoutePoint yields the index that
 * aimPoint expects, and the point aimPoint returns can serve as the aim for steering. No state is
 * kept, so the caller carries the route index from one call to the next.
 */
#include "race/autopilot_steering.h"

#include <cmath>
#include <limits>

namespace race {

using cr::Vec3;

namespace {

cr::Vec2 flat(const Vec3& v) { return {v.x, v.z}; }

}  // namespace

float headingError(const Vec3& position, const Vec3& forward, const Vec3& aim) {
    const cr::Vec2 f = flat(forward), d = flat(aim - position);
    // A zero-length direction has no angle, so standing on the aim gives 0 and no push.
    if (glm::length(f) < 1e-6f || glm::length(d) < 1e-6f) return 0;
    // Seen from above with +Z up the page and +X to the right, a turn to the right is clockwise.
    const float cross = f.x * d.y - f.y * d.x;
    // Facing +Z with the aim toward +X gives cross = -1 and dot = 0, so atan2 yields -90 and the
    // result is +90, a right turn.
    return -glm::degrees(std::atan2(cross, glm::dot(f, d)));
}

float steerAxis(const Vec3& position, const Vec3& forward, const Vec3& aim, float deadZone) {
    const float e = headingError(position, forward, aim);
    if (e > deadZone) return 1;
    if (e < -deadZone) return -1;
    return 0;
}

std::size_t nearestRoutePoint(const std::vector<Vec3>& route, const Vec3& position, std::size_t from, std::size_t window) {
    if (route.empty()) return 0;
    const std::size_t lo = from >= 2 ? from - 2 : 0;
    const std::size_t hi = std::min(route.size() - 1, from + window);
    // Stands as the answer when `from` lies so far past the end that the loop never runs. On equal
    // distances the lower index wins.
    std::size_t best = std::min(from, route.size() - 1);
    float bestD = std::numeric_limits<float>::max();
    for (std::size_t i = lo; i <= hi; ++i) {
        const float d = glm::length(flat(route[i] - position));
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

Vec3 aimPoint(const std::vector<Vec3>& route, std::size_t nearest, std::size_t ahead, const Vec3& position,
              const std::optional<Vec3>& checkpoint) {
    if (route.empty()) return checkpoint.value_or(position);
    const Vec3 onRoute = route[std::min(nearest + ahead, route.size() - 1)];
    if (checkpoint && glm::length(flat(*checkpoint - position)) < glm::length(flat(onRoute - position))) return *checkpoint;
    return onRoute;
}

bool spotAhead(const Vec3& position, const Vec3& forward, const Vec3& spot, float behind, float ahead, float halfWidth) {
    cr::Vec2 f = flat(forward);
    if (glm::length(f) < 1e-6f) return false;
    f = glm::normalize(f);
    const cr::Vec2 d = flat(spot - position);
    const float along = glm::dot(d, f);
    // With f at unit length, the cross product is the sideways distance from the facing line.
    const float side = std::fabs(f.x * d.y - f.y * d.x);
    return along >= behind && along <= ahead && side <= halfWidth;
}

}  // namespace race
