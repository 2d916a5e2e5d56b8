#include "engine/nav/nav_scene_input.h"

#include "engine/core/world.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"

#include <algorithm>
#include <tuple>

namespace cr {

void addNavSurface(NavBakeInput& input, const TriangleMesh& mesh, const Mat4& localToWorld) {
    const TriangleMesh world = mesh.transformed(localToWorld);
    const auto base = static_cast<std::uint32_t>(input.vertices.size());
    input.vertices.insert(input.vertices.end(), world.positions.begin(), world.positions.end());
    input.indices.reserve(input.indices.size() + world.indices.size());
    for (std::uint32_t i : world.indices) input.indices.push_back(base + i);
    // The underside of a box or a closed mesh would otherwise be floor of its own, an island
    // inside the solid that no agent can reach but a nearest-point search may still find.
    for (std::size_t t = 0; t < world.triangleCount(); ++t)
        input.triangleWalkable.push_back(world.faceNormal(t).y >= 0 ? 1 : 0);
}

namespace {

struct SurfaceEntry {
    std::string path;
    Mat4 localToWorld;
    TriangleMesh local;
};

struct ObstacleEntry {
    Vec3 centre;
    Vec3 half;
    Quat rotation;
    auto key() const {
        return std::tie(centre.x, centre.y, centre.z, half.x, half.y, half.z, rotation.x, rotation.y, rotation.z,
                        rotation.w);
    }
};

// Matrices compared element by element, so surfaces of one path still come in one order.
bool matrixBefore(const Mat4& a, const Mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (a[c][r] != b[c][r]) return a[c][r] < b[c][r];
    return false;
}

}  // namespace

NavSceneInput gatherNavSceneInput(const World& world) {
    NavSceneInput out;
    // The world keeps its objects in no fixed order once some have gone (a restarted race), but
    // the bake input must be the same for the same content, or its content hash would miss the
    // cache at every reload: surfaces go in by object path, obstacles by where they stand.
    std::vector<SurfaceEntry> surfaces;
    for (NavSurface* s : world.findComponents<NavSurface>()) {
        if (!s->enabled() || s->object().isBeingDestroyed()) continue;
        TriangleMesh local = s->localGeometry();
        if (std::string why = local.validate(); !why.empty()) {
            out.skipped.push_back("NavSurface on '" + s->object().path() + "': " + why);
            continue;
        }
        surfaces.push_back({s->object().path(), s->transform().localToWorld(), std::move(local)});
    }
    std::stable_sort(surfaces.begin(), surfaces.end(), [](const SurfaceEntry& a, const SurfaceEntry& b) {
        if (a.path != b.path) return a.path < b.path;
        return matrixBefore(a.localToWorld, b.localToWorld);
    });
    for (const SurfaceEntry& e : surfaces) {
        addNavSurface(out.input, e.local, e.localToWorld);
        ++out.surfaces;
    }
    std::vector<ObstacleEntry> obstacles;
    for (NavObstacle* o : world.findComponents<NavObstacle>()) {
        if (!o->enabled() || o->object().isBeingDestroyed()) continue;
        const Transform& t = o->transform();
        obstacles.push_back({t.transformPoint(o->center), glm::abs(o->size * t.lossyScale()) * 0.5f, t.rotation()});
    }
    std::stable_sort(obstacles.begin(), obstacles.end(),
                     [](const ObstacleEntry& a, const ObstacleEntry& b) { return a.key() < b.key(); });
    for (const ObstacleEntry& e : obstacles) {
        out.input.addObstacleBox(e.centre, e.half, e.rotation);
        ++out.obstacles;
    }
    return out;
}

}  // namespace cr
