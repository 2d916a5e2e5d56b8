#pragma once
// Drives the simple frog body (FrogCharacter) from the player's input; see frog_user_control.h.
#include "frogs/frog_character.h"
#include "frogs/frog_user_control.h"

namespace cr {
class TypeRegistry;
}

namespace frogs {

class FrogUserController : public FrogUserControl<FrogCharacter> {
public:
    static void describe(cr::TypeRegistry& registry);
};

}  // namespace frogs
