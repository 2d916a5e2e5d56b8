/*
 * Watches a trigger object's active state and turns its changes into visuals. While the trigger is
 * active the marker is scaled by a sine pulse; the frame it is first seen inactive starts the
 * flash, which then counts down in onFrame until it is hidden again. onStart must run first, as it
 * records the starting state and the flash's own scale and alpha.
 */
#include "race/checkpoint_beacon.h"

#include "engine/assets/field_codecs.h"
#include "engine/render/mesh_renderer.h"

#include <cmath>

namespace race {

using namespace cr;

float CheckpointBeacon::pulseAt(float t, float period, float amount) {
    // A zero or negative period means a steady size, and avoids dividing by zero.
    if (period <= 0) return 1;
    return 1 + amount * std::sin(6.2831853f * t / period);
}

void CheckpointBeacon::onStart() {
    // A trigger that starts inactive must not look as if it had just been passed.
    wasActive_ = trigger && trigger->activeSelf();
    if (flash) {
        flashScale_ = flash->transform().localScale();
        if (const MeshRenderer* r = flash->getComponent<MeshRenderer>()) flashAlpha_ = r->colour.a;
    }
}

void CheckpointBeacon::onFrame() {
    // Real time: the finish is passed as the game stops, and its flash still plays out.
    const float dt = world().time().unscaledDeltaTime;
    clock_ += dt;
    const bool active = trigger && trigger->activeSelf();
    if (active && marker) marker->transform().setLocalScale(Vec3(pulseAt(clock_, pulsePeriod, pulseScale)));
    if (wasActive_ && !active && flash) {
        flash->setActive(true);
        flashLeft_ = flashTime;
    }
    wasActive_ = active;
    if (flashLeft_ > 0 && flash) {
        flashLeft_ -= dt;
        // Clamped so the last step ends at exactly 1. With 0.3 of 0.6 seconds left, u is 0.5:
        // scale 1.3 times and alpha half of the recorded values.
        const float u = 1 - std::max(flashLeft_, 0.0f) / flashTime;
        // A burst of light off the banner: it swells and fades out.
        flash->transform().setLocalScale(flashScale_ * (1 + 0.6f * u));
        if (MeshRenderer* r = flash->getComponent<MeshRenderer>()) r->colour.a = flashAlpha_ * (1 - u);
        if (flashLeft_ <= 0) flash->setActive(false);
    }
}

void CheckpointBeacon::describe(cr::TypeRegistry& registry) {
    registry.component<CheckpointBeacon>("CheckpointBeacon")
        .field("trigger", &CheckpointBeacon::trigger)
        .field("marker", &CheckpointBeacon::marker)
        .field("flash", &CheckpointBeacon::flash)
        .field("pulsePeriod", &CheckpointBeacon::pulsePeriod)
        .field("pulseScale", &CheckpointBeacon::pulseScale)
        .field("flashTime", &CheckpointBeacon::flashTime);
}

}  // namespace race
