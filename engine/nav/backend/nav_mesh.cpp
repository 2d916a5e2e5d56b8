/*
 * Builds a Detour navmesh from tile bytes and hands copies of those bytes back, so a mesh can be
 * stored and rebuilt. fromTiles() sets up the Detour mesh first and then adds the tiles; the
 * NavMesh object owns that mesh and frees it when destroyed. The counts and tiles() walk Detour's
 * whole tile table, where a slot without a header holds no tile.
 */
#include "engine/nav/backend/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <cstring>

namespace cr {

std::unique_ptr<NavMesh> NavMesh::fromTiles(const NavMeshLayout& layout,
                                            const std::vector<NavTileData>& tiles,
                                            std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<NavMesh> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh) return fail("out of memory for the navmesh");
    // Ownership passes to `out` before the steps that can be refused, so each later early return
    // frees the Detour mesh through the destructor.
    std::unique_ptr<NavMesh> out(new NavMesh(mesh, layout));

    dtNavMeshParams params{};
    params.orig[0] = layout.origin.x;
    params.orig[1] = layout.origin.y;
    params.orig[2] = layout.origin.z;
    params.tileWidth = layout.tileWidth;
    // Detour's tileHeight is the extent along z, not a vertical size.
    params.tileHeight = layout.tileDepth;
    params.maxTiles = layout.maxTiles;
    params.maxPolys = layout.maxPolys;
    if (dtStatusFailed(mesh->init(&params)))
        return fail("navmesh layout rejected (" + std::to_string(layout.maxTiles) + " tiles of up to " +
                    std::to_string(layout.maxPolys) + " polygons do not fit 32-bit polygon ids)");

    for (const auto& t : tiles) {
        if (t.bytes.empty()) continue;
        // DT_TILE_FREE_DATA lets Detour free this buffer with its own allocator, so the copy has
        // to come from dtAlloc().
        auto* data = static_cast<unsigned char*>(dtAlloc(t.bytes.size(), DT_ALLOC_PERM));
        if (!data) return fail("out of memory for a navmesh tile");
        std::memcpy(data, t.bytes.data(), t.bytes.size());
        dtStatus s = mesh->addTile(data, static_cast<int>(t.bytes.size()), DT_TILE_FREE_DATA, 0,
                                   nullptr);
        if (dtStatusFailed(s)) {
            // Detour takes the buffer over only when the tile is added, so after a refusal it must
            // be freed here.
            dtFree(data);
            return fail("navmesh tile (" + std::to_string(t.x) + ", " + std::to_string(t.y) +
                        ") rejected");
        }
    }
    return out;
}

NavMesh::~NavMesh() { dtFreeNavMesh(mesh_); }

int NavMesh::tileCount() const {
    int n = 0;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        if (t && t->header) ++n;
    }
    return n;
}

int NavMesh::polygonCount() const {
    int n = 0;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        if (t && t->header) n += t->header->polyCount;
    }
    return n;
}

std::vector<NavTileData> NavMesh::tiles() const {
    std::vector<NavTileData> out;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        if (!t || !t->header || !t->data || t->dataSize <= 0) continue;
        NavTileData d;
        d.x = t->header->x;
        d.y = t->header->y;
        d.bytes.assign(t->data, t->data + t->dataSize);
        out.push_back(std::move(d));
    }
    return out;
}

}  // namespace cr
