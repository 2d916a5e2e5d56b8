/*
 * Registers the input behaviour for FrogCharacter; the handling of input itself is inherited from
 * the FrogUserControl template.
 */
#include "frogs/frog_user_controller.h"

#include "engine/assets/field_codecs.h"

namespace frogs {

void FrogUserController::describe(cr::TypeRegistry& registry) {
    registry.component<FrogUserController>("FrogUserController")
        .privateField<cr::Ref<FrogCharacter>>("frogCharacter", &FrogUserController::frogCharacter);
}

}  // namespace frogs
