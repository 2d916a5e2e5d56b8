#pragma once
// Event step: walks an object (the event's own, the player, or any) to a destination with the
// move-and-look behaviour, optionally turning it toward the destination on the way. It either
// waits for the arrival or lets the sequence go on at once.
#include "kits/action/event_step.h"

namespace action {

class MoveStep : public EventStep {
public:
    /// Who walks: this object when set; otherwise the player when `moverIsPlayer`; otherwise the
    /// event's own object.
    cr::Ref<cr::SceneObject> mover;
    bool moverIsPlayer = false;
    /// Where to: this object's world position, followed while it moves.
    cr::Ref<cr::SceneObject> destination;
    /// World units per second.
    float moveSpeed = 2;
    /// Walk through the mover's CharacterController (stops at walls, follows floors).
    bool useCharacterController = false;
    /// Arrival radius, world units.
    float reachDistance = 0.1f;
    /// Message sent to the mover on arrival; empty for none.
    std::string sendMsgWhenReact;
    /// Stop walking and turning on arrival.
    bool stopWhenReach = true;
    /// Turn toward the destination while walking.
    bool lookAtDestination = true;
    /// Turn about the vertical axis only.
    bool lockYAngle = true;
    /// The sequence goes on at the arrival; otherwise at once.
    bool waitForArrival = true;

    void activateStep() override;
    static void describe(cr::TypeRegistry& registry);
};

}  // namespace action
