#pragma once
// Drives the physical frog body (FrogCharacter2) from the player's input; see frog_user_control.h.
#include "frogs/frog_character2.h"
#include "frogs/frog_user_control.h"

namespace cr {
class TypeRegistry;
}

namespace frogs {

class FrogUserController2 : public FrogUserControl<FrogCharacter2> {
public:
    static void describe(cr::TypeRegistry& registry);
};

}  // namespace frogs
