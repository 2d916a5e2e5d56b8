#pragma once
// The ground as a regular grid of heights, triangulated exactly as the ground mesh is, so anything
// laid on the ground (the dirt, mud, waypoints, props) can sit on the very triangles the animals
// walk on. World units; the grid covers [min, max] in x and z.
#include "engine/assets/triangle_mesh.h"
#include "engine/math/math.h"

#include <functional>
#include <vector>

namespace cr::course {

class GroundGrid {
public:
    /// Samples `height` at every corner of square cells of `cell` world units covering the box
    /// (grown to whole cells).
    GroundGrid(Vec2 min, Vec2 max, float cell, const std::function<float(Vec2)>& height);

    /// Height of the ground mesh at `p`, on its own triangles (clamped to the grid's edge).
    float heightAt(Vec2 p) const;
    /// The ground mesh: two up-facing triangles per cell.
    TriangleMesh mesh() const;

    Vec2 min() const { return min_; }
    Vec2 max() const { return min_ + Vec2(static_cast<float>(cellsX_), static_cast<float>(cellsZ_)) * cell_; }
    int cellsX() const { return cellsX_; }
    int cellsZ() const { return cellsZ_; }
    float cell() const { return cell_; }
    float corner(int ix, int iz) const { return heights_[static_cast<std::size_t>(iz * (cellsX_ + 1) + ix)]; }

private:
    Vec2 min_;
    float cell_;
    int cellsX_, cellsZ_;
    std::vector<float> heights_;
};

}  // namespace cr::course
