#include "engine/nav/register_nav.h"

#include "engine/assets/triangle_mesh.h"
#include "engine/assets/field_codecs.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_section.h"
#include "engine/nav/nav_surface.h"

namespace cr {

void registerNavigationTypes() {
    registerTriangleMeshAssets();
    registerNavBakeParamsType();
    auto& reg = TypeRegistry::instance();
    reg.component<NavSurface>("NavSurface")
        .field("center", &NavSurface::center)
        .field("size", &NavSurface::size)
        .field("mesh", &NavSurface::mesh);
    reg.component<NavObstacle>("NavObstacle")
        .field("center", &NavObstacle::center)
        .field("size", &NavObstacle::size);
    reg.component<NavAgent>("NavAgent")
        .property("speed", &NavAgent::speed, &NavAgent::setSpeed)
        .property("acceleration", &NavAgent::acceleration, &NavAgent::setAcceleration)
        .property("angularSpeed", &NavAgent::angularSpeed, &NavAgent::setAngularSpeed)
        .property("stoppingDistance", &NavAgent::stoppingDistance, &NavAgent::setStoppingDistance)
        .property("autoBraking", &NavAgent::autoBraking, &NavAgent::setAutoBraking)
        .property("radius", &NavAgent::radius, &NavAgent::setRadius)
        .property("height", &NavAgent::height, &NavAgent::setHeight)
        .property("baseOffset", &NavAgent::baseOffset, &NavAgent::setBaseOffset)
        .property("avoidanceQuality", &NavAgent::avoidanceQuality, &NavAgent::setAvoidanceQuality)
        .op("stop", &NavAgent::stop)
        .op("resume", &NavAgent::resume)
        .op("setStopped", &NavAgent::setStopped)
        .op("resetPath", &NavAgent::resetPath);
    registerNavSection();
}

}  // namespace cr
