/*
 * Pauses an event sequence: activation starts a coroutine that waits on the game clock or the real
 * one and then calls nextEvent, and activating again restarts the wait instead of adding a second.
 */
#include "kits/action/wait_step.h"

#include "engine/assets/field_codecs.h"

namespace action {

using namespace cr;

void WaitStep::activateStep() {
    stopRoutine("Wait");
    startRoutine(Wait(), "Wait");
}

Routine WaitStep::Wait() {
    if (realtime) co_await waitRealtime(seconds);
    else co_await waitSeconds(seconds);
    nextEvent();
}

void WaitStep::describe(TypeRegistry& registry) {
    registry.component<WaitStep>("WaitStep")
        .base<EventStep>()
        .field("seconds", &WaitStep::seconds)
        .field("realtime", &WaitStep::realtime)
        .routine("Wait", &WaitStep::Wait);
}

}  // namespace action
