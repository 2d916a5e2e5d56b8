/*
 * Picks move or teleport for a hand-moved pose.
 */
#include "engine/physics/placement.h"

namespace cr {

phys::Placement choosePlacement(bool marked, bool reparented, const Vec3& from, const Vec3& to,
                                float teleportDistance) {
    if (marked || reparented) return phys::Placement::Teleport;
    // Squares are compared, sparing a root: at the default 20, a jump of exactly 20 (400 > 400
    // fails) stays a move.
    const Vec3 d = to - from;
    return glm::dot(d, d) > teleportDistance * teleportDistance ? phys::Placement::Teleport
                                                                : phys::Placement::Move;
}

}  // namespace cr
