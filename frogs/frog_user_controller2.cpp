/*
 * Registers the input behaviour for FrogCharacter2, exposing the body reference that the template
 * fills in at onStart().
 */
#include "frogs/frog_user_controller2.h"

#include "engine/assets/field_codecs.h"

namespace frogs {

void FrogUserController2::describe(cr::TypeRegistry& registry) {
    registry.component<FrogUserController2>("FrogUserController2")
        .privateField<cr::Ref<FrogCharacter2>>("frogCharacter", &FrogUserController2::frogCharacter);
}

}  // namespace frogs
