/*
 * Estimates race times in two ways. The player is simulated frame by frame, since boost depends on
 * a stamina value that changes each frame; a rival's time is computed directly from the length of
 * its waypoint line, split into full-speed and slow parts. slowLength() supplies that split by
 * sweeping the zone edges in order.
 */
#include "tools/course/pace.h"

#include <algorithm>

namespace cr::course {

PlayerPace playerPace(const PlayerTuning& t, float distance, float fps, float boostAt) {
    const float dt = 1.0f / fps;
    float stamina = t.totalStamina, covered = 0, speed = 0;
    bool boost = false;
    long frames = 0, boostFrames = 0;
    // The frame cap ends the loop when the speeds are too small ever to cover the distance.
    while (covered < distance && frames < 100000000L) {
        // The frame moves at the speed the last frame's stamina step left, as the controller does.
        covered += speed * dt;
        ++frames;
        // Boost latches: it starts at boostAt and lasts until stamina reaches 0. From 100 at a
        // cost of 0.5 it lasts 200 frames. Both stamina steps are per frame, not per second, so
        // fps changes the result.
        if (!boost && stamina >= boostAt) boost = true;
        if (boost) {
            speed = t.maxSpeed;
            ++boostFrames;
            if (stamina > 0) stamina -= t.costStamina;
            if (stamina <= 0) boost = false;
        } else {
            speed = t.walkSpeed;
            if (stamina < 100) stamina += 0.1f;
        }
    }
    return {static_cast<float>(frames) * dt, frames ? static_cast<float>(boostFrames) / static_cast<float>(frames) : 0.0f};
}

float slowLength(const std::vector<SlowZone>& zones, float fromS, float toS) {
    struct Event { float s; bool entry; };
    std::vector<Event> events;
    for (const SlowZone& z : zones) {
        events.push_back({z.s0, true});
        events.push_back({z.s1, false});
    }
    // Zones 10 to 30 and 20 to 40 give 20 slow units: the entry at 20 changes nothing, the exit at
    // 30 restores full speed, and the exit at 40 is ignored.
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.s < b.s; });
    float slow = 0, since = 0;
    bool slowed = false;
    for (const Event& e : events) {
        const float s = std::clamp(e.s, fromS, toS);
        if (e.entry && !slowed) {
            slowed = true;
            since = s;
        } else if (!e.entry && slowed) {
            slowed = false;
            slow += s - since;
        }
    }
    if (slowed) slow += toS - since;
    return slow;
}

RivalPace rivalPace(const RacingLine& line, Vec3 start, float finishS, float speed, float acceleration,
                    const std::vector<SlowZone>& zones) {
    RivalPace p;
    Vec3 from = start;
    for (std::size_t i = 0; i < line.points.size(); ++i) {
        const float s = line.s[i];
        const Vec3 to = line.points[i];
        if (s >= finishS) {
            // Only the part up to the finish line counts.
            const float before = i ? finishS - line.s[i - 1] : finishS;
            // The last leg is shared out by course distance: with waypoints at 90 and 110 and the
            // finish at 100, half its length counts.
            const float span = i ? s - line.s[i - 1] : s;
            p.distance += glm::length(to - from) * (span > 0 ? before / span : 0.0f);
            break;
        }
        p.distance += glm::length(to - from);
        from = to;
    }
    // Zones are measured along the course but distance along the waypoints, so a line that cuts
    // corners could be shorter than its slow part; the cap keeps the full-speed part from going
    // negative.
    p.slow = std::min(slowLength(zones, 0, finishS), p.distance);
    // Starting from a standstill costs half the time it takes to reach full speed.
    p.seconds = (p.distance - p.slow) / speed + p.slow / kSlowZoneSpeed + 0.5f * speed / acceleration;
    return p;
}

}  // namespace cr::course
