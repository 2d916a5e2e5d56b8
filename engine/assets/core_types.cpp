#include "engine/assets/core_types.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/diagnostics.h"
#include "engine/core/transform.h"

namespace cr {

void registerCoreTypes() {
    auto& r = TypeRegistry::instance();
    r.component<Transform>("Transform")
        .property("localPosition", &Transform::localPosition, &Transform::setLocalPosition)
        .property("localRotation", &Transform::localRotation, &Transform::setLocalRotation)
        .property("localScale", &Transform::localScale, &Transform::setLocalScale)
        .property("position", &Transform::position, &Transform::setPosition);
    r.component<FaultInjector>("FaultInjector").field("failAtFrame", &FaultInjector::failAtFrame);
}

}  // namespace cr
