/*
 * Holds the arithmetic behind the race places, without any state of its own. routeArcLengths
 * prepares the distances that distanceAlongRoute interpolates between, and racePlaces compares
 * progress records through ahead. Distances ignore height, so hills and jumps do not change a
 * racer's progress.
 */
#include "race/race_ranking.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace race {

namespace {

// True when `a` is ahead of `b`.
bool ahead(const RaceProgress& a, const RaceProgress& b) {
    const bool aDone = a.finishOrder >= 0, bDone = b.finishOrder >= 0;
    // A finisher beats anyone still racing, whatever their checkpoints. Between two finishers the
    // lower order wins, so order 0 is ahead of order 1.
    if (aDone || bDone) return aDone && (!bDone || a.finishOrder < b.finishOrder);
    if (a.checkpoints != b.checkpoints) return a.checkpoints > b.checkpoints;
    return a.toNext < b.toNext;
}

float groundDistance(const cr::Vec3& a, const cr::Vec3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

}  // namespace

std::vector<int> racePlaces(const std::vector<RaceProgress>& racers) {
    // Each place is 1 plus the number of racers strictly ahead. For one leader, two equal racers
    // and a last one, the counts 0, 1, 1 and 3 give places 1, 2, 2 and 4.
    std::vector<int> places(racers.size(), 1);
    for (std::size_t i = 0; i < racers.size(); ++i)
        for (std::size_t j = 0; j < racers.size(); ++j)
            if (j != i && ahead(racers[j], racers[i])) ++places[i];
    return places;
}

std::string ordinal(int place) {
    // The last two digits decide the exception: 112 leaves 12 and stays "112th", while 121 leaves
    // 21 and becomes "121st".
    const int tens = place % 100;
    const char* suffix = "th";
    if (tens < 11 || tens > 13) {
        switch (place % 10) {
            case 1: suffix = "st"; break;
            case 2: suffix = "nd"; break;
            case 3: suffix = "rd"; break;
            default: break;
        }
    }
    return std::to_string(place) + suffix;
}

std::string placeText(int place, int racers) { return ordinal(place) + " / " + std::to_string(racers); }

std::vector<float> routeArcLengths(const std::vector<cr::Vec3>& route) {
    std::vector<float> arc(route.size(), 0.0f);
    for (std::size_t i = 1; i < route.size(); ++i) arc[i] = arc[i - 1] + groundDistance(route[i - 1], route[i]);
    return arc;
}

float distanceAlongRoute(const std::vector<cr::Vec3>& route, const std::vector<float>& arcLengths, std::size_t nearest,
                         const cr::Vec3& position) {
    if (route.empty() || arcLengths.size() != route.size()) return 0;
    nearest = std::min(nearest, route.size() - 1);
    if (route.size() == 1) return 0;
    // The foot of the position on a segment, as a fraction of it, and how far off the segment it is.
    auto foot = [&](std::size_t i) {
        const cr::Vec3 a = route[i], b = route[i + 1];
        const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
        // Two route points at the same spot give a zero length, and t is then 0 instead of a
        // division by zero.
        float t = len2 > 0 ? ((position.x - a.x) * dx + (position.z - a.z) * dz) / len2 : 0;
        // Keeps the foot on the segment. From (0, 0) to (10, 0) with arc lengths 20 and 30, the
        // position (4, 3) gives t = 0.4, a distance along of 24 and an offset of 3.
        t = std::clamp(t, 0.0f, 1.0f);
        const cr::Vec3 p{a.x + dx * t, 0, a.z + dz * t};
        return std::pair<float, float>{arcLengths[i] + t * (arcLengths[i + 1] - arcLengths[i]), std::hypot(position.x - p.x, position.z - p.z)};
    };
    std::pair<float, float> best{arcLengths[nearest], std::numeric_limits<float>::max()};
    if (nearest > 0) best = foot(nearest - 1);
    if (nearest + 1 < route.size()) {
        auto after = foot(nearest);
        // The segment closer to the position wins, and a tie keeps the earlier one. At either end
        // of the route only one segment exists to test.
        if (after.second < best.second) best = after;
    }
    return best.first;
}

}  // namespace race
