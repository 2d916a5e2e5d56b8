/*
 * Builds the course in dependency order: the centreline, the terrain around it, the ground grid
 * sampled from that, then the layout, props, lines and flyover. Each step reads earlier results,
 * so the order matters.
 */
#include "tools/course/course_model.h"

namespace cr::course {

CourseModel buildCourse(const CourseData& data) {
    CourseModel m;
    m.data = data;
    m.line = std::make_unique<CourseLine>(data.path);
    std::vector<float> ditches;
    // Only ditches reach the terrain, as distances: one at 0.25 of a 400 unit race is at 100.
    for (const JumpData& j : data.path.jumps)
        if (j.kind == "ditch") ditches.push_back(m.line->sAt(j.at));
    m.terrain = std::make_unique<Terrain>(data.terrain, *m.line, data.path.smoothing, data.path.maxGrade, ditches);

    // Starts inside out, so the first sample sets both corners.
    Vec2 lo(1e9f), hi(-1e9f);
    for (const Vec2& p : m.line->centre().samples()) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    lo -= Vec2(data.terrain.margin);
    hi += Vec2(data.terrain.margin);
    const Terrain& terrain = *m.terrain;
    m.ground = std::make_unique<GroundGrid>(lo, hi, data.terrain.cellSize, [&terrain](Vec2 p) { return terrain.height(p); });
    m.groundMin = m.ground->min();
    m.groundMax = m.ground->max();

    m.layout = layOut(data.path, data.scenery, *m.line, *m.ground, m.terrain->fordS());
    m.props = scatterProps(data.scenery, *m.line, *m.terrain, *m.ground, m.layout);
    m.lines = racingLines(data.racers, m.layout.starts, *m.line, *m.ground);
    // The flyover needs a start to rest behind; without one it stays empty.
    if (!m.layout.starts.empty())
        m.flyover = resolveFlyover(data.race, *m.line, *m.ground, m.layout.starts.front());
    return m;
}

}  // namespace cr::course
