/*
 * Turns the object a little each frame by its three rates.
 */
#include "utility/rotate_object_c.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/transform.h"

namespace utility {

using namespace cr;

void RotateObjectC::describe(TypeRegistry& registry) {
    registry.component<RotateObjectC>("RotateObjectC")
        .field("rotateX", &RotateObjectC::rotateX)
        .field("rotateY", &RotateObjectC::rotateY)
        .field("rotateZ", &RotateObjectC::rotateZ);
}

void RotateObjectC::onFrame() {
    const float t = deltaTime();
    // Multiplying by the frame time keeps the speed independent of frame rate: 5 degrees per
    // second over 0.02 s turns 0.1.
    transform().rotate(Vec3(rotateX * t, rotateY * t, rotateZ * t), Space::Self);
}

}  // namespace utility
