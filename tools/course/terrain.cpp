/*
 * Gives the ground height at any (x, z) through a chain of steps: hills and waves make the land,
 * `valley` draws it down near water, `carve` cuts the beds, and `height` blends the path's bed
 * over the result. The constructor finds the ford before it calls `buildProfile`, which dips the
 * bed there. After that nothing changes and queries only read. The course line is held by
 * reference, so it must outlive the terrain.
 */
#include "tools/course/terrain.h"

#include <algorithm>
#include <cmath>

namespace cr::course {

namespace {

constexpr float kPi = 3.14159265f;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

Terrain::Terrain(const TerrainData& data, const CourseLine& line, float smoothing, float maxGrade,
                 std::vector<float> ditches)
    : data_(data), line_(line), stream_(SmoothPath::through(data.stream.points, 1.0f)), smoothing_(smoothing),
      maxGrade_(maxGrade), ditches_(std::move(ditches)) {
    // The ford: the centreline sample nearest the stream, if the stream comes within its width.
    const SmoothPath& c = line_.centre();
    // The ford lands on a sample, so it is accurate to one `step`. It is set provisionally here
    // and cleared after the loop if even the closest sample lies outside the stream's half width.
    float best = 1e9f;
    for (std::size_t i = 0; i < c.samples().size(); ++i) {
        const float d = stream_.nearestAnywhere(c.samples()[i]).distance;
        if (d < best) {
            best = d;
            fordS_ = static_cast<float>(i) * c.step();
        }
    }
    if (best > data_.stream.halfWidth) fordS_.reset();
    buildProfile();
}

float Terrain::land(Vec2 p) const {
    float h = data_.baseHeight;
    for (const HillData& hill : data_.hills) {
        // The radius is not the hill's edge: at one radius about 37% of the height is left, at two
        // about 2%.
        const float d = glm::length(p - hill.centre) / hill.radius;
        h += hill.height * std::exp(-d * d);
    }
    for (const WaveData& w : data_.waves) {
        const float a = glm::radians(w.angle);
        // Angle 0 sends the wave along +z and 90 along +x.
        const float along = p.x * std::sin(a) + p.y * std::cos(a);
        h += w.amplitude * std::sin(2 * kPi * along / w.wavelength + w.phase);
    }
    return h;
}

float Terrain::streamDistance(Vec2 p) const {
    // The reach spans the wider of valley and bank, plus one unit, so the 1e6 fallback stands in
    // only for distances where neither shapes the ground.
    const float reach = data_.stream.halfWidth + std::max(data_.stream.valleyRadius, data_.stream.bank) + 1;
    auto n = stream_.nearest(p, reach);
    return n ? n->distance : 1e6f;
}

float Terrain::waterEdgeDistance(Vec2 p) const {
    const float stream = streamDistance(p) - data_.stream.halfWidth;
    const float pond = glm::length(p - data_.pond.centre) - data_.pond.radius;
    return std::min(stream, pond);
}

float Terrain::valley(float ds, float dp, float h) const {
    const float edge = std::max(std::min(ds - data_.stream.halfWidth, dp - data_.pond.radius), 0.0f);
    const float w = 1 - smoothstep01(edge / data_.stream.valleyRadius);
    return lerp(h, data_.waterLevel + data_.stream.valleyHeight, w);
}

float Terrain::carve(float ds, float dp, float h) const {
    const float level = data_.waterLevel;
    auto bed = [&](float d, float halfWidth, float depth, float bank) {
        if (d < halfWidth) {
            const float t = d / halfWidth;
            // A parabola: full depth in the middle, zero at the edge, where it meets the bank at
            // water level. With depth 2 and half width 4, a point 2 from the middle lies 1.5 below
            // the water.
            return level - depth * (1 - t * t);
        }
        return lerp(level, h, smoothstep01((d - halfWidth) / bank));
    };
    // Taking the minimum means carving can only lower the ground. The pond works on the stream's
    // result, so where they meet the deeper bed wins.
    h = std::min(h, bed(ds, data_.stream.halfWidth, data_.stream.depth, data_.stream.bank));
    h = std::min(h, bed(dp, data_.pond.radius, data_.pond.depth, data_.pond.bank));
    return h;
}

float Terrain::natural(Vec2 p) const {
    const float ds = streamDistance(p), dp = glm::length(p - data_.pond.centre);
    return carve(ds, dp, valley(ds, dp, land(p)));
}

void Terrain::buildProfile() {
    const SmoothPath& c = line_.centre();
    const std::size_t n = c.samples().size();
    const float step = c.step();
    std::vector<float> raw(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = c.samples()[i];
        // Uses the valley without the carved beds, so the path does not follow the stream's floor;
        // the ford's own dip comes later.
        raw[i] = valley(streamDistance(p), glm::length(p - data_.pond.centre), land(p));
    }

    auto smooth = [&](const std::vector<float>& in, float halfWindow) {
        const int w = std::max(0, static_cast<int>(halfWindow / step));
        std::vector<float> out(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            double sum = 0;
            int count = 0;
            for (int k = -w; k <= w; ++k) {
                // Past either end the end sample is repeated, so each average has 2w + 1 terms.
                const long j = std::clamp(static_cast<long>(i) + k, 0L, static_cast<long>(in.size()) - 1);
                sum += in[static_cast<std::size_t>(j)];
                ++count;
            }
            out[i] = static_cast<float>(sum / count);
        }
        return out;
    };
    std::vector<float> p = smooth(raw, smoothing_);
    // No stretch steeper than the walkable grade, in either direction.
    const float rise = maxGrade_ * step;
    // The first sample is the anchor and each later one is held within `rise` of its predecessor.
    // With grade 0.1 and step 2, heights 0, 1, 0 become 0, 0.2, 0.
    for (std::size_t i = 1; i < n; ++i) p[i] = std::clamp(p[i], p[i - 1] - rise, p[i - 1] + rise);
    for (std::size_t i = n - 1; i-- > 0;) p[i] = std::clamp(p[i], p[i + 1] - rise, p[i + 1] + rise);
    p = smooth(p, 5);
    // The ford and the ditches are cut into the smoothed bed.
    for (std::size_t i = 0; i < n; ++i) {
        const float s = static_cast<float>(i) * step;
        // Cut after smoothing and grade limiting, which would otherwise flatten these dips; their
        // sides may therefore exceed `maxGrade_`. Ditches are subtracted in turn, so overlapping
        // ones add up.
        if (fordS_) p[i] = lerp(p[i], data_.waterLevel - data_.fordDepth, bump((s - *fordS_) / data_.fordLength));
        for (float d : ditches_) p[i] -= data_.ditchDepth * bump((s - d) / (data_.ditchWidth * 0.5f));
    }
    profile_ = std::move(p);
}

float Terrain::pathHeight(float s) const {
    const float f = std::clamp(s / line_.centre().step(), 0.0f, static_cast<float>(profile_.size() - 1));
    // Stopping at the second to last sample keeps `i + 1` in range; at the very end the fraction
    // becomes 1 and gives the last sample. The profile needs at least two samples.
    const std::size_t i = std::min(static_cast<std::size_t>(f), profile_.size() - 2);
    return lerp(profile_[i], profile_[i + 1], f - static_cast<float>(i));
}

float Terrain::height(Vec2 p) const {
    float h = natural(p);
    const float flat0 = data_.flatMargin;
    auto near = line_.centre().nearest(p, line_.maxHalfWidth() + flat0 + data_.blend);
    if (!near) return h;
    // With half width 5, flat margin 1 and blend 4, the bed is level across to 6 units, mixes with
    // the land up to 10, and is an even mix at 8.
    const float flat = line_.halfWidth(near->s) + flat0;
    const float d = near->distance;
    const float bed = pathHeight(near->s);
    if (d <= flat) return bed;
    if (d < flat + data_.blend) return lerp(bed, h, smoothstep01((d - flat) / data_.blend));
    return h;
}

}  // namespace cr::course
