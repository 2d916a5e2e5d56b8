#pragma once
// What the event sequencer's move and look steps need of the behaviour that walks an object to a
// place and turns it toward another (MovingLookingEvent of the scripted events, which implements
// this). The steps find it on the object they act on, or add it by its registered name.
#include "engine/core/ref.h"

#include <string>

namespace cr {
class SceneObject;
}

namespace action {

class EventStep;

class MoveLookDriver {
public:
    /// The registered type the steps add when an object has no driver yet.
    static constexpr const char* kTypeName = "MovingLookingEvent";

    struct Move {
        cr::Ref<cr::SceneObject> destination;
        /// World units per second.
        float moveSpeed = 5;
        bool useCharacterController = false;
        /// Arrival radius, world units.
        float reachDistance = 0.1f;
        /// Sent to the moving object on arrival; empty for none.
        std::string sendMsgWhenReact;
        bool stopWhenReach = true;
        /// Also turn toward the destination while walking.
        bool look = true;
        bool lockYAngle = true;
    };

    virtual ~MoveLookDriver() = default;
    /// Walks toward the destination (and turns toward it when `look`).
    virtual void startMove(const Move& move) = 0;
    /// Turns toward `target`; `lookSpeed` is the blend factor per second.
    virtual void startLook(const cr::Ref<cr::SceneObject>& target, bool lockYAngle, float lookSpeed) = 0;
    /// Stops walking and turning.
    virtual void stopMoveLook() = 0;
    /// Calls `step`'s nextEvent once, on the next arrival.
    virtual void reportArrivalTo(EventStep& step) = 0;
};

}  // namespace action
