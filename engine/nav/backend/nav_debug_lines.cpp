#include "engine/nav/backend/nav_debug_lines.h"

#include <DetourNavMesh.h>

namespace cr {

std::vector<NavDebugLine> navMeshDebugLines(const NavMesh& mesh, const NavDebugStyle& style) {
    std::vector<NavDebugLine> lines;
    const dtNavMesh* nav = mesh.detour();
    const glm::vec3 up(0, style.lift, 0);
    for (int ti = 0; ti < nav->getMaxTiles(); ++ti) {
        const dtMeshTile* tile = nav->getTile(ti);
        if (!tile || !tile->header) continue;
        const dtPolyRef base = nav->getPolyRefBase(tile);
        for (int pi = 0; pi < tile->header->polyCount; ++pi) {
            const dtPoly& poly = tile->polys[pi];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyRef self = base | static_cast<dtPolyRef>(pi);
            for (int j = 0; j < poly.vertCount; ++j) {
                bool outer = false;
                bool draw = true;
                if (poly.neis[j] == 0) {
                    outer = true;
                } else if (poly.neis[j] & DT_EXT_LINK) {
                    // A tile edge: find the polygon across it through the links, draw from the
                    // side with the smaller id so the edge appears once; no link means the
                    // neighbouring tile is missing there, so the edge is an outer one.
                    dtPolyRef across = 0;
                    for (unsigned int k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next)
                        if (tile->links[k].edge == j) {
                            across = tile->links[k].ref;
                            break;
                        }
                    if (across == 0) outer = true;
                    else draw = self < across;
                } else {
                    draw = static_cast<int>(poly.neis[j]) - 1 > pi;
                }
                if (!draw) continue;
                const float* a = &tile->verts[poly.verts[j] * 3];
                const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
                lines.push_back({glm::vec3(a[0], a[1], a[2]) + up, glm::vec3(b[0], b[1], b[2]) + up,
                                 outer ? style.outerEdge : style.innerEdge});
            }
        }
    }
    return lines;
}

}  // namespace cr
