/*
 * Hands turning and stopping over to the MoveLookDriver of the chosen object, adding one where
 * there is none, then calls nextEvent without waiting for a turn to finish.
 */
#include "kits/action/look_step.h"

#include "engine/assets/field_codecs.h"
#include "kits/action/attach.h"
#include "kits/action/move_look_driver.h"

namespace action {

using namespace cr;

void LookStep::activateStep() {
    // With the default fields the event's own object turns toward the player. Both objects are
    // resolved before the driver is touched, so a missing player throws with no turn started.
    SceneObject& who = subject(turner, turnerIsPlayer);
    SceneObject& what = subject(target, targetIsPlayer);
    findOrAdd<MoveLookDriver>(who, MoveLookDriver::kTypeName).startLook(Ref<SceneObject>(&what), lockYAngle, lookSpeed);
    nextEvent();
}

void StopMoveLookStep::activateStep() {
    // An object that has no driver gets one here too, even though there is nothing to stop.
    findOrAdd<MoveLookDriver>(subject(subjectObject, subjectIsPlayer), MoveLookDriver::kTypeName).stopMoveLook();
    nextEvent();
}

void LookStep::describe(TypeRegistry& registry) {
    registry.component<LookStep>("LookStep")
        .base<EventStep>()
        .field("turner", &LookStep::turner)
        .field("turnerIsPlayer", &LookStep::turnerIsPlayer)
        .field("target", &LookStep::target)
        .field("targetIsPlayer", &LookStep::targetIsPlayer)
        .field("lockYAngle", &LookStep::lockYAngle)
        .field("lookSpeed", &LookStep::lookSpeed);
}

void StopMoveLookStep::describe(TypeRegistry& registry) {
    registry.component<StopMoveLookStep>("StopMoveLookStep")
        .base<EventStep>()
        .field("subjectObject", &StopMoveLookStep::subjectObject)
        .field("subjectIsPlayer", &StopMoveLookStep::subjectIsPlayer);
}

}  // namespace action
