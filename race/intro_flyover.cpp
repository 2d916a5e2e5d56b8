#include "race/intro_flyover.h"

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
    if (glm::length(pose.lookAt - pose.position) > 1e-4f) transform().lookAt(pose.lookAt);
}

}  // namespace race
