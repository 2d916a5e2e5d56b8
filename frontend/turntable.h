#pragma once
// Turns its object about the world's up axis at a steady rate: the animal on the selection stand,
// the menu's slow view of the course.
#include "engine/core/component.h"

namespace cr {

class TypeRegistry;

class Turntable : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    /// Degrees per second; positive turns right seen from above.
    float degreesPerSecond = 30;
    /// Turn with unscaled time, so a paused game still turns.
    bool unscaled = false;

    void onFrame() override;
};

}  // namespace cr
