/*
 * Overwrites the object's position with zero in every frame callback; the type registers without
 * any fields.
 */
#include "utility/auto_set_rotation.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/transform.h"

namespace utility {

using namespace cr;

void AutoSetRotation::describe(TypeRegistry& registry) { registry.component<AutoSetRotation>("AutoSetRotation"); }

void AutoSetRotation::onFrame() { transform().setPosition(Vec3(0)); }

}  // namespace utility
