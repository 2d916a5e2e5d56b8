#include "race/pause_key.h"

#include "engine/assets/field_codecs.h"
#include "engine/input/input.h"
#include "race/game_controller.h"

namespace race {

void PauseKey::onFrame() {
    if (button.empty() || !world().input().getButtonDown(button) || !GameController::ins) return;
    GameController& gc = *GameController::ins;
    // Already paused, or the race is decided: the key has nothing to do (Pause itself keeps the
    // result panels clear).
    if (gc.pausePanel->activeSelf() || gc.wonPanel->activeSelf() || gc.lostPanel->activeSelf()) return;
    if (click) click->play();
    gc.Pause();
}

void PauseKey::describe(cr::TypeRegistry& registry) {
    registry.component<PauseKey>("PauseKey").field("button", &PauseKey::button).field("click", &PauseKey::click);
}

}  // namespace race
