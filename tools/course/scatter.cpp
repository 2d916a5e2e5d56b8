/*
 * Builds the course's list of props in a fixed order: edge rocks, ditch stones, then the scatter
 * entries as the data lists them. The first two go down untested, while a scatter candidate must
 * pass distance tests against the path, the water, the keep-out discs and the props already down.
 * Every prop goes through `place`, which also records its disc in the shared `Spacing` grid, so
 * early props limit later ones. One seeded random stream feeds the stones and the scatter, so an
 * extra draw changes whatever is drawn after it.
 */
#include "tools/course/scatter.h"

#include "tools/course/rng.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace cr::course {

namespace {

// Props already placed, by grid cell, to keep new ones apart from them.
class Spacing {
public:
    explicit Spacing(float cell) : cell_(cell) {}
    // Looks two cells out each way, which with cells of 6 covers at least 12 units, so a clash is
    // sure to be found only while the two radii add up to 12 or less. Discs that just touch count
    // as free.
    bool free(Vec2 p, float radius) const {
        const int cx = cellOf(p.x), cz = cellOf(p.y);
        for (int dx = -2; dx <= 2; ++dx)
            for (int dz = -2; dz <= 2; ++dz) {
                auto it = cells_.find(key(cx + dx, cz + dz));
                if (it == cells_.end()) continue;
                for (const auto& [q, r] : it->second)
                    if (glm::length(p - q) < radius + r) return false;
            }
        return true;
    }
    void add(Vec2 p, float radius) { cells_[key(cellOf(p.x), cellOf(p.y))].push_back({p, radius}); }

private:
    int cellOf(float v) const { return static_cast<int>(std::floor(v / cell_)); }
    // z goes through unsigned so that a negative one fills only the low 32 bits and leaves x's
    // half alone.
    static long long key(int x, int z) { return (static_cast<long long>(x) << 32) ^ static_cast<unsigned>(z); }
    float cell_;
    std::unordered_map<long long, std::vector<std::pair<Vec2, float>>> cells_;
};

}  // namespace

std::vector<Prop> scatterProps(const SceneryData& scenery, const CourseLine& line, const Terrain& terrain,
                               const GroundGrid& ground, const Layout& layout) {
    std::vector<Prop> props;
    Spacing spacing(6);
    const float reach = line.maxHalfWidth() + scenery.obstacleReach;
    // Signed gap from `p` to the dirt's edge, negative on the path: 10 from the centreline where
    // the half width is 4 gives 6.
    auto edgeDistance = [&](Vec2 p) {
        // Most candidates are far from the path: a short search first, the full one only then.
        auto n = line.centre().nearest(p, 24);
        const SmoothPath::Nearest far = n ? *n : line.centre().nearestAnywhere(p);
        return far.distance - line.halfWidth(far.s);
    };
    auto place = [&](const PropKind& kind, Vec2 p, float yaw, float scale) {
        Prop pr;
        pr.kind = kind.name;
        pr.position = {p.x, ground.heightAt(p), p.y};
        pr.yaw = yaw;
        pr.scale = scale;
        // `reach` is built on the widest half width, so finding nothing within this radius means
        // the prop is too far out to be an obstacle.
        auto n = line.centre().nearest(p, reach + kind.radius * scale);
        pr.obstacle = kind.obstacle != Vec3(0) && n && n->distance - kind.radius * scale < line.halfWidth(n->s) + scenery.obstacleReach;
        spacing.add(p, kind.radius * scale);
        props.push_back(pr);
    };

    // Landmarks first, so the scatter keeps clear of them.
    if (const PropKind* rock = scenery.kinds.find(scenery.edgeRockKind)) {
        for (const EdgeRockData& e : scenery.edgeRocks) {
            const float s = line.sAt(e.at);
            const float scale = (rock->scale.x + rock->scale.y) * 0.5f;
            const float side = e.side == "left" ? -1.0f : 1.0f;
            // Puts the rock's inner side `inset` inside the dirt: half width 4, inset 1 and scaled
            // radius 1.5 give a centre at 4.5 and an inner side at 3.
            const float lateral = side * (line.halfWidth(s) - e.inset + rock->radius * scale);
            const Vec2 p = line.centre().offset(s, lateral);
            place(*rock, p, 37.0f * e.at * 100.0f, scale);
        }
    }
    Rng rng(scenery.seed);
    if (const PropKind* stone = scenery.kinds.find(scenery.ditchStoneKind)) {
        for (const JumpSpot& j : layout.jumps) {
            if (j.kind != "ditch") continue;
            for (int side : {-1, 1})
                for (int k = 0; k < 2; ++k) {
                    const float lateral = static_cast<float>(side) * (line.halfWidth(j.s) + 0.6f + 1.4f * static_cast<float>(k));
                    const Vec2 p = line.centre().offset(j.s + rng.uniform(-1.5f, 1.5f), lateral);
                    place(*stone, p, rng.uniform(0, 360), rng.uniform(stone->scale.x, stone->scale.y));
                }
        }
    }

    // Keep-out discs round the start and the finish, where animals line up and cameras look.
    std::vector<std::pair<Vec2, float>> keepOut;
    keepOut.push_back({line.centre().at(0), 18});
    keepOut.push_back({line.centre().at(line.finishS()), 14});

    const Vec2 lo = ground.min() + Vec2(4), hi = ground.max() - Vec2(4);
    for (const ScatterData& sc : scenery.scatter) {
        const PropKind& kind = *scenery.kinds.find(sc.kind);
        int placed = 0;
        // Forty tries per wanted prop (400 for a count of 10), so a crowded area ends with fewer
        // props instead of looping forever.
        for (int attempt = 0; attempt < sc.count * 40 && placed < sc.count; ++attempt) {
            Vec2 p;
            if (sc.radius > 0) {
                // The square root spreads points evenly over the disc's area; a plain `unit()`
                // would crowd them round the centre.
                const float a = rng.uniform(0, 6.2831853f), r = sc.radius * std::sqrt(rng.unit());
                p = sc.centre + Vec2(std::cos(a), std::sin(a)) * r;
            } else {
                p = {rng.uniform(lo.x, hi.x), rng.uniform(lo.y, hi.y)};
            }
            // Scale and yaw are drawn before any test, so a rejected attempt uses up as many
            // random numbers as an accepted one.
            const float scale = rng.uniform(kind.scale.x, kind.scale.y);
            const float yaw = kind.randomYaw ? rng.uniform(0, 360) : 0.0f;
            if (p.x < lo.x || p.y < lo.y || p.x > hi.x || p.y > hi.y) continue;
            const float r = kind.radius * scale;
            const float edge = edgeDistance(p) - r;
            if (edge < sc.minPath || edge > sc.maxPath) continue;
            if (terrain.waterEdgeDistance(p) < r + 1.5f) continue;
            bool clear = true;
            for (const auto& [c, kr] : keepOut) clear = clear && glm::length(p - c) > kr + r;
            if (!clear || !spacing.free(p, r)) continue;
            place(kind, p, yaw, scale);
            ++placed;
        }
    }
    return props;
}

}  // namespace cr::course
