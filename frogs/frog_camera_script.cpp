/*
 * Eases the camera toward its target by closing part of the remaining gap on each physics step, so
 * it slows as it gets near.
 */
#include "frogs/frog_camera_script.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/transform.h"

#include <algorithm>

namespace frogs {

using namespace cr;

void FrogCameraScript::describe(TypeRegistry& registry) {
    registry.component<FrogCameraScript>("FrogCameraScript")
        .field("target", &FrogCameraScript::target)
        .field("turnSpeed", &FrogCameraScript::turnSpeed);
}

void FrogCameraScript::onPhysicsStep() {
    const float dt = deltaTime();
    const Transform& goal = target->transform();
    Transform& self = transform();
    const Vec3 p = self.position();
    // A 0.02 s step closes 2% of the distance; the clamp prevents overshooting on steps longer
    // than a second.
    self.setPosition(p + (goal.position() - p) * std::clamp(dt, 0.0f, 1.0f));
    // At turnSpeed 0.2 the same step blends only 0.004 of the rotation.
    self.setRotation(nlerp(self.rotation(), goal.rotation(), dt * turnSpeed));
}

}  // namespace frogs
