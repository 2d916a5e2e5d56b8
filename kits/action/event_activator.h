#pragma once
// Starts and runs a scripted event: the ordered EventStep components on its object. An event
// starts from the player's key (PlayerActivateEvent), from the player walking into or bumping the
// object, by itself when the scene starts, or only when something calls activate. While it runs
// it can hold the world still (freezeAll) and lock the follow camera (freezeCam); when its last
// step is done it clears exactly the flags it or its steps set.
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace cr {
class Collider;
class SceneObject;
class TypeRegistry;
}  // namespace cr

namespace action {

class EventStep;

/// How an event starts. The numbers are what scene files and PlayerActivateEvent compare.
enum class StartCondition {
    /// The player faces the object and presses the trigger key (PlayerActivateEvent).
    KeyTrigger = 0,
    /// A solid collider of an object tagged `playerTag` touches this object's collider.
    Collision = 1,
    /// An object tagged `playerTag` enters this object's trigger.
    TriggerEntry = 2,
    /// At the object's first-run step.
    AutoStart = 3,
    /// Only through activate (a message, a button, another event's step).
    None = 4,
};

class EventActivator : public cr::Behaviour {
public:
    StartCondition startCondition = StartCondition::KeyTrigger;
    /// At the start, turn the event's model and the player to face each other (about the vertical
    /// axis only, at once).
    bool faceEachOther = true;
    /// Set freezeAll while the event runs: creatures idle, the player stands, nothing else starts.
    bool freezeDuringEvent = true;
    /// Set freezeCam while the event runs: the follow camera holds its place.
    bool lockCamera = false;
    /// The object that turns toward the player; none means this object.
    cr::Ref<cr::SceneObject> eventModel;
    /// Start again after the event has ended; otherwise it plays once per scene.
    bool repeatable = false;
    /// Tag of what starts a Collision or TriggerEntry event.
    std::string playerTag = "Player";

    // Working state.
    /// The sequence is under way.
    bool running = false;
    /// Index of the step the sequence is on (0 before the first start).
    int stepIndex = 0;

    /// Starts the event. Returns at once when it is running, has advanced past its first step, or
    /// has played already (and is not repeatable).
    void activate();
    /// Ends the event now, whatever step it is on, and clears the flags it set.
    void endEvent();
    /// A step set freezeAll or freezeCam: the event clears it when it ends.
    void noteFreezeAll() { setFreezeAll_ = true; }
    void noteFreezeCam() { setFreezeCam_ = true; }
    /// `other` began touching this object (a solid contact, or the player's controller walking
    /// into it): starts a Collision event when `other` carries the player tag.
    void touchedBy(const cr::SceneObject& other);
    /// Called by a step that is done (EventStep::nextEvent).
    void advanceFrom(EventStep& step);
    /// The steps of the running (or last) event, in order.
    const std::vector<cr::Ref<EventStep>>& steps() const { return steps_; }
    bool finished() const { return done_; }

    void onStart() override;
    void onTriggerEntry(cr::Collider& other) override;
    void onContactEntry(const cr::Contact& contact) override;
    void onDestroy() override;

    static void describe(cr::TypeRegistry& registry);

private:
    bool startsFrom(const cr::SceneObject& other) const;
    void faceThePlayer();
    void runSteps();
    void clearFlags();

    std::vector<cr::Ref<EventStep>> steps_;
    bool setFreezeAll_ = false;
    bool setFreezeCam_ = false;
    bool done_ = false;
    bool inRun_ = false;
    bool again_ = false;
    std::uint64_t endedFrame_ = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace action
