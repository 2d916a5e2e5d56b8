/*
 * Turns the object a little each frame in proportion to the time passed, so the speed does not
 * depend on the frame rate: 30 degrees per second over 0.02 s is 0.6 degrees.
 */
#include "frontend/turntable.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace cr {

void Turntable::onFrame() {
    const float dt = unscaled ? world().time().unscaledDeltaTime : deltaTime();
    transform().rotate(Vec3(0, degreesPerSecond * dt, 0), Space::World);
}

void Turntable::describe(TypeRegistry& registry) {
    registry.component<Turntable>("Turntable")
        .field("degreesPerSecond", &Turntable::degreesPerSecond)
        .field("unscaled", &Turntable::unscaled);
}

}  // namespace cr
