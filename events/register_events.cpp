/*
 * Passes the one shared type registry to the describe() of each scripted-event component; a new
 * component in this group needs its own include and its own line here.
 */
#include "events/register_events.h"

#include "engine/core/reflect.h"
#include "events/animate_text.h"
#include "events/global_condition.h"
#include "events/global_condition_probe.h"
#include "events/moving_looking_event.h"
#include "events/player_activate_event.h"

namespace events {

void registerEventTypes() {
    cr::TypeRegistry& r = cr::TypeRegistry::instance();
    GlobalConditionC::describe(r);
    GlobalConditionProbe::describe(r);
    PlayerActivateEvent::describe(r);
    MovingLookingEvent::describe(r);
    AnimateText::describe(r);
}

}  // namespace events
