/*
 * Registers the obstacle component with its box centre and size as the two named fields.
 */
#include "engine/nav/nav_obstacle.h"

#include "engine/assets/field_codecs.h"

namespace cr {

void NavObstacle::describe(TypeRegistry& registry) {
    registry.component<NavObstacle>("NavObstacle")
        .field("center", &NavObstacle::center)
        .field("size", &NavObstacle::size);
}

}  // namespace cr
