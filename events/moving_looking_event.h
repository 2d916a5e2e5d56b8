#pragma once
// Walks its object to a destination and turns it toward a target on every physics step, for
// scripted events. On arrival it can stop, send a message to its own object and tell the event
// step that started it to let the sequence go on. The sequencer's move and look steps configure
// it (adding it when the object lacks it); it can also be set up by hand in a scene.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "kits/action/event_step.h"
#include "kits/action/move_look_driver.h"

#include <string>

namespace cr {
class SceneObject;
class TypeRegistry;
}  // namespace cr

namespace events {

class MovingLookingEvent : public cr::Behaviour, public action::MoveLookDriver {
public:
    /// World position to walk to; overwritten with destinationObject's at every step while set.
    cr::Vec3 destinationPosition{0};
    cr::Ref<cr::SceneObject> destinationObject;
    /// World units per second.
    float moveSpeed = 5;
    cr::Ref<cr::SceneObject> lookAtObject;
    /// Blend factor per second of the turn toward the target rotation.
    float lookSpeed = 5;
    bool onMoving = false;
    bool onLooking = false;
    /// Walk through the object's CharacterController instead of setting its position.
    bool useCharacterController = false;
    /// Turn about the vertical axis only.
    bool lockYAngle = false;
    /// Arrival radius, world units.
    float reachDistance = 0.1f;
    /// Sent to the own object on arrival; empty for none.
    std::string sendMsgWhenReact;
    /// Stop walking and turning on arrival.
    bool stopWhenReach = false;
    /// Set once `source` has been told of the arrival.
    bool stopSending = false;
    /// The event step to tell on arrival.
    cr::Ref<action::EventStep> source;

    /// Below this squared length a look direction counts as zero and the object does not turn.
    static constexpr float kZeroDirection = 9.9999994e-11f;

    void onPhysicsStep() override;

    // What the sequencer's steps call.
    void startMove(const Move& move) override;
    void startLook(const cr::Ref<cr::SceneObject>& target, bool lockY, float speed) override;
    void stopMoveLook() override;
    void reportArrivalTo(action::EventStep& step) override;

    static void describe(cr::TypeRegistry& registry);

private:
    void arrive();
};

}  // namespace events
