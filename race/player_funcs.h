#pragma once
// Puts the chosen animal on the player's starting place (swapping it with the first roster animal,
// who stands there) and serves the on-screen jump and boost buttons.
#include "engine/core/world.h"

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace race {

class PlayerFuncs : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    int ind = 0;                    // working state: the chosen roster index
    cr::Ref<cr::SceneObject> Player;  // working state: the chosen animal
    cr::Ref<cr::SceneObject> Wolf;    // working state: the first roster animal
    cr::Vec3 tempPost{0};           // working state

    void onStart() override;
    void Jump();
    void Boost();
};

}  // namespace race
