#include "engine/nav/nav_scene_input.h"

#include "engine/core/world.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"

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

NavSceneInput gatherNavSceneInput(const World& world) {
    NavSceneInput out;
    for (NavSurface* s : world.findComponents<NavSurface>()) {
        if (!s->enabled() || s->object().isBeingDestroyed()) continue;
        const TriangleMesh local = s->localGeometry();
        if (std::string why = local.validate(); !why.empty()) {
            out.skipped.push_back("NavSurface on '" + s->object().path() + "': " + why);
            continue;
        }
        addNavSurface(out.input, local, s->transform().localToWorld());
        ++out.surfaces;
    }
    for (NavObstacle* o : world.findComponents<NavObstacle>()) {
        if (!o->enabled() || o->object().isBeingDestroyed()) continue;
        const Transform& t = o->transform();
        const Vec3 half = glm::abs(o->size * t.lossyScale()) * 0.5f;
        out.input.addObstacleBox(t.transformPoint(o->center), half, t.rotation());
        ++out.obstacles;
    }
    return out;
}

}  // namespace cr
