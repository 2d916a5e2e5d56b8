/*
 * Turns the intro's keys into three parallel lists, where one index means the same key in each. A
 * key is placed by a fraction of the race with a side and a height, or takes the resting place
 * behind the player's start from followRest. Keys keep the order of the data and are not sorted by
 * time.
 */
#include "tools/course/flyover.h"

#include <algorithm>
#include <cmath>

namespace cr::course {

void followRest(const FollowTuning& follow, Vec3 place, float yawDegrees, Vec3& position, Vec3& lookAt) {
    const float yaw = glm::radians(yawDegrees);
    const Vec3 forward(std::sin(yaw), 0, std::cos(yaw));
    position = place - forward * follow.distance + Vec3(0, follow.height, 0);
    lookAt = place + forward * follow.lookAhead + Vec3(0, follow.lookHeight, 0);
}

Flyover resolveFlyover(const RaceData& race, const CourseLine& line, const GroundGrid& ground, const StartPlace& playerStart) {
    Flyover f;
    for (const FlyKey& k : race.intro) {
        f.times.push_back(k.t);
        if (k.behindStart) {
            Vec3 p, l;
            followRest(race.follow, playerStart.position, playerStart.yaw, p, l);
            f.positions.push_back(p);
            f.lookAts.push_back(l);
            continue;
        }
        auto at = [&](float frac, float side, float height) {
            // Fractions past either end run on along the path's end direction.
            const float s = line.sAt(frac);
            // On a 400 unit path, s = 420 becomes the point at 400 moved 20 along the tangent
            // there.
            const float clamped = std::clamp(s, 0.0f, line.centre().length());
            Vec2 p = line.centre().offset(clamped, side) + line.centre().tangent(clamped) * (s - clamped);
            return Vec3(p.x, ground.heightAt(p) + height, p.y);
        };
        f.positions.push_back(at(k.at, k.side, k.height));
        f.lookAts.push_back(at(k.lookAt, k.lookSide, k.lookHeight));
    }
    return f;
}

}  // namespace cr::course
