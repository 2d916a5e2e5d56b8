#pragma once
// Event steps that turn an object toward another (LookStep) or stop an object's walking and
// turning (StopMoveLookStep). Both let the sequence go on at once.
#include "kits/action/event_step.h"

namespace action {

class LookStep : public EventStep {
public:
    /// Who turns: this object when set; otherwise the player when `turnerIsPlayer`; otherwise the
    /// event's own object.
    cr::Ref<cr::SceneObject> turner;
    bool turnerIsPlayer = false;
    /// What to face: this object when set; otherwise the player when `targetIsPlayer`; otherwise
    /// the event's own object.
    cr::Ref<cr::SceneObject> target;
    bool targetIsPlayer = true;
    /// Turn about the vertical axis only.
    bool lockYAngle = true;
    /// Blend factor per second toward the facing rotation.
    float lookSpeed = 5;

    void activateStep() override;
    static void describe(cr::TypeRegistry& registry);
};

class StopMoveLookStep : public EventStep {
public:
    /// Whose walking and turning stop (as LookStep's turner).
    cr::Ref<cr::SceneObject> subjectObject;
    bool subjectIsPlayer = false;

    void activateStep() override;
    static void describe(cr::TypeRegistry& registry);
};

}  // namespace action
