/*
 * Gathers the navigation registrations in one call: the mesh asset type and bake parameters, then
 * the surface, obstacle and agent components, and last the scene section.
 */
#include "engine/nav/register_nav.h"

#include "engine/assets/triangle_mesh.h"
#include "engine/core/reflect.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_section.h"
#include "engine/nav/nav_surface.h"

namespace cr {

void registerNavigationTypes() {
    registerTriangleMeshAssets();
    registerNavBakeParamsType();
    auto& reg = TypeRegistry::instance();
    NavSurface::describe(reg);
    NavObstacle::describe(reg);
    NavAgent::describe(reg);
    registerNavSection();
}

}  // namespace cr
