#pragma once
// One step of a scripted event. The steps of an event are the EventStep components on the
// activator's object, run in the order they appear on it. A step does its work in activateStep and
// says it is done by calling nextEvent, at once (look, set a variable) or later, when what it
// started has finished (an arrival, a wait, the last press of a dialogue line).
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <string>

namespace cr {
class SceneObject;
class TypeRegistry;
class World;
}  // namespace cr

namespace action {

class EventActivator;

class EventStep : public cr::Behaviour {
public:
    /// Starts the step; called by the activator when the sequence reaches it.
    virtual void activateStep() = 0;
    /// This step is done: the sequence activates the following step, or ends the event after the
    /// last. Ignored when the sequence is not on this step (a late arrival, a second press).
    void nextEvent();
    /// The activator whose sequence reached this step; none before that.
    EventActivator* activator() const;

    static void describe(cr::TypeRegistry& registry);

protected:
    /// What a step acts on: `object` when set; otherwise the player when `player` is true;
    /// otherwise the activator's own object. Throws MissingReference when the player is asked for
    /// and there is none.
    cr::SceneObject& subject(const cr::Ref<cr::SceneObject>& object, bool player) const;

private:
    friend class EventActivator;
    cr::Ref<EventActivator> activator_;
};

/// The player's object: the registered mainPlayer, or else the first active object tagged
/// "Player", which is then registered. Null when there is none.
cr::SceneObject* findPlayer(cr::World& world);

}  // namespace action
