#pragma once
// The autopilot's decisions as plain maths: which way to push the stick, where along the route to
// aim, and whether a jump spot is just ahead. World units and degrees.
#include "engine/math/math.h"

#include <optional>
#include <vector>

namespace race {

/// -1 (left), 0 or 1 (right): the stick's horizontal push that turns `forward` toward `aim` from
/// `position`, with no push inside `deadZone` degrees.
float steerAxis(const cr::Vec3& position, const cr::Vec3& forward, const cr::Vec3& aim, float deadZone);

/// Signed angle in degrees (positive to the right) from `forward` to the direction toward `aim`,
/// on the ground.
float headingError(const cr::Vec3& position, const cr::Vec3& forward, const cr::Vec3& aim);

/// The index of the route point nearest `position`, searched from `from` - 2 to `from` + `window`
/// (the route is only ever followed forward, so a bend that comes back near itself cannot pull the
/// search back).
std::size_t nearestRoutePoint(const std::vector<cr::Vec3>& route, const cr::Vec3& position, std::size_t from,
                              std::size_t window);

/// Where to aim: `ahead` route points past `nearest`, or the checkpoint when it is closer than
/// that point.
cr::Vec3 aimPoint(const std::vector<cr::Vec3>& route, std::size_t nearest, std::size_t ahead, const cr::Vec3& position,
                  const std::optional<cr::Vec3>& checkpoint);

/// True when `spot` lies in front of an animal at `position` facing `forward`: between `behind`
/// (negative, world units) and `ahead` along the facing and within `halfWidth` to either side.
bool spotAhead(const cr::Vec3& position, const cr::Vec3& forward, const cr::Vec3& spot, float behind, float ahead,
               float halfWidth);

}  // namespace race
