#pragma once
// How a pose moved by hand enters the physics world: as a move (swept, so triggers crossed on the
// way report, and a kinematic body pushes with the speed of the move) or as a teleport (a jump:
// nothing in between is touched).
#include "engine/math/math.h"
#include "engine/physics/backend/types.h"

namespace cr {

/// Jumps longer than this between two physics steps count as a teleport (world units). At the
/// longest frame the clock allows (1/3 s) it is 60 world units/second, faster than anything in the
/// game moves on its own.
inline constexpr float kDefaultTeleportDistance = 20.0f;

/// Teleport when the caller marked it, when the object was re-parented since the last placement,
/// or when it jumped farther than `teleportDistance` (world units) from `from` to `to`; otherwise
/// a move.
phys::Placement choosePlacement(bool marked, bool reparented, const Vec3& from, const Vec3& to,
                                float teleportDistance);

}  // namespace cr
