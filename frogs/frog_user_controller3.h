#pragma once
// Drives the frog kit's hopping body (frogkit::FrogCharacter3) from the player's input; see
// frog_user_control.h.
#include "frogs/frog_user_control.h"
#include "kits/frog/frog_character3.h"

namespace cr {
class TypeRegistry;
}

namespace frogs {

class FrogUserController3 : public FrogUserControl<frogkit::FrogCharacter3> {
public:
    static void describe(cr::TypeRegistry& registry);
};

}  // namespace frogs
