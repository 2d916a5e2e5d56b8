/*
 * Finds the pair of keys around a time and blends positions and look-at points with the same
 * spline and the same fraction, so the two stay in step.
 */
#include "race/camera_path.h"

#include <algorithm>

namespace race {

using cr::Vec3;

Vec3 catmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

CameraPose flyoverPose(const std::vector<float>& times, const std::vector<Vec3>& positions,
                       const std::vector<Vec3>& lookAts, float t) {
    const std::size_t n = std::min({times.size(), positions.size(), lookAts.size()});
    if (n == 0) return {};
    if (n == 1 || t <= times[0]) return {positions[0], lookAts[0]};
    if (t >= times[n - 1]) return {positions[n - 1], lookAts[n - 1]};
    // Stops at n - 2 so that key i + 1 exists. With times 0, 2, 5 and t = 3, i is 1 and u is 1/3,
    // which the easing below raises to 5/9.
    std::size_t i = 0;
    while (i + 2 < n && t >= times[i + 1]) ++i;
    const float span = times[i + 1] - times[i];
    float u = span > 0 ? std::clamp((t - times[i]) / span, 0.0f, 1.0f) : 1.0f;
    // The last stretch slows to a stop on the race camera's own place.
    if (i + 2 == n) u = u * (2 - u);
    auto at = [&](const std::vector<Vec3>& k) {
        // The end stretches lack an outer neighbour, so the end key is used twice.
        const Vec3& p0 = i > 0 ? k[i - 1] : k[i];
        const Vec3& p3 = i + 2 < n ? k[i + 2] : k[i + 1];
        return catmullRom(p0, k[i], k[i + 1], p3, u);
    };
    return {at(positions), at(lookAts)};
}

}  // namespace race
