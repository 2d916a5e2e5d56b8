#include "kits/action/state_steps.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_error.h"
#include "engine/core/world.h"
#include "events/state/global_condition_state.h"
#include "kits/action/event_activator.h"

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
    // A bad index is a scene error: logged, and the event goes on past this step, so it never
    // stalls with the world frozen.
    auto& v = checkedAt(GlobalConditionState::eventVar, eventId, "eventVar");
    // Saturating, so a counter added to for ever stops at the limit instead of wrapping round.
    const std::int64_t sum = std::int64_t{v} + value;
    v = add ? static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX)) : value;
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
