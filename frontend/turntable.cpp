#include "frontend/turntable.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace cr {

void Turntable::onFrame() {
    const float dt = unscaled ? world().time().unscaledDeltaTime : deltaTime();
    transform().rotate(Vec3(0, degreesPerSecond * dt, 0), Space::World);
}

}  // namespace cr
