#pragma once
// A smooth line on the ground through a few control points: the course's centreline, the stream.
// It is a centripetal Catmull-Rom curve (no loops or cusps however the points are spaced), resampled
// every `step` world units of length, and answers "where is distance s along it" and "how far from
// it is this point". Coordinates are (x, z) in world units.
#include "engine/math/math.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace cr::course {

class SmoothPath {
public:
    SmoothPath() = default;
    /// The curve through `points` (at least two), sampled every `step` world units (> 0).
    static SmoothPath through(const std::vector<Vec2>& points, float step);

    /// Length along the curve, world units.
    float length() const { return length_; }
    float step() const { return step_; }
    const std::vector<Vec2>& samples() const { return samples_; }

    /// The point at distance `s` along the curve; before the start and past the end it runs on
    /// straight along the end's direction.
    Vec2 at(float s) const;
    /// Unit direction of travel at `s`.
    Vec2 tangent(float s) const;
    /// Unit vector to the right of the direction of travel (left-handed, Y up: +Z forward has +X
    /// on its right).
    Vec2 right(float s) const;
    /// Compass yaw of the direction of travel at `s`, degrees (0 along +Z, 90 along +X).
    float yawDegrees(float s) const;
    /// The point at `s`, `lateral` world units to the right.
    Vec2 offset(float s, float lateral) const { return at(s) + right(s) * lateral; }
    /// Signed curvature at `s`, 1/world units; positive turning right.
    float curvature(float s) const;

    struct Nearest {
        float s = 0;         ///< distance along the curve of the nearest point
        float lateral = 0;   ///< signed distance, positive to the right
        float distance = 0;  ///< unsigned distance to the curve
    };
    /// The nearest point on the curve to `q`, when one lies within `radius` world units.
    std::optional<Nearest> nearest(Vec2 q, float radius) const;
    /// The nearest point however far (checks every sample).
    Nearest nearestAnywhere(Vec2 q) const;

private:
    void buildIndex();
    Nearest onSegment(std::size_t i, Vec2 q) const;

    std::vector<Vec2> samples_;
    float step_ = 1;
    float length_ = 0;
    // Segments by grid cell, for nearest() within a radius.
    float cell_ = 8;
    std::unordered_map<long long, std::vector<std::uint32_t>> grid_;
};

}  // namespace cr::course
