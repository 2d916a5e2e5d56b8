/*
 * Adds the component's type and the object's name to the caller's text, then throws it.
 */
#include "engine/anim/animation_error.h"

#include "engine/core/component.h"

namespace cr {

void throwUnknownAnimationName(const Component& where, const std::string& what) {
    throw UnknownAnimationName(what + " in the " + where.typeName() + " of '" + where.name() + "'");
}

}  // namespace cr
