/*
 * Passes the one shared type registry to each utility behaviour's describe in turn; a behaviour
 * added here needs its own call.
 */
#include "utility/register_utility.h"

#include "engine/core/reflect.h"
#include "utility/auto_add_force.h"
#include "utility/auto_set_rotation.h"
#include "utility/rotate_object_c.h"
#include "utility/up_down_object_c.h"

namespace utility {

void registerUtilityTypes() {
    cr::TypeRegistry& registry = cr::TypeRegistry::instance();
    AutoAddForce::describe(registry);
    AutoSetRotation::describe(registry);
    RotateObjectC::describe(registry);
    UpDownObjectC::describe(registry);
}

}  // namespace utility
