#pragma once
// The pop of a taken coin: the sparkle's diamonds spread out, spin and shrink away, then the
// effect removes itself.
#include "engine/core/world.h"

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace race {

class Sparkle : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    /// Seconds the effect lasts.
    float lifetime = 0.6f;
    /// Largest size, times its size at the start.
    float grow = 2.2f;
    /// Degrees/second about the vertical.
    float spin = 360;

    void onStart() override;
    void onFrame() override;

    /// Size (times the start size) at `t` seconds of `lifetime`: out fast, then shrinking to 0.
    static float sizeAt(float t, float lifetime, float grow);

private:
    float age_ = 0;
};

}  // namespace race
