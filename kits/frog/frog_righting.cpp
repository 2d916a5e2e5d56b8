/*
 * Sorts a frame's ground ray into a verdict and picks which way the gyro turns, keeping no state
 * of its own.
 */
#include "kits/frog/frog_righting.h"

namespace frogkit {

GroundVerdict judgeGround(bool overturned, bool hit, const cr::Vec3& up, const cr::Vec3& normal) {
    if (!hit) return GroundVerdict::Airborne;
    // The squared sine is also 0 upside down, hence the up.y tests. Between the two limits the
    // state holds: at 10 degrees c is about 0.03, so an upright frog stays upright and an
    // overturned one keeps righting.
    const float c = tiltSquaredSine(up, normal);
    if (overturned) return up.y > 0 && c < kReleaseTilt ? GroundVerdict::Released : GroundVerdict::Righting;
    return c > kOverturnTilt || up.y < 0 ? GroundVerdict::Overturns : GroundVerdict::StaysUpright;
}

float gyroTurn(const cr::Vec3& gyroForward, const cr::Vec3& frogRight, float dt) {
    const float step = kGyroTurnRate * dt;
    return glm::dot(gyroForward, frogRight) > 0 ? -step : step;
}

}  // namespace frogkit
