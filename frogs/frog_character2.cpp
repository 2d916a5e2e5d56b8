/*
 * Registers the physical frog body on top of its shared base and supplies the jump direction.
 */
#include "frogs/frog_character2.h"

#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace frogs {

using namespace cr;

void FrogCharacter2::describe(TypeRegistry& registry) {
    registry.component<FrogCharacter2>("FrogCharacter2").base<frogkit::PhysicalFrogBody>();
}

// Both axes have length 1, so the sum is about 1.41 long, not a unit vector.
Vec3 FrogCharacter2::jumpDirection() const { return transform().up() - transform().right(); }

}  // namespace frogs
