/*
 * Bakes triangles into a navigation mesh with Recast and Detour. bakeNavMesh checks its input,
 * settles one shared Plan, marks the triangles flat enough to walk on and sorts them into tiles.
 * Worker threads then run bakeTile tile by tile, and NavMesh::fromTiles joins the serialised
 * results. Plan and Triangles must be complete before the workers start, because they are read
 * from several threads without a lock; each worker writes only to the outcome slot of the tile it
 * took. Errors travel as text, and one failed tile fails the whole bake.
 */
#include "engine/nav/backend/nav_bake.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

namespace cr {

namespace {

// Every navmesh polygon gets this flag so Detour's default query filter accepts it.
constexpr unsigned short kWalkFlag = 1;
// Heights are stored in 13 bits of a span; keep well inside that.
constexpr float kMaxHeightCells = 8000;

// Keeps Recast's own complaint so the failure message can say what went wrong.
class BakeContext : public rcContext {
public:
    // Logging must be on for doLog to be called at all; the timers are not read, so they are off.
    BakeContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

protected:
    // A later error replaces an earlier one, so the message shows the last complaint before the
    // step gave up.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<std::size_t>(len));
    }
};

// Owns one Recast object and releases it with the matching free function, whichever return
// bakeTile takes. Copying is disabled because two owners would free the object twice. A failed
// allocation is held as null, so test the wrapper before dereferencing it.
template <class T, void (*Free)(T*)>
struct RcPtr {
    T* p = nullptr;
    explicit RcPtr(T* v) : p(v) {}
    ~RcPtr() { if (p) Free(p); }
    RcPtr(const RcPtr&) = delete;
    RcPtr& operator=(const RcPtr&) = delete;
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
    explicit operator bool() const { return p != nullptr; }
};

using Heightfield = RcPtr<rcHeightfield, rcFreeHeightField>;
using CompactHeightfield = RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield>;
using ContourSet = RcPtr<rcContourSet, rcFreeContourSet>;
using PolyMesh = RcPtr<rcPolyMesh, rcFreePolyMesh>;
using PolyMeshDetail = RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail>;

// Smallest power of two that is not below v: 5 gives 8, 8 stays 8, and 0 or 1 gives 1.
int nextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Filled once by bakeNavMesh and constant while tiles bake; bakeTile copies `base` before putting
// in its own bounds and grid size.
struct Plan {
    rcConfig base{};           // shared settings; size and bounds are per tile
    glm::vec3 bmin{0}, bmax{0};
    int tilesX = 1, tilesZ = 1;
    bool single = false;
    float tileWorld = 0;       // tile side, world units (tiled bakes)
};

// `input` is borrowed and must outlive the bake. `perTile` is indexed by z * tilesX + x and holds
// triangle numbers; a triangle near a seam appears in several lists.
struct Triangles {
    const NavBakeInput* input = nullptr;
    std::vector<unsigned char> areas;            // per triangle
    std::vector<std::vector<std::uint32_t>> perTile;
};

// Empty bytes together with an empty error mean a tile without walkable ground, which is a normal
// result and not a failure.
struct TileOutcome {
    NavTileData data;
    int polygons = 0;
    std::string error;
};

float radians(float deg) { return deg * 3.14159265358979f / 180.0f; }

// Compares the upward share of each triangle's normal with the cosine of the steepest slope. At 60
// degrees the threshold is 0.5, so a normal of (0, 3, 4) passes with 3 / 5 = 0.6. Triangles that
// fail keep RC_NULL_AREA but are still rasterised, so they go on blocking the space they fill.
std::vector<unsigned char> triangleAreas(const NavBakeInput& in, float maxSlopeDeg) {
    const float minUp = std::cos(radians(maxSlopeDeg));
    std::vector<unsigned char> areas(in.triangleCount(), RC_NULL_AREA);
    for (std::size_t t = 0; t < areas.size(); ++t) {
        if (!in.triangleWalkable[t]) continue;
        const glm::vec3& a = in.vertices[in.indices[3 * t]];
        const glm::vec3& b = in.vertices[in.indices[3 * t + 1]];
        const glm::vec3& c = in.vertices[in.indices[3 * t + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        // A triangle without area has no normal, and the division below would be by zero.
        if (len <= 0) continue;
        // Either winding: the slope alone decides.
        if (std::fabs(n.y) / len >= minUp) areas[t] = RC_WALKABLE_AREA;
    }
    return areas;
}

// Gives a tile's box, widened by the border on its four sides but not in height. With tiles 10
// units wide, a border of 5 cells of 0.2 and the grid starting at x = 0, tile 1 runs from 9 to 21
// instead of 10 to 20. Neighbours thus see the same geometry around their common seam.
void tileBounds(const Plan& plan, int tx, int tz, int border, float* bmin, float* bmax) {
    const float cs = plan.base.cs;
    if (plan.single) {
        bmin[0] = plan.bmin.x; bmin[1] = plan.bmin.y; bmin[2] = plan.bmin.z;
        bmax[0] = plan.bmax.x; bmax[1] = plan.bmax.y; bmax[2] = plan.bmax.z;
        return;
    }
    bmin[0] = plan.bmin.x + tx * plan.tileWorld - border * cs;
    bmin[1] = plan.bmin.y;
    bmin[2] = plan.bmin.z + tz * plan.tileWorld - border * cs;
    bmax[0] = plan.bmin.x + (tx + 1) * plan.tileWorld + border * cs;
    bmax[1] = plan.bmax.y;
    bmax[2] = plan.bmin.z + (tz + 1) * plan.tileWorld + border * cs;
}

// Lists for each tile the triangles whose x/z box, grown by the border, touches it. With a margin
// of 1 and tiles 10 wide, a triangle from x = 10.5 to 12 counts as 9.5 to 13 and goes to tiles 0
// and 1. Tile 0 needs it because it lies in that tile's border.
void binTriangles(const Plan& plan, Triangles& tris) {
    const NavBakeInput& in = *tris.input;
    tris.perTile.assign(static_cast<std::size_t>(plan.tilesX) * plan.tilesZ, {});
    if (plan.single) {
        auto& all = tris.perTile[0];
        all.resize(in.triangleCount());
        for (std::uint32_t t = 0; t < all.size(); ++t) all[t] = t;
        return;
    }
    const float margin = plan.base.borderSize * plan.base.cs;
    for (std::uint32_t t = 0; t < in.triangleCount(); ++t) {
        const glm::vec3& a = in.vertices[in.indices[3 * t]];
        const glm::vec3& b = in.vertices[in.indices[3 * t + 1]];
        const glm::vec3& c = in.vertices[in.indices[3 * t + 2]];
        const float minX = std::min({a.x, b.x, c.x}) - margin, maxX = std::max({a.x, b.x, c.x}) + margin;
        const float minZ = std::min({a.z, b.z, c.z}) - margin, maxZ = std::max({a.z, b.z, c.z}) + margin;
        // The margin can push a box beyond the grid, giving index -1 or tilesX; the clamp brings
        // it back to an existing tile.
        const int x0 = std::clamp(static_cast<int>(std::floor((minX - plan.bmin.x) / plan.tileWorld)), 0, plan.tilesX - 1);
        const int x1 = std::clamp(static_cast<int>(std::floor((maxX - plan.bmin.x) / plan.tileWorld)), 0, plan.tilesX - 1);
        const int z0 = std::clamp(static_cast<int>(std::floor((minZ - plan.bmin.z) / plan.tileWorld)), 0, plan.tilesZ - 1);
        const int z1 = std::clamp(static_cast<int>(std::floor((maxZ - plan.bmin.z) / plan.tileWorld)), 0, plan.tilesZ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                tris.perTile[static_cast<std::size_t>(z) * plan.tilesX + x].push_back(t);
    }
}

// Compares boxes only, so a slanted footprint may pass without touching the tile. That costs some
// time but changes nothing, as the marking itself tests the cells against the polygon. A footprint
// point's y is world z.
bool overlaps(const NavCarveVolume& v, const float* bmin, const float* bmax) {
    if (v.maxY < bmin[1] || v.minY > bmax[1]) return false;
    float minX = v.footprint[0].x, maxX = minX, minZ = v.footprint[0].y, maxZ = minZ;
    for (const auto& p : v.footprint) {
        minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.y); maxZ = std::max(maxZ, p.y);
    }
    return !(maxX < bmin[0] || minX > bmax[0] || maxZ < bmin[2] || minZ > bmax[2]);
}

// Runs the Recast steps for one tile: voxels, walkable cells, regions, contours, polygons, height
// detail, then Detour's byte format. It reads shared data and changes only its own copies, so
// several tiles can bake at once.
TileOutcome bakeTile(const Plan& plan, const Triangles& tris, const NavBakeParams& params, int tx,
                     int tz) {
    TileOutcome out;
    out.data.x = tx;
    out.data.y = tz;
    const auto& list = tris.perTile[static_cast<std::size_t>(tz) * plan.tilesX + tx];
    if (list.empty()) return out;

    BakeContext ctx;
    rcConfig cfg = plan.base;
    tileBounds(plan, tx, tz, cfg.borderSize, cfg.bmin, cfg.bmax);
    if (plan.single) {
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    } else {
        // The border is added on both sides: 64 cells with a border of 5 make a grid of 74.
        cfg.width = cfg.tileSize + cfg.borderSize * 2;
        cfg.height = cfg.tileSize + cfg.borderSize * 2;
    }
    // Records which step stopped and adds Recast's own message if there was one; the bytes are
    // still empty at each call.
    auto failed = [&](const char* step) {
        out.error = std::string(step) + " failed for tile (" + std::to_string(tx) + ", " +
                    std::to_string(tz) + ")" + (ctx.lastError.empty() ? "" : ": " + ctx.lastError);
        return out;
    };

    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return failed("heightfield");
    const NavBakeInput& in = *tris.input;
    for (std::uint32_t t : list) {
        const glm::vec3& a = in.vertices[in.indices[3 * t]];
        const glm::vec3& b = in.vertices[in.indices[3 * t + 1]];
        const glm::vec3& c = in.vertices[in.indices[3 * t + 2]];
        // Where spans merge with tops within walkableClimb of each other, the walkable mark wins
        // over the unwalkable one.
        if (!rcRasterizeTriangle(&ctx, &a.x, &b.x, &c.x, tris.areas[t], *solid, cfg.walkableClimb))
            return failed("rasterise");
    }
    // The order matters: the first filter makes low obstacles an agent can step onto walkable
    // again, and the next two remove ledges and spots without headroom. Run the other way round,
    // the first could restore what they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return failed("compact heightfield");
    // Carve before eroding, so agents keep their radius from the cut as from any wall.
    for (const auto& v : in.carveVolumes) {
        if (!overlaps(v, cfg.bmin, cfg.bmax)) continue;
        std::vector<float> verts;
        for (const auto& p : v.footprint) {
            // Recast expects x, y, z triples but takes the height range from the separate
            // arguments, so the y stored here only fills the layout. The footprint has to be
            // convex.
            verts.push_back(p.x);
            verts.push_back(v.minY);
            verts.push_back(p.y);
        }
        rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(v.footprint.size()), v.minY,
                             v.maxY, RC_NULL_AREA, *chf);
    }
    // After this step the surface marks where an agent's centre may be, so path queries need not
    // keep clear of walls themselves.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return failed("erode");

    switch (params.partition) {
    case NavPartition::Watershed:
        // Only the watershed method grows its regions from a distance field, so only this case has
        // to build one first.
        if (!rcBuildDistanceField(&ctx, *chf)) return failed("distance field");
        if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
            return failed("regions");
        break;
    case NavPartition::Monotone:
        if (!rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea,
                                    cfg.mergeRegionArea))
            return failed("regions");
        break;
    case NavPartition::Layers:
        if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea))
            return failed("regions");
        break;
    }

    ContourSet cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return failed("contours");
    // Nothing walkable is left, for instance because a carve volume covered the whole floor; the
    // tile ends empty and without an error.
    if (cset->nconts == 0) return out;
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return failed("polygon mesh");
    // Polygons refer to vertices by 16-bit index, with 0xffff reserved for "none". Stopping here
    // lets the message name a cure.
    if (pmesh->nverts >= 0xffff) return failed("polygon mesh (too many vertices: lower tileSize)");
    if (pmesh->npolys == 0) return out;
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return failed("detail mesh");

    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // Recast puts the walkable surface on top of the floor's voxel, up to a cell above the real
    // floor, and lifts the detail samples by one more cell. With the grid started half a cell
    // below the lowest floor, lowering polygons by half a cell (and detail samples by one and a
    // half) puts flat floors at their true height and others within half a cell of it, so agents
    // neither float nor sink.
    const float drop = 0.5f * cfg.ch;
    // With a cell height of 0.2, drop is 0.1 and the detail vertices go down by 0.3. They are in
    // world units and can be moved directly.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[3 * i + 1] -= cfg.ch + drop;

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // Detour wants the agent's size in world units, so these come from params and not from the
    // cell counts in cfg.
    p.walkableHeight = params.agentHeight;
    p.walkableRadius = params.agentRadius;
    p.walkableClimb = params.agentMaxClimb;
    // Detour calls the second tile coordinate y, though it runs along world z.
    p.tileX = tx;
    p.tileY = tz;
    p.tileLayer = 0;
    std::memcpy(p.bmin, pmesh->bmin, sizeof p.bmin);
    std::memcpy(p.bmax, pmesh->bmax, sizeof p.bmax);
    // Polygon vertices are whole cells counted from bmin and cannot hold half a cell, so the
    // tile's box is lowered instead and they move with it.
    p.bmin[1] -= drop;
    p.bmax[1] -= drop;
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return failed("Detour tile data");
    // The bytes are copied into the outcome, so Detour's buffer can be given back at once, through
    // Detour's own free function.
    out.data.bytes.assign(data, data + size);
    dtFree(data);
    out.polygons = pmesh->npolys;
    return out;
}

}  // namespace

// Each exit goes through `finish`, so a result carries either a mesh or an error, and the time
// spent in both cases.
NavBakeResult bakeNavMesh(const NavBakeInput& input, const NavBakeParams& params) {
    const auto start = std::chrono::steady_clock::now();
    NavBakeResult result;
    auto finish = [&](std::string error) {
        result.error = std::move(error);
        if (!result.error.empty()) {
            result.mesh.reset();
            spdlog::error("navmesh bake failed: {}", result.error);
        }
        result.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return result;
    };
    // Both checks come before the code below divides by the cell sizes or follows an index into
    // the vertices.
    if (std::string e = validate(params); !e.empty()) return finish(e);
    if (std::string e = input.validate(); !e.empty()) return finish(e);
    if (input.triangleCount() == 0) return finish("nav bake input has no triangles");

    Plan plan;
    input.bounds(plan.bmin, plan.bmax);
    rcConfig& c = plan.base;
    c.cs = params.cellSize;
    c.ch = params.cellHeight;
    c.walkableSlopeAngle = params.agentMaxSlope;
    // Each rounding goes to the cautious side. With cells of 0.3, a height of 2 becomes 7 cells, a
    // climb of 0.5 becomes 1, and a radius of 0.4 becomes 2.
    c.walkableHeight = static_cast<int>(std::ceil(params.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(params.agentMaxClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(params.agentRadius / c.cs));
    c.maxEdgeLen = static_cast<int>(params.edgeMaxLength / c.cs);
    c.maxSimplificationError = params.edgeMaxError / c.cs;
    // The parameters are side lengths in cells while Recast wants areas: a side of 8 means 64
    // cells.
    c.minRegionArea = params.regionMinSize * params.regionMinSize;
    c.mergeRegionArea = params.regionMergeSize * params.regionMergeSize;
    c.maxVertsPerPoly = params.vertsPerPoly;
    c.detailSampleDist = params.detailSampleDistance;
    c.detailSampleMaxError = params.detailSampleMaxError;
    // Room above the highest floor for the agent's clearance test; the grid starts half a cell
    // below the lowest floor (see the height correction in bakeTile).
    plan.bmax.y += params.agentHeight;
    plan.bmin.y -= 0.5f * c.ch;
    // The check comes after the headroom was added, so that counts too; at a cell height of 0.2
    // the limit is 1600 units.
    if ((plan.bmax.y - plan.bmin.y) / c.ch > kMaxHeightCells)
        return finish("nav bake input is taller than 8000 x cellHeight");

    int gridW = 0, gridH = 0;
    rcCalcGridSize(&plan.bmin.x, &plan.bmax.x, c.cs, &gridW, &gridH);
    // A tile size of 0 bakes everything as one tile, which needs no border because it has no
    // neighbours.
    if (params.tileSize == 0) {
        plan.single = true;
        c.tileSize = 0;
        c.borderSize = 0;
    } else {
        c.tileSize = params.tileSize;
        // Erosion also eats inward from the grid's outer rim; a border wider than the radius keeps
        // that loss out of the tile proper. A radius of 2 cells gives a border of 5.
        c.borderSize = c.walkableRadius + 3;
        plan.tileWorld = c.tileSize * c.cs;
        // Rounds up so that a partly filled last tile is kept: 130 cells in tiles of 64 give (130
        // + 63) / 64 = 3.
        plan.tilesX = std::max(1, (gridW + c.tileSize - 1) / c.tileSize);
        plan.tilesZ = std::max(1, (gridH + c.tileSize - 1) / c.tileSize);
    }
    const int tileTotal = plan.tilesX * plan.tilesZ;

    Triangles tris;
    tris.input = &input;
    tris.areas = triangleAreas(input, params.agentMaxSlope);
    binTriangles(plan, tris);

    std::vector<TileOutcome> outcomes(static_cast<std::size_t>(tileTotal));
    std::atomic<int> next{0};
    auto worker = [&] {
        // The atomic counter hands out each tile number once, so a slow tile does not hold up the
        // other threads. With 3 tiles along x, number 7 is tile (1, 2), the same order as in
        // perTile.
        for (int i = next++; i < tileTotal; i = next++)
            outcomes[static_cast<std::size_t>(i)] =
                bakeTile(plan, tris, params, i % plan.tilesX, i / plan.tilesX);
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. The cap
    // of 8 applies to the automatic choice only; a requested count is limited just by the number
    // of tiles.
    int threads = params.threads > 0
                      ? params.threads
                      : static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    threads = std::min(threads, tileTotal);
    if (threads <= 1) {
        worker();
    } else {
        std::vector<std::thread> pool;
        for (int i = 0; i < threads; ++i) pool.emplace_back(worker);
        // The outcomes may be read only after all workers have been joined.
        for (auto& t : pool) t.join();
    }

    NavMeshLayout layout;
    // The origin must be the same lowered corner that tileBounds measures from, or the tiles would
    // not line up with the layout.
    layout.origin = plan.bmin;
    layout.tileWidth = plan.single ? gridW * c.cs : plan.tileWorld;
    layout.tileDepth = plan.single ? gridH * c.cs : plan.tileWorld;
    layout.boundsMin = plan.bmin;
    layout.boundsMax = plan.bmax;
    // Detour packs tile and polygon numbers into bit fields of one reference, so both limits are
    // rounded up to powers of two: 6 tiles reserve 8.
    layout.maxTiles = nextPow2(tileTotal);
    int maxPolys = 1;
    std::vector<NavTileData> tiles;
    // Going through the tiles by number makes the reported error independent of thread timing: of
    // several failures, the lowest tile is named.
    for (auto& o : outcomes) {
        if (!o.error.empty()) return finish(o.error);
        if (o.data.bytes.empty()) continue;
        maxPolys = std::max(maxPolys, o.polygons);
        tiles.push_back(std::move(o.data));
    }
    layout.maxPolys = nextPow2(maxPolys);
    std::string error;
    std::unique_ptr<NavMesh> mesh = NavMesh::fromTiles(layout, tiles, &error);
    if (!mesh) return finish(error);
    result.mesh = std::move(mesh);
    return finish({});
}

}  // namespace cr
