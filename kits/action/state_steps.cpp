#include "kits/action/state_steps.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "events/state/global_condition_state.h"
#include "kits/action/event_activator.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>

namespace action {

using namespace cr;
using events::GlobalConditionState;

void FreezeStep::activateStep() {
    GlobalConditionState::freezeAll = freeze;
    if (freeze) if (EventActivator* a = activator()) a->noteFreezeAll();
    nextEvent();
}

void CameraLockStep::activateStep() {
    GlobalConditionState::freezeCam = lockCamera;
    if (lockCamera) if (EventActivator* a = activator()) a->noteFreezeCam();
    nextEvent();
}

void SetVariableStep::activateStep() {
    if (!GlobalConditionState::validEventId(eventId)) {
        // Logged and passed over: a bad index must not stall the event with the world frozen.
        spdlog::error("IndexError: eventId {} is outside 0..{} in SetVariableStep.activateStep on '{}'", eventId,
                      GlobalConditionState::kEventVarCount - 1, name());
    } else {
        auto& v = GlobalConditionState::eventVar[static_cast<std::size_t>(eventId)];
        // Saturating, so a counter added to for ever stops at the limit instead of wrapping round.
        const std::int64_t sum = std::int64_t{v} + value;
        v = add ? static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX)) : value;
    }
    nextEvent();
}

void FreezeStep::describe(TypeRegistry& registry) {
    registry.component<FreezeStep>("FreezeStep").base<EventStep>().field("freeze", &FreezeStep::freeze);
}

void CameraLockStep::describe(TypeRegistry& registry) {
    registry.component<CameraLockStep>("CameraLockStep").base<EventStep>().field("lockCamera", &CameraLockStep::lockCamera);
}

void SetVariableStep::describe(TypeRegistry& registry) {
    registry.component<SetVariableStep>("SetVariableStep")
        .base<EventStep>()
        .field("eventId", &SetVariableStep::eventId)
        .field("value", &SetVariableStep::value)
        .field("add", &SetVariableStep::add);
}

}  // namespace action
