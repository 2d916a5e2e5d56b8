#pragma once
// A fly buzzing in loops around where it was placed. Eaten, it vanishes for a while and comes
// back to its loop.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace cr {
class TypeRegistry;
}

namespace frogkit {

class FrogFly : public cr::Behaviour {
public:
    /// Size of the loop across and along (world units) and of the bob up and down.
    float radius = 0.5f;
    float bob = 0.12f;
    /// Loops per second.
    float loopsPerSecond = 0.35f;
    /// Seconds from being eaten to flying again.
    float respawnSeconds = 6;
    /// Working state: eaten and not back yet; its home; seconds into its loop.
    bool hidden = false;
    cr::Vec3 home{0};
    float phase = 0;
    float hiddenFor = 0;

    static void describe(cr::TypeRegistry& registry);

    void onStart() override;
    void onFrame() override;
    /// Hides the fly (its children) until respawnSeconds have passed.
    void Eaten();

private:
    void show(bool on);
};

}  // namespace frogkit
