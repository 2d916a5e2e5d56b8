/*
 * Builds a smooth curve through control points and answers questions about position, direction,
 * bend and the nearest point on it. through() does the building: a dense polyline, then evenly
 * spaced samples, then the grid of segments. The queries rely on that even spacing, turning
 * distance into a sample index and back with step_, so samples_, step_ and length_ must change
 * together. The grid holds indices into samples_ and has to be rebuilt whenever they change.
 */
#include "tools/course/smooth_path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace cr::course {

namespace {

// One centripetal Catmull-Rom span from p1 to p2 (Barry-Goldman form), at u in [0, 1].
Vec2 catmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float u) {
    // Knots are spaced by the square root of the distance between points, so points 4 apart get a
    // gap of 2. The floor of 1e-4 keeps the gap at 0.01 or more, so coincident points don't cause
    // a division by zero below.
    auto knot = [](float t, Vec2 a, Vec2 b) { return t + std::sqrt(std::max(glm::length(b - a), 1e-4f)); };
    const float t0 = 0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
    // Only the middle knot span is walked: u = 0 gives p1 and u = 1 gives p2, while p0 and p3 just
    // shape the bend.
    const float t = t1 + (t2 - t1) * u;
    const Vec2 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
    const Vec2 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
    const Vec2 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
    const Vec2 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
    const Vec2 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
    return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

// Puts cx in the upper 32 bits and cz in the lower. The cast to unsigned stops a negative cz from
// spreading its sign bits over cx, so different cells get different keys.
long long cellKey(int cx, int cz) { return (static_cast<long long>(cx) << 32) ^ static_cast<unsigned>(cz); }

}  // namespace

SmoothPath SmoothPath::through(const std::vector<Vec2>& points, float step) {
    if (points.size() < 2) throw std::invalid_argument("a path needs at least two points");
    // Written as a negated test so that NaN is rejected as well.
    if (!(step > 0)) throw std::invalid_argument("a path's step must be above 0");
    // A dense polyline first (many points per span), then even spacing along its length.
    std::vector<Vec2> dense;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The end spans lack an outer neighbour, so one is mirrored through the end point: points
        // (0, 0) and (4, 0) give (-4, 0).
        const Vec2 p0 = i == 0 ? points[0] * 2.0f - points[1] : points[i - 1];
        const Vec2 p3 = i + 2 < n ? points[i + 2] : points[n - 1] * 2.0f - points[n - 2];
        // Pieces are about a quarter step long, with at least 8 per span: a span of 10 with step 1
        // gets 40.
        const int parts = std::max(8, static_cast<int>(glm::length(points[i + 1] - points[i]) / (step * 0.25f)));
        // Stops short of the span's end, because the next span begins with that point; the last
        // point is added after the loop.
        for (int k = 0; k < parts; ++k)
            dense.push_back(catmullRom(p0, points[i], points[i + 1], p3, static_cast<float>(k) / static_cast<float>(parts)));
    }
    dense.push_back(points.back());

    SmoothPath path;
    path.step_ = step;
    float total = 0;
    std::vector<float> along(dense.size(), 0);
    for (std::size_t i = 1; i < dense.size(); ++i) along[i] = total += glm::length(dense[i] - dense[i - 1]);
    // Rounding up keeps the spacing at or below the requested step: a length of 10 with step 3
    // gives 4 intervals of 2.5.
    const int count = std::max(1, static_cast<int>(std::ceil(total / step)));
    // Targets only grow, so j moves forward through the polyline once. It stops at the second last
    // point to keep j + 1 valid.
    std::size_t j = 0;
    for (int k = 0; k <= count; ++k) {
        const float s = total * static_cast<float>(k) / static_cast<float>(count);
        while (j + 2 < dense.size() && along[j + 1] < s) ++j;
        const float span = along[j + 1] - along[j];
        const float f = span > 0 ? std::clamp((s - along[j]) / span, 0.0f, 1.0f) : 0.0f;
        path.samples_.push_back(dense[j] + (dense[j + 1] - dense[j]) * f);
    }
    // The real spacing replaces the requested one; at() and onSegment() would otherwise map
    // distances to the wrong samples.
    path.step_ = total / static_cast<float>(count);
    path.length_ = total;
    path.buildIndex();
    return path;
}

// Files each segment under all cells its bounding box touches, so a segment crossing a cell border
// is found from both sides. With cells of 8, one from x = 7 to x = 9 goes into columns 0 and 1.
void SmoothPath::buildIndex() {
    grid_.clear();
    for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
        const Vec2 lo = glm::min(samples_[i], samples_[i + 1]), hi = glm::max(samples_[i], samples_[i + 1]);
        for (int cx = static_cast<int>(std::floor(lo.x / cell_)); cx <= static_cast<int>(std::floor(hi.x / cell_)); ++cx)
            for (int cz = static_cast<int>(std::floor(lo.y / cell_)); cz <= static_cast<int>(std::floor(hi.y / cell_)); ++cz)
                grid_[cellKey(cx, cz)].push_back(static_cast<std::uint32_t>(i));
    }
}

Vec2 SmoothPath::at(float s) const {
    // tangent() clamps the distances it passes back to at(), so these two calls don't recurse
    // further.
    if (s < 0) return samples_.front() + tangent(0) * s;
    if (s > length_) return samples_.back() + tangent(length_) * (s - length_);
    const float f = s / step_;
    // The limit makes s = length_ use the last segment with u = 1 instead of reading past the
    // samples.
    const std::size_t i = std::min(static_cast<std::size_t>(f), samples_.size() - 2);
    const float u = std::clamp(f - static_cast<float>(i), 0.0f, 1.0f);
    return samples_[i] + (samples_[i + 1] - samples_[i]) * u;
}

Vec2 SmoothPath::tangent(float s) const {
    // Averaged over a couple of samples, so the direction turns smoothly along the polyline.
    const float h = step_ * 1.5f;
    s = std::clamp(s, 0.0f, length_);
    // The window is cut off at the ends, so the direction there comes from one side only.
    Vec2 d = at(std::min(s + h, length_)) - at(std::max(s - h, 0.0f));
    const float len = glm::length(d);
    return len > 0 ? d / len : Vec2(0, 1);
}

Vec2 SmoothPath::right(float s) const {
    const Vec2 t = tangent(s);
    // Travel along +Z, (0, 1), gives (1, 0), which is +X.
    return {t.y, -t.x};
}

float SmoothPath::yawDegrees(float s) const {
    const Vec2 t = tangent(s);
    // x comes first because yaw is measured from +Z, not from +X.
    return glm::degrees(std::atan2(t.x, t.y));
}

float SmoothPath::curvature(float s) const {
    // At least 3 world units each way, so closely spaced samples don't make the result jumpy: step
    // 0.5 looks 3 units away, step 2 looks 6.
    const float h = std::max(step_ * 3.0f, 3.0f);
    const Vec2 a = tangent(std::max(s - h, 0.0f)), b = tangent(std::min(s + h, length_));
    // Turning right is a clockwise turn seen from above: from a to b the cross is negative.
    const float cross = a.x * b.y - a.y * b.x;
    const float angle = std::atan2(cross, glm::dot(a, b));
    const float span = std::min(s + h, length_) - std::max(s - h, 0.0f);
    // The sign is flipped to make right turns positive. A right quarter turn over 6 units gives
    // about 1.571 / 6 = 0.26.
    return span > 0 ? -angle / span : 0.0f;
}

SmoothPath::Nearest SmoothPath::onSegment(std::size_t i, Vec2 q) const {
    const Vec2 a = samples_[i], b = samples_[i + 1];
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point on the segment, and a segment of no length uses its start.
    const float u = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec2 p = a + ab * u;
    Nearest n;
    // The reverse of at(): segment 3 with u = 0.5 and step 2 gives 7.
    n.s = (static_cast<float>(i) + u) * step_;
    n.distance = glm::length(q - p);
    // Right of the travel direction is where cross(direction, q - p) is negative.
    const float cross = ab.x * (q.y - a.y) - ab.y * (q.x - a.x);
    n.lateral = cross > 0 ? -n.distance : n.distance;
    return n;
}

// Looks through the cells under the square around q. A segment filed in several cells may be
// tested more than once, which leaves the result unchanged. The distance test then drops those
// that share a cell but lie beyond the radius.
std::optional<SmoothPath::Nearest> SmoothPath::nearest(Vec2 q, float radius) const {
    std::optional<Nearest> best;
    const int x0 = static_cast<int>(std::floor((q.x - radius) / cell_)), x1 = static_cast<int>(std::floor((q.x + radius) / cell_));
    const int z0 = static_cast<int>(std::floor((q.y - radius) / cell_)), z1 = static_cast<int>(std::floor((q.y + radius) / cell_));
    for (int cx = x0; cx <= x1; ++cx) {
        for (int cz = z0; cz <= z1; ++cz) {
            auto it = grid_.find(cellKey(cx, cz));
            if (it == grid_.end()) continue;
            for (std::uint32_t i : it->second) {
                Nearest n = onSegment(i, q);
                if (n.distance <= radius && (!best || n.distance < best->distance)) best = n;
            }
        }
    }
    return best;
}

// Doesn't use the grid, so the cost grows with the number of samples. Of equally near segments the
// first is kept.
SmoothPath::Nearest SmoothPath::nearestAnywhere(Vec2 q) const {
    Nearest best;
    best.distance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
        Nearest n = onSegment(i, q);
        if (n.distance < best.distance) best = n;
    }
    return best;
}

}  // namespace cr::course
