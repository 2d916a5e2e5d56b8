/*
 * Samples a height function once into a row-by-row array of corner heights and serves both point
 * lookups and the triangle mesh from that array. heightAt() finds the cell under a point and
 * blends three of its corners, while mesh() emits the same corners as vertices. The two agree
 * because both cut a cell along the same diagonal, so a change to one split must be made in the
 * other.
 */
#include "tools/course/ground_grid.h"

#include <algorithm>
#include <cmath>

namespace cr::course {

GroundGrid::GroundGrid(Vec2 min, Vec2 max, float cell, const std::function<float(Vec2)>& height)
    : min_(min), cell_(cell) {
    // Rounds up and keeps at least one cell: a box 10 wide with cells of 4 gets 3 cells and ends
    // at 12.
    cellsX_ = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / cell)));
    cellsZ_ = std::max(1, static_cast<int>(std::ceil((max.y - min.y) / cell)));
    heights_.resize(static_cast<std::size_t>((cellsX_ + 1) * (cellsZ_ + 1)));
    for (int iz = 0; iz <= cellsZ_; ++iz)
        for (int ix = 0; ix <= cellsX_; ++ix)
            heights_[static_cast<std::size_t>(iz * (cellsX_ + 1) + ix)] =
                height(min_ + Vec2(static_cast<float>(ix), static_cast<float>(iz)) * cell_);
}

float GroundGrid::heightAt(Vec2 p) const {
    const float fx = std::clamp((p.x - min_.x) / cell_, 0.0f, static_cast<float>(cellsX_));
    const float fz = std::clamp((p.y - min_.y) / cell_, 0.0f, static_cast<float>(cellsZ_));
    // On the far edge fx equals cellsX_, so the index steps back to the last cell and u becomes 1;
    // otherwise corner(ix + 1, ...) would read past the row.
    const int ix = std::min(static_cast<int>(fx), cellsX_ - 1), iz = std::min(static_cast<int>(fz), cellsZ_ - 1);
    const float u = fx - static_cast<float>(ix), v = fz - static_cast<float>(iz);
    // The cell is split along the diagonal from (x0, z1) to (x1, z0), as in mesh().
    const float a = corner(ix, iz), b = corner(ix, iz + 1), c = corner(ix + 1, iz), d = corner(ix + 1, iz + 1);
    // With u = 0.25 and v = 0.5 the point lies in triangle a, b, c; past the diagonal the blend
    // starts from d instead.
    if (u + v <= 1) return a + u * (c - a) + v * (b - a);
    return d + (1 - u) * (b - d) + (1 - v) * (c - d);
}

TriangleMesh GroundGrid::mesh() const {
    TriangleMesh m;
    m.positions.reserve(heights_.size());
    for (int iz = 0; iz <= cellsZ_; ++iz)
        for (int ix = 0; ix <= cellsX_; ++ix)
            m.positions.emplace_back(min_.x + static_cast<float>(ix) * cell_, corner(ix, iz),
                                     min_.y + static_cast<float>(iz) * cell_);
    const auto at = [&](int ix, int iz) { return static_cast<std::uint32_t>(iz * (cellsX_ + 1) + ix); };
    m.indices.reserve(static_cast<std::size_t>(cellsX_ * cellsZ_ * 6));
    for (int iz = 0; iz < cellsZ_; ++iz) {
        for (int ix = 0; ix < cellsX_; ++ix) {
            const std::uint32_t a = at(ix, iz), b = at(ix, iz + 1), c = at(ix + 1, iz), d = at(ix + 1, iz + 1);
            m.indices.insert(m.indices.end(), {a, b, c, c, b, d});
        }
    }
    return m;
}

}  // namespace cr::course
