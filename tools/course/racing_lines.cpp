/*
 * Lays out a waypoint line for each animal on the start grid. racingLines() picks the distances
 * along the course, racingLateral() gives the sideways offset at each, and the ground grid
 * supplies the height, so the points lie on the ground mesh.
 */
#include "tools/course/racing_lines.h"

#include <algorithm>
#include <cmath>

namespace cr::course {

float racingLateral(const AnimalData& animal, const CourseLine& line, float s, float startLateral, float laneFade,
                    float margin) {
    // Where the margin exceeds the half width, room is 0 and the final clamp puts the animal on
    // the centre line.
    const float room = std::max(line.halfWidth(s) - margin, 0.0f);
    const float weave = animal.line.amplitude * std::sin(6.2831853f * s / animal.line.wavelength + animal.line.phase);
    // Toward the inside of a bend (the right for a right turn), more in tighter bends.
    const float k = line.centre().curvature(s);
    // The pull is full from a curvature of 0.025; at 0.0125, with room 4 and inside 0.5, it is 1
    // unit.
    const float inside = animal.line.inside * room * std::clamp(std::fabs(k) * 40.0f, 0.0f, 1.0f) * (k > 0 ? 1.0f : -1.0f);
    // Blends from the start lane to the racing line: the lane counts fully at 0 and about 37% at
    // laneFade.
    const float fade = std::exp(-s / laneFade);
    const float lateral = startLateral * fade + (weave + inside) * (1 - fade);
    return std::clamp(lateral, -room, room);
}

std::vector<RacingLine> racingLines(const RacersData& racers, const std::vector<StartPlace>& starts,
                                    const CourseLine& line, const GroundGrid& ground) {
    std::vector<RacingLine> out;
    const float end = line.finishS() + racers.pastFinish.back();
    for (const StartPlace& sp : starts) {
        const AnimalData& animal = racers.animals.at(static_cast<std::size_t>(sp.index));
        RacingLine rl;
        rl.animal = animal.id;
        std::vector<float> stations;
        // Spacing 20 and a finish at 100 give 15, 35, 55, 75 and 95.
        for (float s = racers.waypointSpacing * 0.75f; s < line.finishS(); s += racers.waypointSpacing) stations.push_back(s);
        for (float past : racers.pastFinish) stations.push_back(line.finishS() + past);
        for (float s : stations) {
            s = std::min(s, end);
            const float lateral = racingLateral(animal, line, s, sp.lateral, racers.laneFade, racers.lineMargin);
            const Vec2 p = line.centre().offset(s, lateral);
            rl.s.push_back(s);
            rl.points.emplace_back(p.x, ground.heightAt(p), p.y);
        }
        out.push_back(std::move(rl));
    }
    return out;
}

}  // namespace cr::course
