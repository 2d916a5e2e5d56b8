#pragma once
// A checkpoint gate's signal: while its trigger is the one to reach, the marker over it (an arrow
// and a glowing curtain, children of the trigger) pulses; when the player passes it (the trigger
// switches off) the gate flashes.
#include "engine/core/world.h"

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace race {

class CheckpointBeacon : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    /// The checkpoint's trigger object, active while it is the next one.
    cr::Ref<cr::SceneObject> trigger;
    /// Pulsed while the trigger is active.
    cr::Ref<cr::SceneObject> marker;
    /// Shown for `flashTime` real seconds when the checkpoint is passed, swelling and fading (its
    /// renderer should be transparent).
    cr::Ref<cr::SceneObject> flash;
    /// Seconds per pulse, and how much the marker grows and shrinks (a share of its size).
    float pulsePeriod = 0.9f;
    float pulseScale = 0.12f;
    float flashTime = 0.6f;

    void onStart() override;
    void onFrame() override;

    /// The marker's size at `t` seconds (times its own size).
    static float pulseAt(float t, float period, float amount);

private:
    bool wasActive_ = false;
    float flashLeft_ = 0;
    float clock_ = 0;
    cr::Vec3 flashScale_{1};
    float flashAlpha_ = 1;
};

}  // namespace race
