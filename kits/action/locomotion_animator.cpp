/*
 * Measures how far the object moved over the ground since the last unpaused late frame, turns that
 * into a speed, and from the speed picks the clip and its playback rate. The last position and the
 * gait last shown carry over between frames, so a cross-fade starts only when the gait changes,
 * while the rate follows the speed every frame.
 */
#include "kits/action/locomotion_animator.h"

#include "engine/anim/animation.h"
#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"

#include <algorithm>

namespace action {

using namespace cr;

int LocomotionAnimator::gaitFor(float speed, float stand, float walk, float run) {
    // With the default speeds, exactly 0.2 already walks and running starts at (2.2 + 5) / 2 =
    // 3.6.
    if (speed < stand) return 0;
    return speed < (walk + run) / 2 ? 1 : 2;
}

void LocomotionAnimator::onStart() { last_ = transform().position(); }

void LocomotionAnimator::onLateFrame() {
    const float dt = deltaTime();
    if (dt <= 0) return;  // paused: keep the pose and the clip
    const Vec3 pos = transform().position();
    const Vec3 moved(pos.x - last_.x, 0, pos.z - last_.z);
    last_ = pos;
    groundSpeed = glm::length(moved) / dt;
    Animation& anim = object().require<Animation>();
    const int gait = gaitFor(groundSpeed, standBelow, walkClipSpeed, runClipSpeed);
    const AssetRef<anim::Clip>& clip = gait == 0 ? idleClip : (gait == 1 ? walkClip : runClip);
    // Leaving before shown_ changes means no fade starts for a gait without a clip, and it is
    // tried again next frame.
    if (!clip.asset) return;
    if (gait != shown_) {
        anim.crossFade(clip, fade);
        shown_ = gait;
    }
    if (gait > 0) {
        const float base = gait == 1 ? walkClipSpeed : runClipSpeed;
        // Walking at 3 gives 3 / 2.2, a rate of about 1.36; running at 10 gives 2, held to 1.8.
        // The 1e-3 floor avoids dividing by a zero clip speed.
        anim.state(clip).setSpeed(std::clamp(groundSpeed / std::max(base, 1e-3f), 0.4f, 1.8f));
    }
}

void LocomotionAnimator::describe(TypeRegistry& registry) {
    registry.component<LocomotionAnimator>("LocomotionAnimator")
        .field("idleClip", &LocomotionAnimator::idleClip)
        .field("walkClip", &LocomotionAnimator::walkClip)
        .field("runClip", &LocomotionAnimator::runClip)
        .field("walkClipSpeed", &LocomotionAnimator::walkClipSpeed)
        .field("runClipSpeed", &LocomotionAnimator::runClipSpeed)
        .field("standBelow", &LocomotionAnimator::standBelow)
        .field("fade", &LocomotionAnimator::fade)
        .privateField("groundSpeed", &LocomotionAnimator::groundSpeed);
}

}  // namespace action
