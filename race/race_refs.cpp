#include "race/race_refs.h"

#include "race/game_controller.h"
#include "race/player_animator.h"

namespace race {

cr::SceneObject* playerAnimal() {
    if (!GameController::ins) return nullptr;
    const GameController& gc = *GameController::ins;
    if (gc.ind < 0 || static_cast<std::size_t>(gc.ind) >= gc.Animals.size()) return nullptr;
    const cr::Ref<cr::SceneObject>& a = gc.Animals[static_cast<std::size_t>(gc.ind)];
    return a ? a.get() : nullptr;
}

PlayerAnimatorC* playerControl() {
    cr::SceneObject* a = playerAnimal();
    return a ? a->getComponent<PlayerAnimatorC>() : nullptr;
}

}  // namespace race
