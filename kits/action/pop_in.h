#pragma once
// Makes an object arrive with a little bounce: on the message "Appear" (a reward spawned by an
// event, a door that opens) it grows from nothing to its own size with a short overshoot.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

namespace cr {
class TypeRegistry;
}

namespace action {

class PopIn : public cr::Behaviour {
public:
    /// Seconds from nothing to full size.
    float duration = 0.45f;
    /// How far past full size it swells before settling (0.2 = 20 %).
    float overshoot = 0.2f;

    void Appear();
    cr::Routine Grow();
    /// The size, as a share of full size, `t` (0..1) of the way through.
    static float sizeAt(float t, float overshoot);

    static void describe(cr::TypeRegistry& registry);

private:
    cr::Vec3 full_{1};
    bool growing_ = false;
};

}  // namespace action
