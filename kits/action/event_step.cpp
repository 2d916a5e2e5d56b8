/*
 * Ties a step to the activator that reached it, so that finishing the step moves that activator's
 * sequence on, and settles which object a step acts on.
 */
#include "kits/action/event_step.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "events/state/global_condition_state.h"
#include "kits/action/event_activator.h"

namespace action {

using namespace cr;
using events::GlobalConditionState;

EventActivator* EventStep::activator() const { return activator_.get(); }

void EventStep::nextEvent() {
    // The step passes itself so the activator can tell which step is reporting; with no activator
    // the call does nothing.
    if (EventActivator* a = activator_.get()) a->advanceFrom(*this);
}

SceneObject& EventStep::subject(const Ref<SceneObject>& obj, bool player) const {
    if (obj) return *obj;
    if (player) {
        if (SceneObject* p = findPlayer(world())) return *p;
        throw MissingReference("no player (mainPlayer is unset and nothing is tagged \"Player\")");
    }
    return object();
}

SceneObject* findPlayer(World& world) {
    if (SceneObject* p = GlobalConditionState::mainPlayer.get()) return p;
    SceneObject* p = world.findWithTag("Player");
    // Storing the result in the shared mainPlayer spares later calls the tag search.
    if (p) GlobalConditionState::mainPlayer = p;
    return p;
}

void EventStep::describe(TypeRegistry& registry) {
    registry.component<EventStep>("EventStep").op("nextEvent", &EventStep::nextEvent);
}

}  // namespace action
