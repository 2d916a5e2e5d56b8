/*
 * Moves its object along timed camera keys: onEnable rewinds the clock and places the camera at
 * once, and onLateFrame then adds the frame's time and places it again.
 */
#include "race/intro_flyover.h"

#include "engine/assets/field_codecs.h"
#include "race/camera_path.h"

namespace race {

void IntroFlyover::onEnable() {
    elapsed_ = 0;
    place();
}

void IntroFlyover::onLateFrame() {
    elapsed_ += deltaTime();
    place();
}

void IntroFlyover::place() {
    if (positions.empty()) return;
    const CameraPose pose = flyoverPose(times, positions, lookAts, elapsed_);
    transform().setPosition(pose.position);
    // With the look point on top of the camera there is no direction to face, so the last rotation
    // stays.
    if (glm::length(pose.lookAt - pose.position) > 1e-4f) transform().lookAt(pose.lookAt);
}

void IntroFlyover::describe(cr::TypeRegistry& registry) {
    registry.component<IntroFlyover>("IntroFlyover")
        .field("times", &IntroFlyover::times)
        .field("positions", &IntroFlyover::positions)
        .field("lookAts", &IntroFlyover::lookAts);
}

}  // namespace race
