/*
 * Moves and turns an object step by step and reports when it gets there. startMove() and
 * startLook() only store settings and raise the onMoving and onLooking flags; onPhysicsStep() does
 * the work while a flag is up. Coming within reach leads to arrive(), which may lower both flags,
 * sends the message and tells the step given to reportArrivalTo() once. Looking is handled before
 * moving, so the turn uses the position from the start of the step.
 */
#include "events/moving_looking_event.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"

#include <algorithm>

namespace events {

using namespace cr;

void MovingLookingEvent::onPhysicsStep() {
    const float dt = deltaTime();
    Transform& t = transform();
    if (onLooking) {
        // A missing look target ends the whole step here: nothing turns or moves.
        Vec3 dir = lookAtObject->transform().position() - t.position();
        // Flattened before the length test, so a target straight above or below counts as zero
        // direction and causes no turn.
        if (lockYAngle) dir.y = 0;
        // The factor is a share of the remaining turn: with lookSpeed 5 and a 0.02 s step it is
        // 0.1, so the turn slows as it closes in. The clamp keeps a long step from swinging past
        // the target.
        if (glm::dot(dir, dir) >= kZeroDirection)
            t.setRotation(glm::slerp(t.rotation(), lookRotation(dir), std::clamp(dt * lookSpeed, 0.0f, 1.0f)));
    }
    if (!onMoving) return;
    // Read again on each step, so a moving destination is followed; without an object the last
    // destinationPosition stays in force.
    if (SceneObject* d = destinationObject.get()) destinationPosition = d->transform().position();
    const Vec3 pos = t.position();
    const float d = glm::distance(pos, destinationPosition);
    if (!useCharacterController) {
        // Measured before moving: the arrival is noticed on the step after the one that comes in reach.
        if (d >= reachDistance) t.setPosition(moveTowards(pos, destinationPosition, moveSpeed * dt));
        // At exactly reachDistance both tests hold, so the object moves and arrives in the same
        // step.
        if (d <= reachDistance) arrive();
        return;
    }
    if (d > reachDistance) {
        // Dividing by the distance gives a unit direction. The small limit avoids dividing by
        // almost zero, which matters only when reachDistance is itself below 0.00001.
        const Vec3 dir = d > 0.00001f ? (destinationPosition - pos) / d : Vec3(0);
        // The argument is this step's displacement: speed 5 over 0.02 s gives 0.1 units.
        object().require<CharacterController>().move(dir * moveSpeed * dt);
    } else {
        arrive();
    }
}

// While onMoving stays up this runs on every step within reach, so without stopWhenReach the
// message repeats; stopSending limits only the report to the event step.
void MovingLookingEvent::arrive() {
    // Lowered before the message and the report, so a move started in response to either is not
    // cancelled here.
    if (stopWhenReach) onMoving = onLooking = false;
    if (!sendMsgWhenReact.empty()) object().sendMessage(sendMsgWhenReact);
    if (action::EventStep* step = source.get(); step && !stopSending) {
        // Set before the call, because nextEvent() may lead to reportArrivalTo() on this same
        // object, and its reset to false has to survive.
        stopSending = true;
        step->nextEvent();
    }
}

// Replaces the settings of any earlier move. Without m.look, a look already under way goes on with
// its own target; lookSpeed is left alone in either case.
void MovingLookingEvent::startMove(const Move& m) {
    destinationObject = m.destination;
    moveSpeed = m.moveSpeed;
    useCharacterController = m.useCharacterController;
    reachDistance = m.reachDistance;
    sendMsgWhenReact = m.sendMsgWhenReact;
    stopWhenReach = m.stopWhenReach;
    onMoving = true;
    if (m.look) {
        lookAtObject = m.destination;
        lockYAngle = m.lockYAngle;
        onLooking = true;
    }
}

void MovingLookingEvent::startLook(const Ref<SceneObject>& target, bool lockY, float speed) {
    lookAtObject = target;
    lockYAngle = lockY;
    lookSpeed = speed;
    onLooking = true;
}

void MovingLookingEvent::stopMoveLook() { onMoving = onLooking = false; }

// Clearing stopSending re-arms the report, so the same component can serve one event step after
// another.
void MovingLookingEvent::reportArrivalTo(action::EventStep& step) {
    source = &step;
    stopSending = false;
}

void MovingLookingEvent::describe(TypeRegistry& registry) {
    registry.component<MovingLookingEvent>("MovingLookingEvent")
        .field("destinationPosition", &MovingLookingEvent::destinationPosition)
        .field("destinationObject", &MovingLookingEvent::destinationObject)
        .field("moveSpeed", &MovingLookingEvent::moveSpeed)
        .field("lookAtObject", &MovingLookingEvent::lookAtObject)
        .field("lookSpeed", &MovingLookingEvent::lookSpeed)
        .field("onMoving", &MovingLookingEvent::onMoving)
        .field("onLooking", &MovingLookingEvent::onLooking)
        .field("useCharacterController", &MovingLookingEvent::useCharacterController)
        .field("lockYAngle", &MovingLookingEvent::lockYAngle)
        .field("reachDistance", &MovingLookingEvent::reachDistance)
        .field("sendMsgWhenReact", &MovingLookingEvent::sendMsgWhenReact)
        .field("stopWhenReach", &MovingLookingEvent::stopWhenReach)
        .field("stopSending", &MovingLookingEvent::stopSending)
        .field("source", &MovingLookingEvent::source);
}

}  // namespace events
