#pragma once
// Event step: the sequence goes on after a pause.
#include "engine/core/routine.h"
#include "kits/action/event_step.h"

namespace action {

class WaitStep : public EventStep {
public:
    /// Seconds of game time (they stop while the game is paused), or real seconds with `realtime`.
    float seconds = 1;
    bool realtime = false;

    void activateStep() override;
    cr::Routine Wait();
    static void describe(cr::TypeRegistry& registry);
};

}  // namespace action
