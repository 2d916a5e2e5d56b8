#pragma once
// The shape of the land: gentle hills, a valley drawn down to the stream and the pond, their beds
// carved below the water, and the path's bed laid smooth across it all (dipping through the ford
// and the ditches). A pure function of (x, z); heights in world units.
#include "tools/course/course_line.h"
#include "tools/course/course_data.h"
#include "tools/course/smooth_path.h"

#include <optional>
#include <vector>

namespace cr::course {

class Terrain {
public:
    /// `ditches` are distances along the centreline of the ditches across the path; the path bed
    /// is the land along the centreline averaged over `smoothing` world units each way and kept
    /// below `maxGrade` (height per length).
    Terrain(const TerrainData& data, const CourseLine& line, float smoothing, float maxGrade, std::vector<float> ditches);

    /// The land before the path is laid (hills, valley, water beds), world units.
    float natural(Vec2 p) const;
    /// The finished ground, world units.
    float height(Vec2 p) const;
    /// The path bed's height at distance `s` along the centreline.
    float pathHeight(float s) const;

    const SmoothPath& stream() const { return stream_; }
    const TerrainData& data() const { return data_; }
    /// Where the stream crosses the centreline (distance along it), if it does.
    std::optional<float> fordS() const { return fordS_; }
    /// Distance from `p` to the nearest water's edge; negative inside the water.
    float waterEdgeDistance(Vec2 p) const;

private:
    float land(Vec2 p) const;       // hills and waves
    // `ds` and `dp`: distances from p to the stream's middle and the pond's centre.
    float valley(float ds, float dp, float h) const;
    float carve(float ds, float dp, float h) const;
    float streamDistance(Vec2 p) const;  // to the stream's middle; huge when far
    void buildProfile();

    TerrainData data_;
    const CourseLine& line_;
    SmoothPath stream_;
    float smoothing_, maxGrade_;
    std::vector<float> ditches_;
    std::optional<float> fordS_;
    std::vector<float> profile_;  // path bed height per centreline sample
};

}  // namespace cr::course
