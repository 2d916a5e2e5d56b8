/*
 * Publishes the component's own object as the global mainPlayer on creation, replacing whatever
 * was registered before.
 */
#include "kits/action/attack_trigger.h"

#include "engine/assets/field_codecs.h"
#include "events/state/global_condition_state.h"

namespace action {

void AttackTrigger::onCreate() { events::GlobalConditionState::mainPlayer = &object(); }

void AttackTrigger::describe(cr::TypeRegistry& registry) { registry.component<AttackTrigger>("AttackTrigger"); }

}  // namespace action
