/*
 * Copies the step's settings into a Move, starts it on the mover's driver, and then either leaves
 * the driver to call nextEvent on arrival or calls it at once.
 */
#include "kits/action/move_step.h"

#include "engine/assets/field_codecs.h"
#include "kits/action/attach.h"
#include "kits/action/move_look_driver.h"

namespace action {

using namespace cr;

void MoveStep::activateStep() {
    SceneObject& who = subject(mover, moverIsPlayer);
    MoveLookDriver::Move m;
    m.destination = Ref<SceneObject>(&*destination);
    m.moveSpeed = moveSpeed;
    m.useCharacterController = useCharacterController;
    m.reachDistance = reachDistance;
    m.sendMsgWhenReact = sendMsgWhenReact;
    m.stopWhenReach = stopWhenReach;
    m.look = lookAtDestination;
    m.lockYAngle = lockYAngle;
    // A driver already on the mover is reused, so this walk is given to the same one that a look
    // or stop step on that object would use.
    MoveLookDriver& driver = findOrAdd<MoveLookDriver>(who, MoveLookDriver::kTypeName);
    driver.startMove(m);
    // Just one of the two branches moves the sequence on. When waiting, the event stays on this
    // step until the driver reports the arrival; otherwise the following steps run while the walk
    // is still under way.
    if (waitForArrival) driver.reportArrivalTo(*this);
    else nextEvent();
}

void MoveStep::describe(TypeRegistry& registry) {
    registry.component<MoveStep>("MoveStep")
        .base<EventStep>()
        .field("mover", &MoveStep::mover)
        .field("moverIsPlayer", &MoveStep::moverIsPlayer)
        .field("destination", &MoveStep::destination)
        .field("moveSpeed", &MoveStep::moveSpeed)
        .field("useCharacterController", &MoveStep::useCharacterController)
        .field("reachDistance", &MoveStep::reachDistance)
        .field("sendMsgWhenReact", &MoveStep::sendMsgWhenReact)
        .field("stopWhenReach", &MoveStep::stopWhenReach)
        .field("lookAtDestination", &MoveStep::lookAtDestination)
        .field("lockYAngle", &MoveStep::lockYAngle)
        .field("waitForArrival", &MoveStep::waitForArrival);
}

}  // namespace action
