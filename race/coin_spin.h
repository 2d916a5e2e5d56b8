#pragma once
// A coin on the course: turns and bobs so it catches the eye, and pops a sparkle when the player's
// animal takes it (the player control adds the coin and removes the object).
#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"

namespace race {

class CoinSpin : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    /// Turning speed about the vertical, degrees/second.
    float degreesPerSecond = 150;
    /// Up-and-down travel, world units, and its period, seconds.
    float bobHeight = 0.15f;
    float bobPeriod = 1.6f;
    /// The effect spawned where the coin was taken.
    cr::TemplateRef sparkle;

    void onStart() override;
    void onFrame() override;
    void onTriggerEntry(cr::Collider& other) override;

private:
    float baseY_ = 0;
    float phase_ = 0;
    float clock_ = 0;
    bool taken_ = false;
};

}  // namespace race
