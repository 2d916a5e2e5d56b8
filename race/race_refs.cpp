#include "race/race_refs.h"

#include "engine/core/cached_component.h"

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
    // Asked by several behaviours every frame; the handles inside go none with the scene.
    static cr::CachedComponent<PlayerAnimatorC> control;
    cr::SceneObject* a = playerAnimal();
    return a ? control.get(*a) : nullptr;
}

}  // namespace race
