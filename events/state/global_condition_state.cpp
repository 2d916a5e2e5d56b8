/*
 * Restores the shared condition values one by one, so a new field needs its own line in reset().
 */
#include "events/state/global_condition_state.h"

namespace events {

void GlobalConditionState::reset() {
    mainPlayer.reset();
    eventVar.fill(0);
    freezeAll = false;
    freezePlayer = false;
    interacting = false;
    freezeCam = false;
    playerId = 0;
}

}  // namespace events
