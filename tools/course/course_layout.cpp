/*
 * Turns distances along the path into placed things with a world position on the ground and mostly
 * a yaw. layOut() converts the data's fractions with sAt() and passes the distances to the
 * helpers, which return a place or append to the layout's lists. Heights are read from the ground
 * grid and copied, so the ground must be finished before this runs. Start places alone skip the
 * path's curve and stand on a straight line across its first point.
 */
#include "tools/course/course_layout.h"

#include <algorithm>
#include <cmath>

namespace cr::course {

namespace {

constexpr float kPi = 3.14159265f;

// A Vec2 here holds world x and z, so its y becomes the result's z.
Vec3 onGround(const GroundGrid& ground, Vec2 p) { return {p.x, ground.heightAt(p), p.y}; }

Gate gateAt(const CourseLine& line, const GroundGrid& ground, float s, float extra) {
    Gate g;
    static_cast<PathPlace&>(g) = placeOnPath(line, ground, s, 0);
    // Full width plus `extra` shared by both sides: a half width of 4.5 with 3 extra gives 12, or
    // 1.5 past each edge.
    g.width = 2 * line.halfWidth(s) + extra;
    return g;
}

void coinRun(const CoinRunData& run, const CourseLine& line, const GroundGrid& ground, float height,
             std::vector<CoinPlace>& out) {
    const float s0 = line.sAt(run.at);
    for (int i = 0; i < run.count; ++i) {
        const float s = s0 + static_cast<float>(i) * run.spacing;
        // Runs from 0 at the first coin to 1 at the last; a single coin gets 0, which avoids
        // dividing by zero. An arc of five coins with amplitude 2 is shifted by 0, 1.41, 2, 1.41
        // and 0.
        const float f = run.count > 1 ? static_cast<float>(i) / static_cast<float>(run.count - 1) : 0.0f;
        float lateral = run.lateral;
        if (run.pattern == "zigzag") lateral += (i % 2 == 0 ? -run.amplitude : run.amplitude);
        else if (run.pattern == "arc") lateral += run.amplitude * std::sin(kPi * f);
        // Coins stay on the dirt whatever the data says.
        const float hw = line.halfWidth(s) - 0.8f;
        // A half width of 4.5 limits the shift to 3.7 either way. The clamp needs its bounds in
        // order, so the half width must not drop below 0.8.
        lateral = std::clamp(lateral, -hw, hw);
        const Vec2 p = line.centre().offset(s, lateral);
        out.push_back({s, onGround(ground, p) + Vec3(0, height, 0)});
    }
}

// Panels along one side, each a chord of `segment` world units on the line `offset` past the edge.
void fenceSide(const FenceData& f, int side, const CourseLine& line, const GroundGrid& ground, float segment,
               float offset, std::vector<FencePanel>& out) {
    const float s0 = line.sAt(f.from), s1 = line.sAt(f.to);
    auto pointAt = [&](float s) {
        return line.centre().offset(s, static_cast<float>(side) * (line.halfWidth(s) + offset));
    };
    Vec2 from = pointAt(s0);
    // Small steps find where the straight chord from the last panel's end reaches `segment`, so
    // length is measured on the fence line itself, even in bends. A remainder shorter than a panel
    // at the end is left open.
    for (float s = s0; s <= s1; s += 0.25f) {
        const Vec2 to = pointAt(s);
        if (glm::length(to - from) < segment) continue;
        const Vec2 mid = (from + to) * 0.5f;
        // With x as atan2's first argument, 0 degrees lies along +Z and a panel running along +X
        // gets 90.
        const Vec2 d = to - from;
        out.push_back({onGround(ground, mid), glm::degrees(std::atan2(d.x, d.y)), glm::length(d)});
        from = to;
    }
}

}  // namespace

PathPlace placeOnPath(const CourseLine& line, const GroundGrid& ground, float s, float lateral) {
    PathPlace p;
    p.s = s;
    p.position = onGround(ground, line.centre().offset(s, lateral));
    // The yaw is the centreline's at `s`, whatever the lateral shift.
    p.yaw = line.centre().yawDegrees(s);
    return p;
}

Layout layOut(const PathData& data, const SceneryData& scenery, const CourseLine& line, const GroundGrid& ground,
              std::optional<float> fordS) {
    Layout out;
    out.fordS = fordS;
    for (float at : data.checkpoints) out.checkpoints.push_back(gateAt(line, ground, line.sAt(at), 3));
    for (const JumpData& j : data.jumps) {
        JumpSpot spot;
        static_cast<Gate&>(spot) = gateAt(line, ground, line.sAt(j.at), 3);
        spot.kind = j.kind;
        out.jumps.push_back(spot);
    }

    auto zone = [&](const std::string& kind, float s0, float s1, float lateral, float halfWidth) {
        SlowZone z;
        // The box is centred midway between its ends: a ford at 200 with half length 9 spans 191
        // to 209 and is 18 long.
        static_cast<PathPlace&>(z) = placeOnPath(line, ground, (s0 + s1) * 0.5f, lateral);
        z.kind = kind;
        z.s0 = s0;
        z.s1 = s1;
        z.lateral = lateral;
        z.size = {2 * halfWidth, data.triggers.height, s1 - s0};
        out.slowZones.push_back(z);
    };
    if (fordS) {
        const float s = *fordS;
        zone("ford", s - data.fordHalfLength, s + data.fordHalfLength, 0, line.halfWidth(s) + 1.5f);
    }
    for (const MudData& m : data.mud) {
        // The -1 marks a missing ford. With a ford at 200 and an offset of 12, a patch of length
        // 10 covers 212 to 222.
        float s0 = m.afterFord ? (fordS ? *fordS + m.offset : -1.0f) : line.sAt(m.at);
        if (s0 < 0) continue;  // a patch placed after a ford the course does not have
        zone("mud", s0, s0 + m.length, m.lateral, m.halfWidth);
    }

    for (const CoinRunData& run : data.coins) coinRun(run, line, ground, data.triggers.coinHeight, out.coins);
    for (const FenceData& f : data.fences) {
        // Each test excludes only the opposite side, so "both" passes the two of them and gets two
        // fences.
        if (f.side != "right") fenceSide(f, -1, line, ground, scenery.fenceSegment, scenery.fenceOffset, out.fences);
        if (f.side != "left") fenceSide(f, 1, line, ground, scenery.fenceSegment, scenery.fenceOffset, out.fences);
    }

    // The start line is straight across the path at its first point, so every place shares its
    // world depth; the path leaves it along +Z.
    const Vec2 origin = line.centre().at(0);
    for (std::size_t i = 0; i < data.start.slots.size(); ++i) {
        StartPlace sp;
        sp.index = static_cast<int>(i);
        sp.slot = data.start.slots[i];
        // Slots -1, 0 and 1 at a spacing of 2.8 stand at -2.8, 0 and 2.8 from the middle.
        sp.lateral = static_cast<float>(sp.slot) * data.start.spacing;
        const Vec2 p(origin.x + sp.lateral, origin.y);
        sp.position = onGround(ground, p);
        sp.yaw = 0;
        out.starts.push_back(sp);
    }
    return out;
}

}  // namespace cr::course
