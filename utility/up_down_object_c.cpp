/*
 * Moves the object each frame, then decides whether to reverse; the move fields themselves hold
 * the current direction.
 */
#include "utility/up_down_object_c.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/transform.h"

namespace utility {

using namespace cr;

void UpDownObjectC::describe(TypeRegistry& registry) {
    registry.component<UpDownObjectC>("UpDownObjectC")
        .field("moveX", &UpDownObjectC::moveX)
        .field("moveY", &UpDownObjectC::moveY)
        .field("moveZ", &UpDownObjectC::moveZ)
        .field("duration", &UpDownObjectC::duration)
        .privateField("wait", &UpDownObjectC::wait);
}

void UpDownObjectC::onFrame() {
    const float t = deltaTime();
    transform().translate(Vec3(moveX * t, moveY * t, moveZ * t), Space::Self);
    // With duration 1 and 0.25 s frames, four frames bring wait to 1; the fifth still moves the
    // old way, then flips.
    if (wait >= duration) {
        moveX = -moveX;
        moveY = -moveY;
        moveZ = -moveZ;
        wait = 0;
    } else {
        wait += t;
    }
}

}  // namespace utility
