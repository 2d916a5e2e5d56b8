#include "utility/auto_add_force.h"

#include "engine/assets/field_codecs.h"
#include "engine/physics/rigidbody.h"

namespace utility {

using namespace cr;

void AutoAddForce::describe(TypeRegistry& registry) {
    registry.component<AutoAddForce>("AutoAddForce")
        .field("force", &AutoAddForce::force)
        .field("target", &AutoAddForce::target)
        .field("direction", &AutoAddForce::direction);
}

void AutoAddForce::onStart() {
    if (!target) target = Ref<Rigidbody>(object().getComponent<Rigidbody>());
    // No body anywhere is allowed: the push simply has nothing to act on.
    if (target) target->addForce(direction * force, ForceMode::Force);
}

}  // namespace utility
