/*
 * Registers the input behaviour for the kit's FrogCharacter3; the body reference is a member
 * inherited from the control template.
 */
#include "frogs/frog_user_controller3.h"

#include "engine/assets/field_codecs.h"

namespace frogs {

void FrogUserController3::describe(cr::TypeRegistry& registry) {
    registry.component<FrogUserController3>("FrogUserController3")
        .privateField<cr::Ref<frogkit::FrogCharacter3>>("frogCharacter", &FrogUserController3::frogCharacter);
}

}  // namespace frogs
