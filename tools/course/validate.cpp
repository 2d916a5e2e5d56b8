/*
 * Gathers problems as sentences instead of stopping at the first, so one run reports as many as it
 * can. `checkData` needs only the data as read, while `checkCourse` compares the line, layout and
 * racing lines worked out from it. Both only read their inputs, and their checks are largely
 * independent, so a single mistake in the data can produce several messages.
 */
#include "tools/course/validate.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace cr::course {

namespace {

// Stream formatting drops trailing zeros, so 1.5 reads "1.5" where `std::to_string` would give
// "1.500000".
std::string fmt(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

std::vector<std::string> checkData(const CourseData& data) {
    std::vector<std::string> out;
    const PathData& p = data.path;
    // Floats near 377 are about 0.00003 apart, so the tolerance allows for rounding and little
    // more. The message spells the depth out and must change together with `kRivalStartDepth`.
    if (std::fabs(p.startDepth - kRivalStartDepth) > 1e-4f)
        out.push_back("the start line is at z = " + fmt(p.startDepth) + " but rivals line up at z = 377.23");
    // Path points are ground positions, so their `y` is world z.
    if (!p.points.empty() && std::fabs(p.points.front().y - p.startDepth) > 1e-4f)
        out.push_back("the path's first point is at z = " + fmt(p.points.front().y) + ", not on the start line");

    if (p.checkpoints.size() != 4) out.push_back("the race needs four checkpoints, the data gives " + std::to_string(p.checkpoints.size()));
    for (std::size_t i = 0; i < p.checkpoints.size(); ++i) {
        // Checkpoints are fractions of the race and must strictly increase: 0.25, 0.5, 0.5, 1
        // reports that checkpoint 3 does not come after checkpoint 2.
        if (p.checkpoints[i] <= 0) out.push_back("checkpoint " + std::to_string(i + 1) + " is on the start line");
        if (i > 0 && p.checkpoints[i] <= p.checkpoints[i - 1])
            out.push_back("checkpoint " + std::to_string(i + 1) + " does not come after checkpoint " + std::to_string(i));
    }
    // An exact comparison works because 1 has an exact float value.
    if (!p.checkpoints.empty() && p.checkpoints.back() != 1.0f)
        out.push_back("the last checkpoint must be the finish line (at 1)");

    const std::size_t roster = std::size(kRosterOrder);
    if (data.racers.animals.size() != roster)
        out.push_back("the roster has " + std::to_string(roster) + " animals, racers.json lists " + std::to_string(data.racers.animals.size()));
    // Only indices present in both lists are compared, since a wrong count is already reported
    // above. Two swapped animals give two messages.
    for (std::size_t i = 0; i < std::min(roster, data.racers.animals.size()); ++i)
        if (data.racers.animals[i].id != kRosterOrder[i])
            out.push_back("roster index " + std::to_string(i) + " is " + kRosterOrder[i] + ", racers.json has " + data.racers.animals[i].id);
    if (p.start.slots.size() != roster)
        out.push_back("the start line needs " + std::to_string(roster) + " places, the data gives " + std::to_string(p.start.slots.size()));
    // The set drops repeats, so a smaller size means a shared place; one message covers however
    // many there are.
    std::set<int> slots(p.start.slots.begin(), p.start.slots.end());
    if (slots.size() != p.start.slots.size()) out.push_back("two animals share a start place");
    if (!p.start.slots.empty() && p.start.slots.front() != 0) out.push_back("the first roster animal must start in the middle (slot 0): it stands on the player's place");

    std::set<float> speeds;
    for (const AnimalData& a : data.racers.animals) {
        // `second` is false when the same speed is already in the set. Only exactly equal speeds
        // clash, and the message names the later animal.
        if (!speeds.insert(a.speed).second) out.push_back(a.id + "'s rival speed " + fmt(a.speed) + " is another animal's too");
    }
    for (const JumpData& j : p.jumps)
        if (j.at <= 0 || j.at >= 1) out.push_back("a jump spot lies outside the race");
    if (data.race.timeLimit <= 0) out.push_back("the time limit must be above 0");
    const RacersData& r = data.racers;
    if (r.player.costStamina <= 0) out.push_back("boost would cost no stamina");
    return out;
}

std::vector<std::string> checkCourse(const CourseData& data, const CourseLine& line, const Layout& layout,
                                     const std::vector<RacingLine>& lines) {
    std::vector<std::string> out;
    const SmoothPath& c = line.centre();
    const Vec2 t0 = c.tangent(0);
    // `atan2(x, z)` measures the heading from +Z, in either direction: a tangent of (0.05, 1) is
    // about 2.9 degrees off and passes, (0.1, 1) is about 5.7 and does not.
    if (std::fabs(glm::degrees(std::atan2(t0.x, t0.y))) > 3)
        out.push_back("the path must leave the start line straight along +Z (the start places face that way)");

    for (std::size_t i = 0; i < layout.checkpoints.size(); ++i)
        if (i > 0 && layout.checkpoints[i].s <= layout.checkpoints[i - 1].s)
            out.push_back("checkpoint " + std::to_string(i + 1) + " is not further along the path than checkpoint " + std::to_string(i));
    if (!layout.checkpoints.empty() && std::fabs(layout.checkpoints.back().s - line.finishS()) > 0.01f)
        out.push_back("the fourth checkpoint is not on the finish line");

    for (const StartPlace& sp : layout.starts) {
        if (std::fabs(sp.position.z - kRivalStartDepth) > 1e-3f)
            out.push_back("start place " + std::to_string(sp.index) + " is off the start line");
        // An index past the racer list falls back to a radius of 0.5, keeping the lookup in range.
        // The whole body must fit on the dirt: lateral 3 with radius 0.6 needs a half width of at
        // least 3.6.
        const float radius = sp.index < static_cast<int>(data.racers.animals.size()) ? data.racers.animals[static_cast<std::size_t>(sp.index)].radius : 0.5f;
        if (std::fabs(sp.lateral) + radius > line.halfWidth(0))
            out.push_back("start place " + std::to_string(sp.index) + " is off the dirt");
    }
    for (std::size_t i = 0; i < layout.starts.size(); ++i)
        for (std::size_t j = i + 1; j < layout.starts.size(); ++j) {
            // Since j is greater than i, testing j alone covers both lookups. The fallback of 1
            // equals two of the default radii above.
            const float need = data.racers.animals.size() > j ? data.racers.animals[i].radius + data.racers.animals[j].radius : 1.0f;
            if (glm::length(layout.starts[i].position - layout.starts[j].position) < need)
                out.push_back("start places " + std::to_string(i) + " and " + std::to_string(j) + " overlap");
        }

    if (!layout.fordS) out.push_back("the stream never crosses the path: there is no shallow crossing");
    bool overlap = false;
    for (std::size_t i = 0; i < layout.slowZones.size(); ++i)
        for (std::size_t j = i + 1; j < layout.slowZones.size(); ++j) {
            const SlowZone &a = layout.slowZones[i], &b = layout.slowZones[j];
            // Overlap is wanted here, and zones that only touch do not count: 10 to 20 with 20 to
            // 30 fails, 10 to 20 with 15 to 30 passes.
            overlap = overlap || (a.s0 < b.s1 && b.s0 < a.s1);
        }
    if (!overlap) out.push_back("no two slow zones overlap");
    for (const SlowZone& z : layout.slowZones)
        if (z.s0 < 0 || z.s1 > line.finishS()) out.push_back("a slow zone reaches past the race");

    const std::size_t coins = layout.coins.size();
    // Both limits pass, so 40 and 60 coins are fine.
    if (coins < 40 || coins > 60) out.push_back("the course has " + std::to_string(coins) + " coins, 40 to 60 are wanted");
    for (const CoinPlace& coin : layout.coins)
        if (coin.s <= 0 || coin.s >= line.finishS()) out.push_back("a coin lies outside the race");

    // The empty test comes first because `back()` must not be called on an empty list. Waypoints
    // have to end more than one unit beyond the finish.
    for (const RacingLine& rl : lines)
        if (rl.s.empty() || rl.s.back() <= line.finishS() + 1)
            out.push_back(rl.animal + "'s waypoints do not run past the finish line");

    // The path never comes close to another part of itself: the beds and their blends stay apart.
    const float step = c.step();
    const auto& samples = c.samples();
    // Room for two flat beds and one blend between their middles: half width 5, margin 1 and blend
    // 4 give 10 + 2 + 4 = 16.
    const float apart = 2 * line.maxHalfWidth() + 2 * data.terrain.flatMargin + data.terrain.blend;
    bool close = false;
    // Taking every fourth sample cuts the pairs to about a sixteenth. `close` ends both loops at
    // the first hit, so at most one such message appears.
    for (std::size_t i = 0; i < samples.size() && !close; i += 4)
        for (std::size_t j = i + 4; j < samples.size() && !close; j += 4) {
            const float along = static_cast<float>(j - i) * step;
            // Stretches that follow one another are naturally near, so pairs less than 2.5 times
            // `apart` along the path are skipped; with 16 that is 40 units.
            if (along < apart * 2.5f) continue;
            if (glm::length(samples[i] - samples[j]) < apart) {
                close = true;
                out.push_back("the path comes within " + fmt(glm::length(samples[i] - samples[j])) + " of itself near s = " +
                              fmt(static_cast<float>(i) * step) + " and s = " + fmt(static_cast<float>(j) * step));
            }
        }
    return out;
}

}  // namespace cr::course
