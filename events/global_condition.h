#pragma once
// Watches one event variable and, once it reaches a threshold, spawns a template at this object's
// pose, switches an object on, destroys one, or sends it a message; then, by default, removes its
// own object so the action happens once. It also exposes the global condition state under its own
// name (GlobalConditionC::freezeAll ...), where scenes and behaviours look it up.
#include "engine/assets/object_or_template.h"
#include "engine/core/component.h"
#include "events/state/global_condition_state.h"

#include <string>

namespace cr {
class TypeRegistry;
}

namespace events {

/// What a condition does once it holds.
enum class EvAction { Spawn = 0, Enable = 1, Delete = 2, None = 3 };

class GlobalConditionC : public cr::Behaviour, public GlobalConditionState {
public:
    /// Index into eventVar (0..19).
    int eventId = 1;
    /// The condition holds when eventVar[eventId] is at least this.
    int conditionValue = 1;
    /// The template to spawn, or the scene object to enable, delete or message.
    cr::ObjectOrTemplate targetObject;
    EvAction eventAction = EvAction::Spawn;
    /// Message sent to the spawned or target object; empty for none.
    std::string sendMsgTo;
    /// Check again at every frame step.
    bool keepUpdate = false;
    /// Check once at the first-run step.
    bool checkFromStart = true;
    /// Remove this object once the condition has held.
    bool destroyWhenPass = true;

    void onStart() override;
    void onFrame() override;

    static void describe(cr::TypeRegistry& registry);

private:
    void CheckCondition();
};

}  // namespace events
