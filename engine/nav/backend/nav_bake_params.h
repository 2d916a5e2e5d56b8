#pragma once
// What a navmesh bake is tuned by. The defaults suit animals about one unit tall on open courses.
// All lengths are world units; every limit below is checked by validate() before a bake starts.
#include <string>

namespace cr {

class Fnv1a64;

/// How walkable cells are grouped into regions before polygons are made.
enum class NavPartition {
    Watershed,  ///< Best polygons, slowest bake; the usual choice for baked-once meshes.
    Monotone,   ///< Fastest; long thin polygons on big open areas.
    Layers,     ///< Between the two; good with many small obstacles.
};

struct NavBakeParams {
    /// Horizontal voxel size, world units. Limit: > 0. Bake time grows with 1 / cellSize²; about
    /// half the agent radius keeps narrow gaps open.
    float cellSize = 0.2f;
    /// Vertical voxel size, world units. Limit: > 0. The input's height range must fit in 8000 of
    /// these.
    float cellHeight = 0.1f;
    /// Clearance agents need above the floor, world units. Limit: >= 3 × cellHeight.
    float agentHeight = 1.0f;
    /// Distance the mesh keeps from walls and obstacles, world units. Limit: >= 0.
    float agentRadius = 0.4f;
    /// Highest ledge agents step up or down, world units. Limit: >= 0, < agentHeight.
    float agentMaxClimb = 0.35f;
    /// Steepest walkable slope, degrees from horizontal. Limit: 0 to 89.
    float agentMaxSlope = 45.0f;
    /// Walkable islands smaller than regionMinSize² cells that touch no tile edge are dropped,
    /// cells. Limit: 0 to 1000.
    int regionMinSize = 8;
    /// Regions smaller than regionMergeSize² cells are merged into a neighbour, cells. Limit: 0 to
    /// 1000.
    int regionMergeSize = 20;
    NavPartition partition = NavPartition::Watershed;
    /// Longest polygon edge along a wall, world units; 0 leaves wall edges unsplit. Limit: >= 0.
    float edgeMaxLength = 12.0f;
    /// How far a simplified wall outline may stray from the voxel outline, world units. Limit:
    /// > 0; 1.1 to 1.5 × cellSize is the usual range.
    float edgeMaxError = 0.26f;
    /// Most vertices of one polygon. Limit: 3 to 6.
    int vertsPerPoly = 6;
    /// Spacing of the extra height samples of the detail mesh, world units; 0 takes no extra
    /// samples (polygons follow their own vertices). Limit: 0, or >= 0.9 × cellSize.
    float detailSampleDistance = 1.2f;
    /// Largest height error the detail mesh may leave against the voxels, world units. Limit: >= 0.
    float detailSampleMaxError = 0.1f;
    /// Side of one tile, cells; 0 bakes the whole input as one tile (only for small inputs: a tile
    /// holds at most 65535 vertices). Limit: 0, or 16 to 2048.
    int tileSize = 128;
    /// Tiles baked at the same time; 0 uses the machine's cores (at most 8). The result does not
    /// depend on it, so it is left out of the content hash. Limit: 0 to 64.
    int threads = 0;
};

/// Empty when the parameters are usable, else a sentence naming the first bad one.
std::string validate(const NavBakeParams& params);

/// Feeds every parameter that shapes the mesh (all but `threads`) into `hash`.
void hashInto(Fnv1a64& hash, const NavBakeParams& params);

}  // namespace cr
