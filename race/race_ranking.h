#pragma once
// Who is where in the race, as plain functions: racers ranked by their progress along the course
// (finished first, in the order they crossed the line; then by checkpoints passed; then by the
// distance left to the next one), and the place as the display writes it ("3rd / 8").
#include "engine/math/math.h"

#include <string>
#include <vector>

namespace race {

struct RaceProgress {
    /// Checkpoints passed, 0 to 4 (the fourth is the finish line).
    int checkpoints = 0;
    /// World units along the course to the next checkpoint (0 once finished).
    float toNext = 0;
    /// 0 for the first over the finish line, 1 for the second ...; -1 while still racing.
    int finishOrder = -1;
};

/// The place of each racer, 1 the leader, in the order given. Racers with the same progress share a
/// place, and the next place after them is skipped (two second places, then fourth).
std::vector<int> racePlaces(const std::vector<RaceProgress>& racers);

/// "1st", "2nd", "3rd", "4th" ... "11th", "12th", "13th", "21st".
std::string ordinal(int place);

/// "3rd / 8".
std::string placeText(int place, int racers);

/// How far along `route` (a polyline of points) `position` is, in world units from its first point:
/// the arc length to the foot of `position` on the segments either side of route point `nearest`.
float distanceAlongRoute(const std::vector<cr::Vec3>& route, const std::vector<float>& arcLengths, std::size_t nearest,
                         const cr::Vec3& position);

/// The arc length of each route point from the first, measured on the ground (x and z).
std::vector<float> routeArcLengths(const std::vector<cr::Vec3>& route);

}  // namespace race
