#pragma once
// Event steps that write the global conditions: hold or release the world (FreezeStep), lock or
// release the follow camera (CameraLockStep), set an event variable (SetVariableStep). Each lets
// the sequence go on at once. A flag set here is cleared when the event ends.
#include "kits/action/event_step.h"

namespace action {

class FreezeStep : public EventStep {
public:
    /// The value freezeAll takes.
    bool freeze = true;

    void activateStep() override;
    static void describe(cr::TypeRegistry& registry);
};

class CameraLockStep : public EventStep {
public:
    /// The value freezeCam takes.
    bool lockCamera = true;

    void activateStep() override;
    static void describe(cr::TypeRegistry& registry);
};

class SetVariableStep : public EventStep {
public:
    /// Which event variable, 0..19.
    int eventId = 1;
    int value = 1;
    /// Add `value` to the variable instead of setting it.
    bool add = false;

    void activateStep() override;
    static void describe(cr::TypeRegistry& registry);
};

}  // namespace action
